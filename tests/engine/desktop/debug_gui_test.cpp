#include "engine/render/sprite.h"
#include "engine/ui/gui.h"
#include "tests/engine/desktop/desktop_fixture.h"

namespace {

class DebugPanel : public engine::GuiBehaviour {
 public:
  void OnGUI() override {
    engine::GUI::Box(engine::Rect(10, 10, 100, 60), "Debug");
    engine::GUI::Button(engine::Rect(200, 150, 80, 40), "Go");
  }
};

// The debug GUI's repaint is drawn on top of the scene at its rectangles (top-left origin).
TEST_F(DesktopTest, DebugGuiIsDrawnOverTheScene) {
  MakeCamera();
  MakeCube(engine::Color::red());
  engine::GameObject::Create("Panel")->AddComponent<DebugPanel>();
  Frame();
  Rgb box = At(60, 50), button = At(240, 180), outside = At(300, 100);
  EXPECT_PRED2(Near, outside, (Rgb{0, 0, 255})) << outside;
  // The box is a dark translucent panel over the blue background, the button a grey one.
  EXPECT_LT(box.b, 120) << box;
  EXPECT_GT(box.b, box.r) << box;
  EXPECT_TRUE(button.r > 50 && std::abs(button.r - button.g) < 10) << button;
  // The box's title is written in white at its top.
  int light = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 110; ++x) light += At(x, y).r > 180;
  EXPECT_GT(light, 10);
}

// A sprite renderer draws its sprite's rectangle in the world with the renderer's colour.
TEST_F(DesktopTest, SpriteRendererDrawsItsQuad) {
  MakeCamera();
  auto* sprite = engine::RenderModule::Get().Create<engine::Sprite>();
  sprite->rect = {0, 0, 100, 100};  // one world unit square at 100 pixels per unit
  auto* r = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  r->sprite = sprite;
  r->color = engine::Color::green();
  Frame();
  EXPECT_PRED2(Near, At(160, 120), (Rgb{0, 255, 0})) << At(160, 120);
  EXPECT_PRED2(Near, At(160, 60), (Rgb{0, 0, 255})) << At(160, 60);
}

}  // namespace
