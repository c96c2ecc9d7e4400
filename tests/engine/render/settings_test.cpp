// Fog and ambient settings, quality levels, lights, the screen and render textures.
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::QualitySettings;
using engine::RenderSettings;
using engine::Screen;

// Sets fog, ambient light, quality levels and screen state through static setters and reads them
// back, and follows a light and a render texture from creation to their end. Values outside the
// allowed range are tried beside ordinary ones, to show whether they are adjusted or refused with
// an error. Fog and skybox go back to their defaults with the world.
TEST_F(RenderTest, FogAndAmbientAreKeptAndResetWithTheWorld) {
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogMode(), engine::FogMode::ExponentialSquared);
  RenderSettings::set_fog(true);
  RenderSettings::set_fogColor({0.1f, 0.2f, 0.3f, 1});
  RenderSettings::set_fogMode(engine::FogMode::Linear);
  RenderSettings::set_fogDensity(0.05f);
  RenderSettings::set_fogStartDistance(2.5f);
  RenderSettings::set_fogEndDistance(10.0f);
  RenderSettings::set_ambientLight(Color::gray());
  auto* sky = engine::RenderModule::Get().Create<engine::Material>(engine::Shader::Find("Skybox/Procedural"));
  RenderSettings::set_skybox(sky);
  sky->SetFloat("_Rotation", 35.0f);
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(RenderSettings::fogMode(), engine::FogMode::Linear);
  EXPECT_EQ(RenderSettings::fogDensity(), 0.05f);
  EXPECT_EQ(RenderSettings::fogStartDistance(), 2.5f);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 10.0f);
  EXPECT_EQ(RenderSettings::ambientLight(), Color::gray());
  EXPECT_EQ(RenderSettings::skybox()->GetFloat("_Rotation"), 35.0f);

  // Fog, its end distance and the skybox read as defaults after this, so what one test sets does
  // not leak into the next.
  world().Reset();
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogEndDistance(), 300.0f);
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(RenderTest, QualityLevelsSwitchWholePresets) {
  auto names = QualitySettings::names();
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names[6], "Low");
  EXPECT_EQ(names[9], "Ultra");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);

  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 9);
  float ultraShadows = QualitySettings::shadowDistance();
  QualitySettings::SetQualityLevel(7, false);
  EXPECT_LT(QualitySettings::shadowDistance(), ultraShadows);

  // Setters change the current level only, for the rest of the run.
  QualitySettings::set_shadowDistance(33.0f);
  QualitySettings::set_lodBias(0.9f);
  QualitySettings::set_vSyncCount(1);
  QualitySettings::set_pixelLightCount(3);
  // 5 is not kept as given: it is brought down to 4.
  QualitySettings::set_antiAliasing(5);
  EXPECT_EQ(QualitySettings::antiAliasing(), 4);
  // Going to level 8 and back shows that the changed values were stored with level 7 and were not
  // lost in the switch.
  QualitySettings::SetQualityLevel(8);
  EXPECT_NE(QualitySettings::shadowDistance(), 33.0f);
  QualitySettings::SetQualityLevel(7);
  EXPECT_EQ(QualitySettings::shadowDistance(), 33.0f);
  EXPECT_EQ(QualitySettings::lodBias(), 0.9f);
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
  EXPECT_EQ(QualitySettings::pixelLightCount(), 3);

  Errors errors;
  // Ten levels have the indices 0 to 9, so 10 and -1 lie just outside either end. Both are refused
  // with an error and level 7 stays.
  QualitySettings::SetQualityLevel(10);
  QualitySettings::SetQualityLevel(-1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
  EXPECT_EQ(errors.count(), 2u);

  // A project table replaces the default one.
  engine::QualityLevel a, b;
  a.name = "Phone";
  b.name = "Tablet";
  b.shadowDistance = 12.0f;
  // Level 7 has no place in a table of two, so the current level becomes the last one, index 1,
  // and the shadow distance is that of "Tablet".
  QualitySettings::SetLevels({a, b});
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Phone", "Tablet"}));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettings::shadowDistance(), 12.0f);
  // An empty table is refused and the two levels stay, which keeps the current index pointing at
  // something.
  QualitySettings::SetLevels({});
  EXPECT_EQ(QualitySettings::names().size(), 2u);
}

TEST_F(RenderTest, LightsAreListedWhileEnabled) {
  auto* go = engine::GameObject::Create("ThunderLighting");
  auto* l = go->AddComponent<engine::Light>();
  EXPECT_EQ(l->type, engine::LightType::Point);
  l->range = 40.0f;
  // A light of no intensity is still listed: being enabled decides, not brightness.
  l->intensity = 0.0f;
  l->color = Color::cyan();
  ASSERT_EQ(engine::Light::GetLights().size(), 1u);
  l->set_enabled(false);
  EXPECT_TRUE(engine::Light::GetLights().empty());
  l->set_enabled(true);
  engine::Object::Destroy(go);
  // Destroy leaves the work to the frame, unlike DestroyImmediate, so the world is stepped before
  // the list is read.
  world().Step(0.02f);
  EXPECT_TRUE(engine::Light::GetLights().empty());
}

TEST_F(RenderTest, ScreenState) {
  Screen::set_currentResolution({2560, 1440, 60});
  // Worked from left to right in whole numbers: 5760 / 4 = 1440 and 3240 / 4 = 810. Multiplying
  // first loses nothing to rounding.
  Screen::SetResolution(1920 * 3 / 4, 1080 * 3 / 4, true);
  EXPECT_EQ(Screen::width(), 1440);
  EXPECT_EQ(Screen::height(), 810);
  EXPECT_TRUE(Screen::fullScreen());
  // Choosing a window size leaves the display's own resolution alone.
  EXPECT_EQ(Screen::currentResolution(), (engine::Resolution{2560, 1440, 60}));
  // Sizes below 1 are raised to 1, so dividing by the width or height stays possible.
  Screen::SetResolution(0, -5, false);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  EXPECT_FALSE(Screen::fullScreen());

  Screen::set_sleepTimeout(engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  Screen::set_targetFrameRate(60);
  EXPECT_EQ(Screen::targetFrameRate(), 60);
  // A rate of 0 is stored as -1, not as a rate to keep to.
  Screen::set_targetFrameRate(0);
  EXPECT_EQ(Screen::targetFrameRate(), -1);
  Screen::set_orientation(engine::ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::Portrait);
  Screen::set_dpi(320);
  EXPECT_EQ(Screen::dpi(), 320.0f);
  // A negative density is stored as 0.
  Screen::set_dpi(-3);
  EXPECT_EQ(Screen::dpi(), 0.0f);

  // Screen state is static and would outlast this test, so ordinary values are set again for the
  // ones that follow.
  Screen::set_dpi(96);
  Screen::set_orientation(engine::ScreenOrientation::LandscapeLeft);
  Screen::set_sleepTimeout(engine::SleepTimeout::SystemSetting);
  Screen::set_currentResolution({1920, 1080, 60});
}

TEST_F(RenderTest, RenderTexturesAreCreatedForTheirSize) {
  engine::RenderTexture t(960, 540, 24);
  EXPECT_FALSE(t.IsCreated());
  EXPECT_TRUE(t.Create());
  EXPECT_TRUE(t.IsCreated());
  // The width is a plain field and nothing runs when it is written. IsCreated has to notice by
  // itself that the size is no longer the one it was created with.
  t.width = 240;  // resized: created again on demand
  EXPECT_FALSE(t.IsCreated());
  EXPECT_TRUE(t.Create());
  t.Release();
  EXPECT_FALSE(t.IsCreated());
  Errors errors;
  // A texture without width cannot be created: Create returns false and raises one error.
  t.width = 0;
  EXPECT_FALSE(t.Create());
  EXPECT_EQ(errors.count(), 1u);
}

}  // namespace
}  // namespace render_test
