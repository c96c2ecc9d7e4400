/*
 * Builds small scenes with the DesktopTest helpers, draws a frame and compares single pixels with
 * expected colours, mostly within 12 per channel. At() counts rows from the top while UI objects
 * are placed from the bottom left, so an image from y 10 to 50 covers rows 190 to 229 of the 240.
 * Camera and renderer variations run through one table whose entries change a standard scene
 * before it is drawn. Separate tests cover render textures, filled images and destroyed graphics.
 */
#include <functional>

#include "engine/particles/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "tests/engine/desktop/desktop_fixture.h"

namespace {

using engine::Color;

// kBlue matches the default background of MakeCamera, so it stands for "nothing drawn here" in
// most checks.
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

// The known scene: a red cube in front of the camera, a green UI image, a text, and a white
// image faded to half by its canvas group.
TEST_F(DesktopTest, KnownSceneShowsTheCubeTheImageAndTheText) {
  MakeCamera();
  MakeLight();
  MakeCube(Color::red());
  auto* canvas = MakeCanvas();
  MakeUI(canvas, "Square", 10, 10, 40, 40)->AddComponent<engine::Image>()->set_color(Color::green());
  auto* faded = MakeUI(canvas, "Faded", 260, 10, 50, 50);
  faded->AddComponent<engine::Image>();
  faded->AddComponent<engine::CanvasGroup>()->set_alpha(0.5f);
  auto* label = MakeUI(canvas, "Label", 10, 190, 200, 40)->AddComponent<engine::Text>();
  label->set_text("HELLO");
  label->fontSize = 32;
  label->set_color(Color::white());
  Frame();
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);

  EXPECT_PRED2(Near, At(160, 120), kRed) << At(160, 120);  // the cube's middle
  EXPECT_PRED2(Near, At(110, 120), kBlue) << At(110, 120);  // beside it, the background
  EXPECT_PRED2(Near, At(30, 210), kGreen) << At(30, 210);   // the image, 30 px up from the bottom
  // White at alpha 0.5 over blue gives 128 in red and green, while blue stays at 255.
  EXPECT_PRED2(Near, At(285, 205), (Rgb{128, 128, 255})) << At(285, 205);  // half white over blue

  // The text's glyphs cover part of its rectangle in white; around it is background.
  int white = 0, other = 0;
  // The label's y range 190 to 230 from the bottom is rows 10 to 49 from the top.
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 210; ++x) {
      Rgb c = At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
      else if (!NearBy(c, kBlue, 60) && c.r < 100) ++other;
    }
  // The two limits tell glyphs from both an empty label and a filled rectangle: more than 150
  // white pixels, but fewer than 4000, half of the label's 200 by 40 area.
  EXPECT_GT(white, 150);
  EXPECT_LT(white, 200 * 40 / 2);
  EXPECT_PRED2(Near, At(300, 30), kBlue) << At(300, 30);
}

// One row of the table: setup alters the finished scene before the frame is drawn, and expected
// lists x, y from the top, and the colour there.
struct CameraCase {
  const char* name;
  std::function<void(DesktopTest&, engine::Camera&, engine::GameObject& cube)> setup;
  std::vector<std::tuple<int, int, Rgb>> expected;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

// Makes the protected MakeCamera public, so that the setup lambdas, which are not members, can add
// a second camera.
class CameraCases : public DesktopTest, public ::testing::WithParamInterface<CameraCase> {
 public:
  using DesktopTest::MakeCamera;
};

TEST_P(CameraCases, DrawsAsTheCameraSays) {
  const CameraCase& c = GetParam();
  engine::Camera* cam = MakeCamera();
  MakeLight();
  engine::GameObject* cube = MakeCube(Color::red());
  c.setup(*this, *cam, *cube);
  Frame();
  for (auto& [x, y, want] : c.expected) EXPECT_PRED2(Near, At(x, y), want) << c.name << " at " << x << "," << y;
}

// The camera stands at z = -5 and the unit cube's near face at z = -0.5, 4.5 away. A far plane at
// 4 therefore cuts the whole cube, and a 5 degree view is at most about 0.26 units to either side
// at that face, inside the cube's 0.5. The right-half viewport covers x 160 to 319, so its middle
// is x 240 and x 170 shows its background.
INSTANTIATE_TEST_SUITE_P(
    Desktop, CameraCases,
    ::testing::Values(
        CameraCase{"culling mask leaves the cube's layer out",
                   [](DesktopTest&, engine::Camera& cam, engine::GameObject& cube) {
                     cube.set_layer(8);
                     // Clears only bit 8, so objects on the other layers would still be drawn.
                     cam.cullingMask = ~(1 << 8);
                   },
                   {{160, 120, kBlue}}},
        CameraCase{"viewport on the right half, the left half keeps the frame's black",
                   [](DesktopTest&, engine::Camera& cam, engine::GameObject&) { cam.rect = {0.5f, 0, 0.5f, 1}; },
                   {{40, 120, kBlack}, {240, 120, kRed}, {170, 120, kBlue}}},
        CameraCase{"far plane before the cube",
                   [](DesktopTest&, engine::Camera& cam, engine::GameObject&) { cam.farClipPlane = 4.0f; },
                   {{160, 120, kBlue}}},
        CameraCase{"a depth-only camera draws over the one below it",
                   [](DesktopTest& t, engine::Camera& cam, engine::GameObject& cube) {
                     cube.set_layer(9);
                     // The first camera no longer sees the cube and contributes only its green
                     // background.
                     cam.cullingMask = ~(1 << 9);
                     cam.backgroundColor = Color::green();
                     // The cast holds because these setups run only from the CameraCases test,
                     // which passes itself.
                     engine::Camera* top = static_cast<CameraCases&>(t).MakeCamera();
                     top->depth = 1;
                     // Clearing depth alone keeps the colours already drawn, which is why x 40 is
                     // still green around the cube.
                     top->clearFlags = engine::CameraClearFlags::Depth;
                     top->cullingMask = 1 << 9;
                   },
                   {{160, 120, kRed}, {40, 120, kGreen}}},
        CameraCase{"narrow field of view makes the cube fill the frame",
                   [](DesktopTest&, engine::Camera& cam, engine::GameObject&) { cam.fieldOfView = 5.0f; },
                   {{5, 120, kRed}, {315, 120, kRed}}},
        CameraCase{"linear fog ending before the cube",
                   [](DesktopTest&, engine::Camera&, engine::GameObject&) {
                     engine::RenderSettings::set_fog(true);
                     engine::RenderSettings::set_fogMode(engine::FogMode::Linear);
                     engine::RenderSettings::set_fogStartDistance(0);
                     // The fog is complete at distance 1 and the cube starts at 4.5, so it takes
                     // the pure fog colour, 0.5 or 128. The background is not fogged and stays
                     // blue.
                     engine::RenderSettings::set_fogEndDistance(1);
                     engine::RenderSettings::set_fogColor({0.5f, 0.5f, 0.5f, 1});
                   },
                   {{160, 120, Rgb{128, 128, 128}}, {110, 120, kBlue}}},
        CameraCase{"a mesh renderer without a mesh draws a cube",
                   [](DesktopTest&, engine::Camera&, engine::GameObject& cube) {
                     cube.GetComponent<engine::MeshFilter>()->set_sharedMesh(nullptr);
                   },
                   {{160, 120, kRed}}},
        CameraCase{"property block colour over the material's",
                   [](DesktopTest&, engine::Camera&, engine::GameObject& cube) {
                     // The material itself stays red, so green in the middle can come only from
                     // the block.
                     engine::MaterialPropertyBlock b;
                     b.SetColor("_Color", Color::green());
                     cube.GetComponent<engine::MeshRenderer>()->SetPropertyBlock(b);
                   },
                   {{160, 120, kGreen}}},
        CameraCase{"a line renderer across the view",
                   [](DesktopTest&, engine::Camera&, engine::GameObject& cube) {
                     // With the cube hidden, the centre pixel shows background and proves that the
                     // line covers only its own height.
                     cube.SetActive(false);
                     auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
                     // Height 1.5 at distance 5 is about 62 pixels above the centre with a 60
                     // degree view, near the sampled row 56.
                     line->SetPositions({{-3, 1.5f, 0}, {3, 1.5f, 0}});
                     line->startWidth = line->endWidth = 0.4f;
                     line->startColor = line->endColor = Color::green();
                   },
                   {{40, 56, kGreen}, {280, 56, kGreen}, {160, 120, kBlue}}},
        CameraCase{"particles as billboards where they were emitted",
                   [](DesktopTest&, engine::Camera&, engine::GameObject& cube) {
                     cube.SetActive(false);
                     auto* go = engine::GameObject::Create("Sparks");
                     auto* ps = go->AddComponent<engine::ParticleSystem>();
                     // Without speed the particles stay where they were emitted, at the middle of
                     // the view.
                     ps->main().startSpeed = 0;
                     ps->main().startSize = 1;
                     ps->main().startColor = Color::green();
                     // Turns off continuous emission, so the three particles from Emit are the
                     // only ones.
                     ps->emission().enabled = false;
                     ps->Emit(3);
                   },
                   {{160, 120, kGreen}, {40, 120, kBlue}}}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return "Case" + std::to_string(info.index); });

// A camera draws into a render texture that a UI image then shows.
TEST_F(DesktopTest, RenderTextureShownByAnImage) {
  auto* rt = engine::RenderModule::Get().Create<engine::RenderTexture>(64, 64);
  engine::Camera* offscreen = MakeCamera(Color::yellow());
  offscreen->targetTexture = rt;
  offscreen->fieldOfView = 5.0f;  // the cube fills the texture's middle
  // This camera draws no objects, only its blue background, so red at the centre can reach the
  // window only through the image showing the texture.
  engine::Camera* screen = MakeCamera();
  screen->cullingMask = 0;
  MakeLight();
  MakeCube(Color::red());
  auto* sprite = engine::RenderModule::Get().Create<engine::Sprite>();
  sprite->texture = rt;
  // The whole 64 by 64 texture, stretched over the 120 by 120 view whose centre is the sampled
  // pixel (160, 120).
  sprite->rect = {0, 0, 64, 64};
  auto* canvas = MakeCanvas();
  MakeUI(canvas, "View", 100, 60, 120, 120)->AddComponent<engine::Image>()->sprite = sprite;
  Frame();
  EXPECT_PRED2(Near, At(160, 120), kRed) << At(160, 120);
  EXPECT_PRED2(Near, At(30, 30), kBlue) << At(30, 30);
  EXPECT_TRUE(rt->IsCreated());
}

// Filled images show the filled part only.
TEST_F(DesktopTest, FilledImagesShowTheirFillAmount) {
  MakeCamera();
  auto* canvas = MakeCanvas();
  auto* horizontal = MakeUI(canvas, "Bar", 20, 20, 100, 20)->AddComponent<engine::Image>();
  horizontal->type = engine::Image::Type::Filled;
  horizontal->fillMethod = engine::Image::FillMethod::Horizontal;
  // A quarter of the 100 pixel bar that starts at x 20 ends at x 45, so x 30 is filled and x 100
  // is not.
  horizontal->set_fillAmount(0.25f);
  horizontal->set_color(Color::green());
  // The dial covers x 200 to 300 and rows 40 to 140, with its centre at (250, 90). The three
  // samples lie in its upper right, upper left and lower right quarters.
  auto* radial = MakeUI(canvas, "Dial", 200, 100, 100, 100)->AddComponent<engine::Image>();
  radial->type = engine::Image::Type::Filled;
  radial->fillMethod = engine::Image::FillMethod::Radial360;
  radial->fillOrigin = 2;  // top
  radial->fillClockwise = true;
  radial->set_fillAmount(0.25f);
  radial->set_color(Color::green());
  Frame();
  EXPECT_PRED2(Near, At(30, 210), kGreen) << At(30, 210);  // first quarter of the bar
  EXPECT_PRED2(Near, At(100, 210), kBlue) << At(100, 210);  // past the fill
  // A quarter clockwise from the top: the upper right quarter of the dial.
  EXPECT_PRED2(Near, At(275, 60), kGreen) << At(275, 60);
  EXPECT_PRED2(Near, At(225, 60), kBlue) << At(225, 60);
  EXPECT_PRED2(Near, At(275, 110), kBlue) << At(275, 110);
}

}  // namespace

namespace {

// Graphics destroyed at the end of a frame are gone from the next frame's drawing (the frame is
// drawn before the frame's destroys and scene loads, never from a stale record).
TEST_F(DesktopTest, DestroyedGraphicsLeaveTheNextFrame) {
  MakeCamera();
  auto* canvas = MakeCanvas();
  auto* square = MakeUI(canvas, "Square", 10, 10, 40, 40);
  square->AddComponent<engine::Image>()->set_color(engine::Color::green());
  Frame();
  EXPECT_PRED2(Near, At(30, 210), (Rgb{0, 255, 0})) << At(30, 210);
  engine::Object::Destroy(square);
  // The square is still drawn in this frame, since the destroy takes effect at its end. The second
  // frame is the first that can show the background.
  Frame();
  Frame();
  EXPECT_PRED2(Near, At(30, 210), (Rgb{0, 0, 255})) << At(30, 210);
}

}  // namespace
