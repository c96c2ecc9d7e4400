/*
 * Builds small object trees, runs a layout pass and compares the resulting world rectangles with
 * values worked out by hand. A pass starts in one of three ways: by forcing the canvases to
 * update, by rebuilding a single root, or by stepping a frame as a running program does.
 * Rectangles read x, y, width, height in screen pixels with y growing upwards, so a vertical list
 * starts at the high y and works down. In the size queries axis 0 is the width and axis 1 the
 * height. Changes to components have to be made before the pass that is meant to see them.
 */
#include "engine/ui/layout.h"

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class LayoutTest : public UITest {
 protected:
  // A 400 x 100 panel with its lower-left corner at (100, 100).
  GameObject* Panel(Rect r = {100, 100, 400, 100}) { return Box("panel", r); }
  // A negative argument means "not given". With none given the child gets no LayoutElement at all,
  // so a test that later calls GetComponent<LayoutElement>() on it must have passed a size here or
  // added the element itself.
  RectTransform* Child(GameObject* parent, const std::string& name, float prefW = -1, float prefH = -1,
                       float flexW = -1) {
    auto* go = CreateUIObject(name, parent->transform());
    if (prefW >= 0 || prefH >= 0 || flexW >= 0) {
      auto* e = go->AddComponent<LayoutElement>();
      e->preferredWidth = prefW;
      e->preferredHeight = prefH;
      e->flexibleWidth = flexW;
    }
    return Rt(go);
  }
  // Lays out at once, without stepping a frame, so the rectangles can be read on the next line.
  void Layout() { Canvas::ForceUpdateCanvases(); }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenAtTheirPreferredWidths) {
  auto* panel = Panel();
  auto* g = panel->AddComponent<HorizontalLayoutGroup>();
  // The first two numbers are horizontal padding and the last two vertical: children start at x =
  // 100 + 10 and get a height of 100 - 5 - 5 = 90.
  g->padding = {10, 10, 5, 5};
  g->spacing = 10;
  // Without this the 180 px left over would be shared out among the children and their widths
  // would no longer be the preferred ones.
  g->childForceExpandWidth = false;
  auto* a = Child(panel, "a", 50);
  auto* b = Child(panel, "b", 60);
  auto* c = Child(panel, "c", 70);
  Layout();
  ExpectRect(a->worldRect(), {110, 105, 50, 90}, "a");
  ExpectRect(b->worldRect(), {170, 105, 60, 90}, "b");
  ExpectRect(c->worldRect(), {240, 105, 70, 90}, "c");
  EXPECT_FLOAT_EQ(g->preferredSize(0), 10 + 50 + 10 + 60 + 10 + 70 + 10);

  g->childAlignment = TextAnchor::MiddleRight;  // the spare 180 px go to the left
  // No child gives a preferred height, so with the stretching off a is 0 high and sits on the
  // middle line, y = 105 + 90 / 2 = 150.
  g->childForceExpandHeight = false;
  Layout();
  ExpectRect(a->worldRect(), {290, 150, 50, 0}, "a right-aligned, no height asked");
}

// childForceExpandWidth stays at its default here, which makes a child without a flexible width
// count as 1.
TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleWidth) {
  auto* panel = Panel();
  auto* g = panel->AddComponent<HorizontalLayoutGroup>();
  g->padding = {10, 10, 0, 0};
  g->spacing = 10;
  auto* a = Child(panel, "a", 50);
  auto* b = Child(panel, "b", 60, -1, 2);  // flexible 2 against the forced 1 of the others
  auto* c = Child(panel, "c", 70);
  Layout();
  // Surplus 400 - 220 = 180 over flexible 4: 45 a share.
  ExpectRect(a->worldRect(), {110, 100, 95, 100}, "a");
  // b gets two shares, 60 + 2 * 45 = 150, and starts after a and the gap: 110 + 95 + 10 = 215. The
  // row ends at 375 + 115 = 490, exactly the right padding short of the panel's edge.
  ExpectRect(b->worldRect(), {215, 100, 150, 100}, "b");
  ExpectRect(c->worldRect(), {375, 100, 115, 100}, "c");
}

TEST_F(LayoutTest, GroupShrinksChildrenBetweenMinimumAndPreferred) {
  auto* panel = Panel({100, 100, 150, 100});
  auto* g = panel->AddComponent<HorizontalLayoutGroup>();
  g->childForceExpandWidth = false;
  auto* a = Child(panel, "a", 100);
  // The element exists because Child was given a preferred width. The minimum is what lets the
  // group go below 100: at halfway a child gets 50 + 0.5 * (100 - 50) = 75.
  a->gameObject()->GetComponent<LayoutElement>()->minWidth = 50;
  auto* b = Child(panel, "b", 100);
  b->gameObject()->GetComponent<LayoutElement>()->minWidth = 50;
  Layout();
  // min 100, preferred 200, space 150: halfway.
  ExpectRect(a->worldRect(), {100, 100, 75, 100}, "a");
  ExpectRect(b->worldRect(), {175, 100, 75, 100}, "b");
}

TEST_F(LayoutTest, VerticalGroupWithoutSizeControlKeepsChildSizes) {
  auto* panel = Panel({100, 100, 200, 300});
  auto* g = panel->AddComponent<VerticalLayoutGroup>();
  // With size control off the group moves the children but takes their sizes from sizeDelta, so
  // the sizes set below must survive the pass.
  g->childControlWidth = g->childControlHeight = false;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  g->childAlignment = TextAnchor::UpperCenter;
  g->spacing = 5;
  auto* a = Child(panel, "a");
  a->set_sizeDelta({100, 40});
  auto* b = Child(panel, "b");
  b->set_sizeDelta({60, 20});
  auto* ignored = Child(panel, "ignored");
  // An element that ignores layout and an inactive object are both left out of the group: they get
  // no slot, add no spacing and do not count in its preferred size.
  ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  ignored->set_sizeDelta({10, 10});
  auto* hidden = Child(panel, "hidden");
  hidden->gameObject()->SetActive(false);
  Layout();
  // The stack hangs from the panel's top at y = 400: a covers 360 to 400, and b starts 5 lower, at
  // 355 - 20 = 335. Both are centred on x = 200.
  ExpectRect(a->worldRect(), {150, 360, 100, 40}, "a");
  ExpectRect(b->worldRect(), {170, 335, 60, 20}, "b");
  ExpectRect(ignored->worldRect(), {195, 245, 10, 10}, "ignored stays centred");
  // 40 + 5 + 20, with one gap for the two children that count.
  EXPECT_FLOAT_EQ(g->preferredSize(1), 65);
}

// The rows have no LayoutElement, so the list can learn their heights just from the groups on
// them. Sizes must therefore be gathered from the children upwards before places are given out
// downwards.
TEST_F(LayoutTest, NestedGroupsReportTheirSizesUpwards) {
  auto* list = Panel({0, 0, 300, 500});
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 2; ++i) {
    auto* row = Child(list, "row" + std::to_string(i));
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {0, 0, 4, 4};
    h->childForceExpandHeight = false;  // else the row asks for the spare height
    // The icons ask for 30 and 40, which with 8 of padding makes rows of 38 and 48. Down from the
    // top at 500 that gives y = 462 and then 462 - 48 = 414.
    Child(row->gameObject(), "icon", 40, 30 + 10 * i);
    rows.push_back(row);
  }
  Layout();
  ExpectRect(rows[0]->worldRect(), {0, 462, 300, 38}, "row0");
  ExpectRect(rows[1]->worldRect(), {0, 414, 300, 48}, "row1");
}

// The corner and the axis decide the order in which cells are filled, not where the block sits.
// From the lower right, five cells in two columns make a block 3 * 50 + 2 * 10 = 170 high that
// still hangs from the top at 300, so the first cell is at y = 130. In the flexible case three
// columns need 320 of the 330 px, and a fourth would need 430.
TEST_F(LayoutTest, GridPlacesCellsByCornerAxisAndConstraint) {
  struct Case {
    const char* what;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    std::vector<Vector2> cells;  // lower-left corners
  };
  // Panel (0, 0)-(330, 300); cells 100 x 50, spacing 10.
  const Case cases[] = {
      {"two columns", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount, 2, {{0, 250}, {110, 250}, {0, 190}, {110, 190}, {0, 130}}},
      {"flexible fits three", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::Flexible, 0, {{0, 250}, {110, 250}, {220, 250}, {0, 190}, {110, 190}}},
      {"from the lower right", GridLayoutGroup::Corner::LowerRight, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount, 2, {{110, 130}, {0, 130}, {110, 190}, {0, 190}, {110, 250}}},
      {"columns first, two rows", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical,
       GridLayoutGroup::Constraint::FixedRowCount, 2, {{0, 250}, {0, 190}, {110, 250}, {110, 190}, {220, 250}}},
  };
  for (const Case& c : cases) {
    // Each case starts on a fresh fixture, so no panel is left over from the one before. The pair
    // stays balanced with the SetUp and TearDown that the test framework runs around the whole
    // test.
    TearDown();
    SetUp();
    auto* panel = Panel({0, 0, 330, 300});
    auto* g = panel->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(Child(panel, "cell" + std::to_string(i)));
    Layout();
    for (int i = 0; i < 5; ++i)
      ExpectRect(kids[i]->worldRect(), {c.cells[i].x, c.cells[i].y, 100, 50}, std::string(c.what) + " " + std::to_string(i));
  }
}

// The block is two cells wide and one high, 200 x 100, so its lower-left corner is at (330 - 200)
// / 2 = 65 and (300 - 100) / 2 = 100.
TEST_F(LayoutTest, GridCentresItsBlockAndStopsWhenDisabled) {
  auto* panel = Panel({0, 0, 330, 300});
  auto* g = panel->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->childAlignment = TextAnchor::MiddleCenter;
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  auto* a = Child(panel, "a");
  Child(panel, "b");
  Layout();
  ExpectRect(a->worldRect(), {65, 100, 100, 100});
  EXPECT_FLOAT_EQ(g->minSize(1), 100);
  g->set_enabled(false);
  // A new cell size makes the next pass telling: if the disabled group still ran, a would shrink
  // to 10 x 10.
  g->cellSize = {10, 10};
  Layout();
  ExpectRect(a->worldRect(), {65, 100, 100, 100}, "a disabled group moves nothing");
}

// The ratio is width over height. At ratio 2 a width of 200 gives a height of 100, and a height of
// 50 gives a width of 100. At ratio 1 in a 400 x 200 parent, fitting takes the shorter side, 200,
// and enveloping the longer, 400, which reaches past the parent to y = 0. The box stays centred on
// (300, 200) throughout.
TEST_F(LayoutTest, AspectRatioFitterModes) {
  struct Case {
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Rect expected;
  };
  // Parent (100, 100)-(500, 300); the child starts as a centred 200 x 50 box.
  const Case cases[] = {
      {AspectRatioFitter::AspectMode::None, 2, {200, 175, 200, 50}},
      {AspectRatioFitter::AspectMode::WidthControlsHeight, 2, {200, 150, 200, 100}},
      {AspectRatioFitter::AspectMode::HeightControlsWidth, 2, {250, 175, 100, 50}},
      {AspectRatioFitter::AspectMode::FitInParent, 1, {200, 100, 200, 200}},
      {AspectRatioFitter::AspectMode::EnvelopeParent, 1, {100, 0, 400, 400}},
  };
  for (const Case& c : cases) {
    auto* parent = Box("parent", {100, 100, 400, 200});
    auto* child = Child(parent, "child");
    child->set_sizeDelta({200, 50});
    auto* f = child->gameObject()->AddComponent<AspectRatioFitter>();
    f->aspectMode = c.mode;
    f->aspectRatio = c.ratio;
    Layout();
    ExpectRect(child->worldRect(), c.expected, std::to_string(static_cast<int>(c.mode)));
    // Destroying the parent takes the child with it, so the next case starts with an empty canvas.
    Object::DestroyImmediate(parent);
  }
}

TEST_F(LayoutTest, LayoutFollowsTheCanvasScale) {
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {500, 400};  // scale 2
  auto* bar = CreateUIObject("bar", canvasGo->transform());
  auto* rt = Rt(bar);
  // Anchored along the whole top edge, with a sizeDelta of 0 across, the bar is as wide as the
  // canvas at any scale.
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({1, 1});
  rt->set_pivot({0.5f, 1});
  rt->set_sizeDelta({0, 50});
  auto* g = bar->AddComponent<HorizontalLayoutGroup>();
  g->spacing = 10;
  auto* a = Child(bar, "a", 100);
  Child(bar, "b", 100);
  Layout();
  // Canvas 500 x 400 units; the bar is 500 x 50 units at the top; each child gets (500-10)/2.
  ExpectRect(rt->worldRect(), {0, 700, 1000, 100});
  // Layout works in canvas units and the scale comes last: 245 units are 490 px at scale 2 and 980
  // px at scale 4.
  ExpectRect(a->worldRect(), {0, 700, 490, 100});
  Screen::SetResolution(2000, 1600);  // scale 4, same canvas units
  // A plain frame, with no forced update, has to pick up the new resolution.
  World::Current().Step(0.02f);
  ExpectRect(a->worldRect(), {0, 1400, 980, 200});
}

}  // namespace

namespace {

TEST_F(LayoutTest, ImagesAskForTheirSpriteSize) {
  auto sprite = std::make_unique<Sprite>();
  sprite->rect = {0, 0, 64, 32};
  sprite->pixelsPerUnit = 100;
  auto* panel = Panel();
  auto* g = panel->AddComponent<HorizontalLayoutGroup>();
  // With both stretches off, the icon's size can come from nothing but its sprite. It hangs from
  // the panel's top, at y = 200 - 32 = 168.
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  auto* icon = Child(panel, "icon");
  icon->gameObject()->AddComponent<Image>()->sprite = sprite.get();
  auto* empty = Child(panel, "empty");
  empty->gameObject()->AddComponent<Image>();
  Layout();
  ExpectRect(icon->worldRect(), {100, 168, 64, 32});
  EXPECT_FLOAT_EQ(empty->rect().width, 0) << "no sprite, no size";
  canvas->referencePixelsPerUnit = 200;  // sprites at 100 px per unit show twice as large
  auto* free = Rt(CreateUIObject("free", canvasGo->transform()));
  auto* img = free->gameObject()->AddComponent<Image>();
  img->sprite = sprite.get();
  // Writes the size straight into sizeDelta, with no layout pass: 64 * 200 / 100 = 128 by 32 * 200
  // / 100 = 64.
  img->SetNativeSize();
  EXPECT_EQ(free->sizeDelta(), Vector2(128, 64));
}

}  // namespace

namespace {

// Each pass sees the components as they are then: added, destroyed, disabled or switched to
// ignore layout between two passes, and objects destroyed and made anew in their place.
TEST_F(LayoutTest, ComponentChangesBetweenPassesAreSeenByTheNext) {
  auto* panel = Panel();
  auto* g = panel->AddComponent<HorizontalLayoutGroup>();
  g->childForceExpandWidth = false;
  auto* a = Child(panel, "a", 50);
  auto* b = Child(panel, "b");
  auto* c = Child(panel, "c", 70);
  Layout();
  // A child that asks nothing still has its place in the row but takes no width, so b and c both
  // start at 150.
  ExpectRect(b->worldRect(), {150, 100, 0, 100}, "b asks nothing");
  ExpectRect(c->worldRect(), {150, 100, 70, 100}, "c");

  b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 60;
  // DestroyImmediate takes effect at once, so the next pass must not use anything it remembered of
  // this element.
  Object::DestroyImmediate(a->gameObject()->GetComponent<LayoutElement>());
  Layout();
  ExpectRect(a->worldRect(), {100, 100, 0, 100}, "a lost its element");
  ExpectRect(b->worldRect(), {100, 100, 60, 100}, "b gained one");
  ExpectRect(c->worldRect(), {160, 100, 70, 100}, "c");

  b->gameObject()->GetComponent<LayoutElement>()->set_enabled(false);
  c->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
  Layout();
  ExpectRect(b->worldRect(), {100, 100, 0, 100}, "b's element disabled");
  // c keeps the place from the pass before, although b in front of it has shrunk to nothing.
  ExpectRect(c->worldRect(), {160, 100, 70, 100}, "c ignored stays put");

  // The old group goes before the new one comes, so the panel is never driven by two groups. c
  // still ignores layout and takes no part in the column.
  Object::DestroyImmediate(g);
  auto* v = panel->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  b->gameObject()->GetComponent<LayoutElement>()->set_enabled(true);
  b->gameObject()->GetComponent<LayoutElement>()->preferredHeight = 30;
  Layout();
  ExpectRect(a->worldRect(), {100, 200, 400, 0}, "a under a vertical group");
  ExpectRect(b->worldRect(), {100, 170, 400, 30}, "b");

  // New objects, likely in the freed places of the old ones, start from their own components.
  for (int round = 0; round < 3; ++round) {
    // c stays behind while a and b are replaced. The new a is 20, 21 and 22 high in turn, so a
    // size remembered from an earlier round would show up as a wrong y.
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
    a = Child(panel, "a2", -1, 20.0f + static_cast<float>(round));
    b = Child(panel, "b2");
    // A fitter in mode None must leave b to the group: full width, no height, right under a.
    b->gameObject()->AddComponent<AspectRatioFitter>()->aspectMode = AspectRatioFitter::AspectMode::None;
    Layout();
    ExpectRect(a->worldRect(), {100, 180.0f - static_cast<float>(round), 400, 20.0f + static_cast<float>(round)},
               "new a " + std::to_string(round));
    ExpectRect(b->worldRect(), {100, 180.0f - static_cast<float>(round), 400, 0}, "new b " + std::to_string(round));
  }
}

// A group that lays out another tree from inside its own layout.
class RebuildingGroup : public VerticalLayoutGroup {
 public:
  // Has to be set before the first pass, since SetLayout hands it on without a check.
  RectTransform* other = nullptr;
  // Places its own children first, then runs a complete rebuild of the other tree while the outer
  // pass is still under way. Working data shared between passes would be overwritten at this
  // point.
  void SetLayout(int axis) override {
    VerticalLayoutGroup::SetLayout(axis);
    LayoutRebuilder::ForceRebuildLayoutImmediate(other);
  }
};

TEST_F(LayoutTest, RebuildFromLayoutCodeLeavesTheOuterPassWhole) {
  // The other tree: a row of three under a horizontal group.
  auto* otherRoot = Panel({0, 600, 300, 100});
  otherRoot->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
  std::vector<RectTransform*> row;
  for (int i = 0; i < 3; ++i) row.push_back(Child(otherRoot, "o" + std::to_string(i), 100));
  // This tree: a rebuilding group first, then a sibling group that must still be laid out.
  auto* host = Box("host", {0, 0, 500, 500});
  auto* first = CreateUIObject("first", host->transform());
  auto* nested = first->AddComponent<RebuildingGroup>();
  nested->other = Rt(otherRoot);
  Child(first, "f0", -1, 40);
  // Comes after first among the children, so its turn comes once the inner rebuild has run.
  auto* second = Box("second", {0, 0, 200, 100}, host->transform());
  auto* h = second->AddComponent<HorizontalLayoutGroup>();
  h->childForceExpandWidth = false;
  auto* s0 = Child(second, "s0", 80);
  auto* s1 = Child(second, "s1", 40);
  // Names host alone. The other tree can be laid out just through the nested call, and o2 at x =
  // 200 shows that it was; left centred it would be at 100.
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(host));
  ExpectRect(row[2]->worldRect(), {200, 600, 100, 100}, "other tree");
  ExpectRect(s0->worldRect(), {0, 0, 80, 100}, "s0");
  ExpectRect(s1->worldRect(), {80, 0, 40, 100}, "s1");
}

}  // namespace

namespace {

// However a group or fitter comes into a tree that had none, the next frame lays the tree out;
// the frames before left it as it was.
TEST_F(LayoutTest, ATreeThatGainsAGroupOrFitterIsLaidOutFromTheNextFrame) {
  enum class How { AddGroup, EnableGroup, AddFitter, MoveInASubtree, PlaceACopy };
  const std::pair<How, const char*> hows[] = {{How::AddGroup, "group added"},
                                              {How::EnableGroup, "group enabled"},
                                              {How::AddFitter, "fitter added"},
                                              {How::MoveInASubtree, "subtree moved in"},
                                              {How::PlaceACopy, "copy placed"}};
  for (auto [how, what] : hows) {
    auto* panel = Panel();
    auto* a = Child(panel, "a", 50);
    Child(panel, "b", 60);
    // A row of two under a group, outside every canvas.
    auto* outside = CreateUIObject("outside");
    auto* ort = Rt(outside);
    // Stretched with no margins, this object fills whatever parent it gets, so under the panel its
    // row starts at (100, 100) like the panel's own.
    ort->set_anchorMin({0, 0});
    ort->set_anchorMax({1, 1});
    ort->set_sizeDelta({0, 0});
    outside->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    Child(outside, "oa", 50);
    Child(outside, "ob", 60);
    HorizontalLayoutGroup* disabled = nullptr;
    if (how == How::EnableGroup) {
      disabled = panel->AddComponent<HorizontalLayoutGroup>();
      disabled->childForceExpandWidth = false;
      // The group is there during the frames before but switched off, so enabling it later is the
      // one change.
      disabled->set_enabled(false);
    }
    for (int i = 0; i < 3; ++i) Frame();
    // A LayoutElement does nothing without a group: a keeps its default 100 x 100 box, centred on
    // the panel at (300, 150).
    ExpectRect(a->worldRect(), {250, 100, 100, 100}, std::string(what) + ": before");

    RectTransform* probe = a;
    Rect expected{100, 100, 50, 100};
    GameObject* copy = nullptr;
    switch (how) {
      case How::AddGroup:
        panel->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
        break;
      case How::EnableGroup:
        disabled->set_enabled(true);
        break;
      case How::AddFitter: {
        auto* f = a->gameObject()->AddComponent<AspectRatioFitter>();
        f->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
        // The panel is 400 x 100, which is just this ratio, so the fitted child covers it
        // completely.
        f->aspectRatio = 4;
        expected = {100, 100, 400, 100};
        break;
      }
      case How::MoveInASubtree:
        // With false the anchors and offsets are kept, not the world place, so the subtree
        // stretches over the panel.
        ort->SetParent(panel->transform(), false);
        probe = Rt(outside->transform()->GetChild(0)->gameObject());
        break;
      case How::PlaceACopy:
        copy = Instantiate(outside, panel->transform(), false);
        probe = Rt(copy->transform()->GetChild(0)->gameObject());
        break;
    }
    Frame();
    ExpectRect(probe->worldRect(), expected, what);
    if (copy) {
      // The original goes; the copy keeps its own group.
      Object::DestroyImmediate(outside);
      outside = nullptr;
      // A fresh width shows that the copy is still being laid out, not just left where the last
      // pass put it.
      probe->gameObject()->GetComponent<LayoutElement>()->preferredWidth = 80;
      Frame();
      ExpectRect(probe->worldRect(), {100, 100, 80, 100}, "copy after the original went");
    }
    // A subtree that was moved in belongs to the panel by now and goes with it below; after the
    // copy case the pointer is already null.
    if (how != How::MoveInASubtree && outside) Object::DestroyImmediate(outside);
    Object::DestroyImmediate(panel);
  }
}

// Groups and fitters elsewhere come and go, many at once and in any order; a tree with a group
// keeps being laid out all along.
TEST_F(LayoutTest, ATreeKeepsItsLayoutWhileOtherGroupsComeAndGo) {
  std::vector<GameObject*> others;
  for (int i = 0; i < 80; ++i) {
    others.push_back(CreateUIObject("other" + std::to_string(i)));
    // Fitters and groups alternate, forty of each, and none has a parent.
    if (i % 2)
      others.back()->AddComponent<AspectRatioFitter>();
    else
      others.back()->AddComponent<VerticalLayoutGroup>();
  }
  auto* panel = Panel();
  panel->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
  auto* a = Child(panel, "a", 50);
  auto* b = Child(panel, "b", 60);
  auto* element = a->gameObject()->GetComponent<LayoutElement>();
  float width = 50;
  auto check = [&](const std::string& when) {
    // The width grows by one on each call, so b has to move each time, to 151, then 152, then 153.
    // A skipped layout would leave it one pixel short.
    element->preferredWidth = ++width;
    Frame();
    ExpectRect(b->worldRect(), {100 + width, 100, 60, 100}, when);
  };
  check("with eighty others");
  // A step of three hits odd and even places in turn, so fitters and groups both go, and the gaps
  // are scattered.
  for (size_t i = 1; i < others.size(); i += 3) {
    Object::DestroyImmediate(others[i]);
    others[i] = nullptr;
  }
  check("a third of them gone");
  // Runs backwards from the last index. The test comes before the decrement, so the unsigned i
  // does not wrap round inside the body.
  for (size_t i = others.size(); i-- > 0;)
    if (others[i]) Object::DestroyImmediate(others[i]);
  check("all gone");
  // Added before the group goes, so the tree has a fitter but no group in the last frame. a's new
  // width of 10 then moves nobody, and b stays at 153.
  panel->AddComponent<AspectRatioFitter>();
  Object::DestroyImmediate(panel->GetComponent<HorizontalLayoutGroup>());
  element->preferredWidth = 10;
  Frame();
  ExpectRect(b->worldRect(), {100 + width, 100, 60, 100}, "the group gone, the children stay");
}

}  // namespace
