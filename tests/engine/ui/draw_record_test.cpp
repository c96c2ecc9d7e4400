/*
 * Checks the list of drawn graphics that a canvas frame leaves behind, covering which graphics are
 * in it, their order, their screen rectangles and their colours. One test builds a mixed tree,
 * renders it, changes transforms and renders again; the other creates several canvases with mixed
 * sorting orders. Expected rectangles are worked out from the world corners of the same graphics,
 * with a few absolute numbers to pin the layout itself. The record is read after a frame, since it
 * describes the last one drawn.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "engine/math/quaternion.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class DrawRecordTest : public UITest {
 protected:
  // Along each axis the size is the parent's size times the anchor span, plus sizeDelta. For the
  // panel in the 1000 x 800 canvas that is 0.8 * 1000 - 20 = 780 by 0.5 * 800 + 10 = 410.
  RectTransform* Node(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = Rt(CreateUIObject(name, parent));
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_pivot(pivot);
    rt->set_sizeDelta(sizeDelta);
    return rt;
  }
  Image* Img(RectTransform* rt, Color c = Color(1, 1, 1, 1)) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->set_color(c);
    return img;
  }
};

// The record holds, in tree order, each drawn graphic with the bounds of its world corners and its colour
// faded by the groups above it: stretched and nested rectangles, a turned and scaled one, an
// object without a rectangle transform in between, hidden branches and disabled graphics.
TEST_F(DrawRecordTest, RectanglesAreTheGraphicsOwnAndColoursFollowTheGroups) {
  Transform* root = canvasGo->transform();
  auto* panel = Node("panel", root, {0.1f, 0.2f}, {0.9f, 0.7f}, {-20, 10}, {0.3f, 0.6f});
  auto* panelImg = Img(panel, {1, 0, 0, 1});
  auto* faded = Node("faded", panel, {0, 0}, {1, 1}, {0, 0});
  // This node has no graphic, so it adds no entry, yet its group halves the alpha below it: turned
  // goes from 0.8 to 0.4 and leaf from 1 to 0.5.
  faded->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  auto* turned = Node("turned", faded, {0, 0}, {1, 1}, {-10, -10});
  // Rotation and scale make the bounds of the corners differ from the plain rectangle, for this
  // node and for the leaf under it.
  turned->set_localRotation(Quaternion::Euler({0, 0, 30}));
  turned->set_localScale({1.5f, 1.5f, 1});
  auto* turnedImg = Img(turned, {0, 1, 0, 0.8f});
  auto* leaf = Node("leaf", turned, {0.25f, 0.25f}, {0.75f, 0.5f}, {4, 2}, {0, 1});
  auto* leafImg = Img(leaf);
  auto* own = Node("own", faded, {0.5f, 0}, {0.5f, 1}, {30, -6});
  auto* ownGroup = own->gameObject()->AddComponent<CanvasGroup>();
  ownGroup->set_alpha(0.8f);
  // Cuts the chain of groups, so the alpha is 0.8 and not 0.8 * 0.5 = 0.4.
  ownGroup->ignoreParentGroups = true;
  auto* ownImg = Img(own);
  auto* hidden = Node("hidden", panel, {0, 0}, {1, 1}, {0, 0});
  Img(hidden);
  Img(Node("underHidden", hidden, {0, 0}, {1, 1}, {0, 0}));
  // An inactive object removes its whole branch from the record, while the disabled image on the
  // next line removes only itself.
  hidden->gameObject()->SetActive(false);
  Img(Node("disabled", panel, {0, 0}, {1, 1}, {0, 0}))->set_enabled(false);
  // A plain transform between rectangles: its children stretch over nothing.
  GameObject* plain = GameObject::Create("plain");
  plain->transform()->SetParent(panel, false);
  plain->transform()->set_localPosition({15, -5, 0});
  // With no parent rectangle to stretch over, the size is just the sizeDelta, 40 x 30. The child
  // deep stretches over half of that, 20 x 15.
  auto* underPlain = Node("underPlain", plain->transform(), {0, 0}, {1, 1}, {40, 30});
  auto* underPlainImg = Img(underPlain);
  auto* deep = Node("deep", underPlain, {0.5f, 0.5f}, {1, 1}, {0, 0});
  auto* deepImg = Img(deep, {0, 0, 1, 1});
  auto* last = Img(Node("last", root, {1, 1}, {1, 1}, {50, 50}, {1, 1}));

  const std::pair<const Graphic*, Color> expected[] = {
      {panelImg, {1, 0, 0, 1}},      {turnedImg, {0, 1, 0, 0.4f}}, {leafImg, {1, 1, 1, 0.5f}},
      {ownImg, {1, 1, 1, 0.8f}},     {underPlainImg, {1, 1, 1, 1}}, {deepImg, {0, 0, 1, 1}},
      {last, {1, 1, 1, 1}},
  };
  // The second pass runs after the transforms were changed, so corners or rectangles kept from the
  // first frame would show up as a mismatch.
  for (int frame = 0; frame < 2; ++frame) {
    Frame();
    const auto& drawn = Canvas::lastDrawn();
    ASSERT_EQ(drawn.size(), std::size(expected));
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Graphic* g = drawn[i].graphic;
      ASSERT_EQ(g, expected[i].first) << i;
      const std::string what = g->gameObject()->name();
      // The bounds of the world corners.
      std::array<Vector3, 4> corners;
      g->rectTransform()->GetWorldCorners(corners);
      float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
      for (const Vector3& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      Rect own = Rect::MinMaxRect(x0, y0, x1, y1);
      // Compared exactly, not within a tolerance: the record has to hold the very same floats as
      // the bounds taken from the corners. Only alpha, a product of factors, gets some slack.
      EXPECT_EQ(drawn[i].screenRect.x, own.x) << what;
      EXPECT_EQ(drawn[i].screenRect.y, own.y) << what;
      EXPECT_EQ(drawn[i].screenRect.width, own.width) << what;
      EXPECT_EQ(drawn[i].screenRect.height, own.height) << what;
      EXPECT_NEAR(drawn[i].color.a, expected[i].second.a, 1e-6f) << what;
      EXPECT_EQ(drawn[i].color.g, expected[i].second.g) << what;
    }
    if (frame == 0) {
      // The panel's pivot sits at (340, 400); the plain object 15 right and 5 down of it.
      ExpectRect(drawn[0].screenRect, {106, 154, 780, 410}, "panel");
      ExpectRect(drawn[4].screenRect, {335, 380, 40, 30}, "underPlain");
    }
    // The next frame after the tree changed.
    panel->set_sizeDelta({-40, 30});
    turned->set_localRotation(Quaternion::Euler({0, 0, -45}));
    plain->transform()->set_localPosition({-5, 10, 0});
  }
}

// Screen-space canvases are recorded by sorting order, and in enable order among equal ones.
TEST_F(DrawRecordTest, CanvasesAreRecordedBySortingOrderThenEnableOrder) {
  for (int count : {3, 20}) {
    std::vector<GameObject*> made;
    std::vector<std::pair<int, const Graphic*>> expected;  // sorting order, graphic
    for (int i = 0; i < count; ++i) {
      GameObject* go = CreateUIObject("canvas" + std::to_string(i));
      auto* c = go->AddComponent<Canvas>();
      // Yields -2, 0, 2, -1, 1 and then repeats. Three canvases therefore have distinct orders,
      // while twenty produce ties, such as canvases 0, 5, 10 and 15 at -2.
      c->sortingOrder = (i * 7) % 5 - 2;
      // The world-space canvas must be absent from the record, so its image is left out of the
      // expected list too.
      if (i == 1) c->renderMode = RenderMode::WorldSpace;
      auto* img = Img(Node("img", go->transform(), {0, 0}, {1, 1}, {0, 0}));
      if (i != 1) expected.push_back({c->sortingOrder, img});
      made.push_back(go);
    }
    // Has to be a stable sort: ties keep the order of creation, which is also the order in which
    // the canvases were enabled.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Frame();
    const auto& drawn = Canvas::lastDrawn();
    ASSERT_EQ(drawn.size(), expected.size()) << count;
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].graphic, expected[i].second) << count << " " << i;
    // Clears this round's canvases, so the next count does not find them in the record.
    for (GameObject* go : made) Object::DestroyImmediate(go);
  }
}

}  // namespace
