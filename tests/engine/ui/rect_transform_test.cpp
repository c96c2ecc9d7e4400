/*
 * Checks how anchors, pivot, size and position combine into a rectangle, and how that holds up
 * under resizing, reparenting, copying, canvas scaling and rotation. Rectangles are read right
 * after the setters, without a layout pass; a forced canvas update is needed just where a
 * CanvasScaler has to apply a new scale. The screen is 1000 x 800 with its origin at the lower
 * left. World rectangles are in pixels, while local values are in canvas units, and the two agree
 * as long as the scale is 1.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/selectable.h"

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

using RectTransformTest = UITest;

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
  ExpectRect(Rt(canvasGo)->worldRect(), {0, 0, 1000, 800});
  // The local rectangle is measured from the pivot, here the centre, so its corner is at minus
  // half the size.
  ExpectRect(Rt(canvasGo)->rect(), {-500, -400, 1000, 800});
}

// The size is the anchor span times the parent's size plus sizeDelta: with full stretch and (-40,
// -20) it is 960 x 780. The pivot point then sits at the anchor point plus anchoredPosition. For
// the top-right case that is (990, 790), and the box reaches 100 left and 50 down from there, to
// (890, 740).
TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionGiveHandComputedRects) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect world;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {400, 350, 200, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 40}, {10, 20}, {10, 20, 50, 40}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {890, 740, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 960, 780}},
      {"stretched horizontally at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 740, 1000, 60}},
      {"pivot moves the box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}, {500, 300, 100, 100}},
  };
  for (const Case& c : cases) {
    auto* rt = Rt(CreateUIObject(c.what, canvasGo->transform()));
    rt->set_anchorMin(c.anchorMin);
    rt->set_anchorMax(c.anchorMax);
    rt->set_pivot(c.pivot);
    rt->set_sizeDelta(c.sizeDelta);
    rt->set_anchoredPosition(c.anchoredPosition);
    ExpectRect(rt->worldRect(), c.world, c.what);
    // Reading the position back must give what was set, with nothing lost on the way through the
    // local position.
    EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition) << c.what;
  }
}

TEST_F(RectTransformTest, OffsetsMoveSingleEdges) {
  auto* rt = Rt(CreateUIObject("panel", canvasGo->transform()));
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({0, 0});
  // Moves the lower-left corner and must leave the upper right where it is; the next call does the
  // reverse. sizeDelta ends up as offsetMax - offsetMin = (-40, -60).
  rt->set_offsetMin({10, 20});
  rt->set_offsetMax({-30, -40});
  ExpectRect(rt->worldRect(), {10, 20, 960, 740});
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  EXPECT_EQ(rt->sizeDelta(), Vector2(-40, -60));
}

// Nothing is set on the children after they are built. Their rectangles have to come out of the
// parent's current one, both when its size changes and when its pivot does.
TEST_F(RectTransformTest, ChildrenFollowAParentThatResizes) {
  auto* panel = Rt(CreateUIObject("panel", canvasGo->transform()));
  panel->set_sizeDelta({400, 200});  // centred: (300, 300)-(700, 500)
  auto* corner = Rt(CreateUIObject("corner", panel));
  corner->set_anchorMin({1, 1});
  corner->set_anchorMax({1, 1});
  corner->set_pivot({1, 1});
  corner->set_sizeDelta({20, 20});
  auto* fill = Rt(CreateUIObject("fill", panel));
  fill->set_anchorMin({0, 0});
  fill->set_anchorMax({1, 1});
  fill->set_sizeDelta({-10, -10});
  ExpectRect(corner->worldRect(), {680, 480, 20, 20});
  panel->set_sizeDelta({600, 300});  // (200, 250)-(800, 550)
  ExpectRect(corner->worldRect(), {780, 530, 20, 20});
  ExpectRect(fill->worldRect(), {205, 255, 590, 290});
  panel->set_pivot({0, 0});  // keeps its anchored position: the box now starts at the centre
  ExpectRect(panel->worldRect(), {500, 400, 600, 300});
  // The panel now ends at (1100, 700), and the corner still hangs 20 px inside that.
  ExpectRect(corner->worldRect(), {1080, 680, 20, 20});
}

TEST_F(RectTransformTest, SettingThePositionUpdatesTheAnchoredPosition) {
  auto* rt = Rt(CreateUIObject("thumb", canvasGo->transform()));
  // With both anchors in the parent's lower-left corner, the anchored position equals the pivot's
  // place in pixels.
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_position({250, 100, 0});  // screen pixels under an overlay canvas
  EXPECT_EQ(rt->anchoredPosition(), Vector2(250, 100));
  // Local positions count from the canvas centre, (500, 400), so this is pixel (100, 100).
  rt->set_localPosition({-400, -300, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 100));
  EXPECT_EQ(rt->position(), Vector3(100, 100, 0));
}

TEST_F(RectTransformTest, ReparentingKeepsLayoutValuesOrTheWorldPlace) {
  auto* a = Rt(CreateUIObject("a", canvasGo->transform()));
  a->set_sizeDelta({200, 200});
  a->set_anchoredPosition({-200, 0});  // centre (300, 400)
  auto* b = Rt(CreateUIObject("b", canvasGo->transform()));
  b->set_sizeDelta({200, 200});
  b->set_anchoredPosition({200, 0});  // centre (700, 400)
  auto* child = Rt(CreateUIObject("child", a));
  child->set_anchoredPosition({10, 0});
  EXPECT_EQ(child->position(), Vector3(310, 400, 0));
  // With false the anchored position stays and the world place follows the new parent: 700 + 10 =
  // 710.
  child->SetParent(b, false);
  EXPECT_EQ(child->anchoredPosition(), Vector2(10, 0));
  EXPECT_EQ(child->position(), Vector3(710, 400, 0));
  // With true the world place stays and the anchored position is worked out again: 710 - 300 =
  // 410.
  child->SetParent(a, true);
  EXPECT_EQ(child->position(), Vector3(710, 400, 0));
  EXPECT_EQ(child->anchoredPosition(), Vector2(410, 0));
}

// The copy takes over anchors and sizeDelta, not the finished rectangle: the original is 1000 wide
// under the canvas, the copy 300 under the holder, at y = 550 - 50 = 500.
TEST_F(RectTransformTest, InstantiatedCopiesKeepTheirLayout) {
  auto tpl = CreateUIObject("row", canvasGo->transform());
  auto* rt = Rt(tpl);
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({1, 1});
  rt->set_pivot({0.5f, 1});
  rt->set_sizeDelta({0, 50});
  auto* holder = Rt(CreateUIObject("holder", canvasGo->transform()));
  holder->set_sizeDelta({300, 300});  // (350, 250)-(650, 550)
  GameObject* copy = Instantiate(tpl, holder, false);
  ExpectRect(Rt(copy)->worldRect(), {350, 500, 300, 50});
}

TEST_F(RectTransformTest, InsetFromEdgesAndSizeWithAnchors) {
  auto* rt = Rt(CreateUIObject("cell", canvasGo->transform()));
  // Each call settles one axis and must leave the other alone. An inset counts inwards from the
  // named edge, so Top gives y = 800 - 20 - 50 = 730.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 100);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
  ExpectRect(rt->worldRect(), {30, 730, 100, 50});
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 100);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 10, 40);
  ExpectRect(rt->worldRect(), {900, 10, 100, 40});
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0.5f, 0});
  // The anchors span half the canvas, 500, so a width of 300 takes a sizeDelta of 300 - 500 =
  // -200.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(rt->rect().width, 300);
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, -200);
}

// Matching halfway mixes the logarithms of the two ratios, not the ratios themselves: 2^((1 + 2) /
// 2) = 2.828, where a plain average would give 3. Expand takes the smaller ratio and Shrink the
// larger. Physical size divides the dpi by 72, and a dpi of 0 counts as 96.
TEST_F(RectTransformTest, ScalerSetsCanvasUnitsPerPixel) {
  struct Case {
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWH;
    float dpi;
    float expected;
  };
  // Screen 1000 x 800 against a reference of 500 x 200: x ratio 2, y ratio 4.
  const Case cases[] = {
      {CanvasScaler::ScaleMode::ConstantPixelSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 96, 1.5f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 96, 2},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 96, 4},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 96,
       2.8284271f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 96, 2},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 96, 4},
      {CanvasScaler::ScaleMode::ConstantPhysicalSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 144, 2},
      {CanvasScaler::ScaleMode::ConstantPhysicalSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 0,
       96.0f / 72.0f},
  };
  // One scaler serves all cases, so each case sets every field that differs between them.
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {500, 200};
  scaler->scaleFactor = 1.5f;
  for (const Case& c : cases) {
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWH;
    Screen::set_dpi(c.dpi);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    ExpectRect(Rt(canvasGo)->worldRect(), {0, 0, 1000, 800}, "the canvas still covers the screen");
    // The canvas covers the same pixels at any scale, so its local width must shrink as the scale
    // grows: 1000 / 4 = 250 units.
    EXPECT_NEAR(Rt(canvasGo)->rect().width, 1000 / c.expected, 1e-2f);
  }
}

TEST_F(RectTransformTest, ScaledCanvasConvertsBetweenScreenAndLocal) {
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {500, 400};  // scale 2
  // Applies the scale of 2 before anything below is measured.
  Canvas::ForceUpdateCanvases();
  auto* rt = Rt(CreateUIObject("stick", canvasGo->transform()));
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_sizeDelta({100, 100});
  rt->set_anchoredPosition({100, 100});  // canvas units: centre (100, 100) -> pixels (200, 200)
  ExpectRect(rt->worldRect(), {100, 100, 200, 200});
  Vector2 local;
  // The result counts from the pivot in canvas units: (260 - 200) / 2 = 30 and (180 - 200) / 2 =
  // -10.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {260, 180}, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, -10, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {101, 101}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {99, 150}));
  // A world offset of (1, 1, 1) moves the local position by 1 / scale.
  Vector3 before = rt->localPosition();
  rt->set_position(rt->position() + Vector3(1, 1, 1));
  EXPECT_NEAR(rt->localPosition().x - before.x, 0.5f, 1e-4f);
}

// The bar spans x 400 to 600 and y 390 to 410. After a quarter turn it spans x 490 to 510 and y
// 300 to 500, so the two points swap roles.
TEST_F(RectTransformTest, RotatedElementHitsFollowTheRotation) {
  auto* rt = Rt(CreateUIObject("bar", canvasGo->transform()));
  rt->set_sizeDelta({200, 20});  // centred on (500, 400)
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {590, 400}));
  rt->set_localEulerAngles({0, 0, 90});
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {590, 400}));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 490}));
}

}  // namespace

namespace {

TEST_F(RectTransformTest, UIComponentsOnPlainObjectsGetARectangleWhenTheyWake) {
  // Made in code without a rectangle transform: a template, and an object switched on later.
  GameObject* tpl = GameObject::CreateTemplate("particle");
  tpl->AddComponent<Image>()->raycastTarget = false;
  // The copy wakes under the canvas, and its plain transform is exchanged there. The new one must
  // keep the parent and starts as a centred 100 x 100 box.
  GameObject* copy = Instantiate(tpl, canvasGo->transform(), false);
  ASSERT_NE(dynamic_cast<RectTransform*>(copy->transform()), nullptr);
  EXPECT_EQ(copy->transform()->parent(), canvasGo->transform());
  ExpectRect(Rt(copy)->worldRect(), {450, 350, 100, 100});

  GameObject* later = GameObject::Create("later");
  // Switched off before the components are added, so they do not wake until SetActive(true).
  later->SetActive(false);
  later->AddComponent<Image>();
  later->AddComponent<Button>();
  // Taken before the exchange. Code that keeps a transform across the first activation needs a
  // handle like this one, since the object behind it goes away.
  Handle<Transform> old = later->transform();
  later->SetActive(true);
  EXPECT_NE(dynamic_cast<RectTransform*>(later->transform()), nullptr);
  EXPECT_FALSE(old) << "a handle to the replaced transform reads empty";
  Frame();
}

}  // namespace
