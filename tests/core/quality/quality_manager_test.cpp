/*
 * Drives the quality presets, the traffic limits, the waiting panel, the button and the slider,
 * and checks the outcome in the stored profile, in the engine's screen, shader and quality state,
 * and in the two fakes. A preset change has two stages: stored values, shader limit, resolution
 * and traffic follow within the call, while the engine level and the camera's far plane need
 * setNow and are held back when a waiting panel exists. The manager keeps static run state, which
 * the fixture resets around a test. Time advances through Frames at 0.02 s a frame, so the waits
 * are counted in frames.
 */
#include "core/quality/quality_button.h"
#include "core/quality/quality_slider.h"
#include "core/quality/waiting_panel_controller.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/scene/time.h"
#include "tests/core/quality/quality_fixture.h"

using engine::GameObject;

namespace {
// The fallback of -100 matches none of the values expected here, so a key that was not stored
// fails the comparison.
int Stored(const char* name) { return BaseProfile::ResolveValue<int32_t>(name, -100); }
}  // namespace

// Every preset without applying now: what is stored and applied at once; the engine level stays.
TEST_F(QualityTest, EachPresetStoresItsLevelClipShaderLimitResolutionAndTraffic) {
  struct Case {
    QualityLvls lvl;
    int level, farClip, shaderLod;
    bool multi;
    int width, height, vehicles, pedestrians;
  };
  // Low is the one row that shrinks the screen, to 0.75 of 1920 x 1080, which is 1440 x 810, and
  // the one that cuts the traffic to 3. The other rows keep the 7 and 9 stored at the top of the
  // loop.
  const Case cases[] = {
      {QualityLvls::Low, 6, 180, 600, false, 1440, 810, 3, 3},
      {QualityLvls::Mid, 7, 250, 700, false, 1920, 1080, 7, 9},
      {QualityLvls::High, 8, 450, 800, true, 1920, 1080, 7, 9},
      {QualityLvls::Ultra, 9, 650, 900, true, 1920, 1080, 7, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.lvl));
    // Stored again for each row because the Low row overwrites both limits with 3. The fake still
    // holds 3 when the Mid row begins, so finding 7 and 9 in it shows that the stored limits are
    // handed over again.
    BaseProfile::StoreValue<int32_t>(7, "MaxCountVehicles");
    BaseProfile::StoreValue<int32_t>(9, "MaxCountPedestrians");
    // Level 2 belongs to no preset in the table, so reading it back afterwards shows that the call
    // left the engine level alone.
    engine::QualitySettings::SetQualityLevel(2);
    camera.multi.clear();
    int updates = 0;
    // The handler refers to a local of this loop pass, so it has to be removed before the pass
    // ends; a later change would otherwise count into a dead variable.
    auto h = QualityManager::updateQuality().Add([&] { ++updates; });
    QualityManager::ChangeQuality(c.lvl, false);
    QualityManager::updateQuality().Remove(h);
    EXPECT_EQ(Stored("QualityLevel"), c.level);
    EXPECT_EQ(Stored("FarClipPlane"), c.farClip);
    EXPECT_EQ(engine::Shader::globalMaximumLOD(), c.shaderLod);
    // An assertion rather than an expectation, since the next line indexes the vector and must not
    // run when it is empty.
    ASSERT_EQ(camera.multi.size(), 1u);
    EXPECT_EQ(camera.multi[0], c.multi);
    EXPECT_EQ(engine::Screen::width(), c.width);
    EXPECT_EQ(engine::Screen::height(), c.height);
    EXPECT_EQ(Stored("MaxCountVehicles"), c.vehicles);
    EXPECT_EQ(Stored("MaxCountPedestrians"), c.pedestrians);
    EXPECT_EQ(traffic.vehicles, c.vehicles);
    EXPECT_EQ(traffic.pedestrians, c.pedestrians);
    EXPECT_EQ(QualityManager::QualityLvl(), c.lvl);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2) << "not applied without setNow";
    EXPECT_TRUE(camera.farClips.empty());
    EXPECT_EQ(updates, 1);
  }
}

TEST_F(QualityTest, OutOfRangeInputs) {
  // The engine-level form treats any level outside 7..9 as Low.
  for (int level : {5, 10, -1, 0}) {
    // Level 8 is put back for each value, so the 6 read afterwards comes from this call and not
    // from the previous pass.
    BaseProfile::StoreValue<int32_t>(8, "QualityLevel");
    QualityManager::ChangeQuality(level, false);
    EXPECT_EQ(Stored("QualityLevel"), 6) << level;
    EXPECT_EQ(Stored("FarClipPlane"), 180) << level;
  }
  // The preset form with a value outside 0..3 does nothing.
  BaseProfile::StoreValue<int32_t>(8, "QualityLevel");
  // Level 8 and distance 450 are the High pair. With setNow passed as true below, the refused
  // calls would show in the store if they got as far as writing a preset.
  BaseProfile::StoreValue<int32_t>(450, "FarClipPlane");
  QualityManager::ChangeQuality(static_cast<QualityLvls>(7), true);
  QualityManager::ChangeQuality(static_cast<QualityLvls>(-1), true);
  EXPECT_EQ(Stored("QualityLevel"), 8);
  EXPECT_EQ(Stored("FarClipPlane"), 450);
  // Stored levels 6 and 10 both read as Low.
  for (int level : {6, 10}) {
    // Levels 6 to 9 stand for presets 0 to 3. Level 10 lies one past Ultra and falls back to Low
    // instead of giving a preset that does not exist.
    BaseProfile::StoreValue<int32_t>(level, "QualityLevel");
    EXPECT_EQ(QualityManager::QualityLvl(), QualityLvls::Low) << level;
  }
}

TEST_F(QualityTest, CountsAreStoredClampedButTheRunningTrafficGetsTheValueAsPassed) {
  struct Case {
    int value, stored;
  };
  // The stored limit stays within 3 to 10, both ends included: 12 is stored as 10 and 1 as 3,
  // while the fake receives 12 and 1.
  for (Case c : {Case{12, 10}, Case{1, 3}, Case{3, 3}, Case{10, 10}, Case{6, 6}}) {
    QualityManager::SetCountVehicles(c.value);
    QualityManager::SetCountPedestrians(c.value);
    EXPECT_EQ(Stored("MaxCountVehicles"), c.stored);
    EXPECT_EQ(Stored("MaxCountPedestrians"), c.stored);
    EXPECT_EQ(traffic.vehicles, c.value);
    EXPECT_EQ(traffic.pedestrians, c.value);
  }
  // Five values through two setters make ten calls, so the slider is refreshed once a call, also
  // where clamping changed the value.
  EXPECT_EQ(traffic.sliderRefreshes, 10);
  // No traffic manager (the menu): only the stored limit changes, nothing escapes.
  traffic.present = false;
  EXPECT_NO_THROW(QualityManager::SetCountVehicles(8));
  EXPECT_EQ(Stored("MaxCountVehicles"), 8);
  // 6 is left over from the last row above, because the absent fake ignores the new limit.
  EXPECT_EQ(traffic.vehicles, 6);
}

// Without a traffic manager only the stored limits change, silently; a traffic that fails to
// take a limit keeps its own, and the failure is logged.
TEST_F(QualityTest, ATrafficThatRefusesALimitIsLoggedAndTheStoredLimitStands) {
  struct Case {
    bool present, failing;
    int errors;
  };
  // Both rows leave the fake's counts at their initial -1: absent, it skips the assignment;
  // failing, it throws before reaching it. The second row expects two errors, one from each
  // setter.
  for (Case c : {Case{false, false, 0}, Case{true, true, 2}}) {
    traffic.present = c.present;
    traffic.failing = c.failing;
    log.Clear();
    EXPECT_NO_THROW(QualityManager::SetCountVehicles(8));
    EXPECT_NO_THROW(QualityManager::SetCountPedestrians(4));
    EXPECT_EQ(Stored("MaxCountVehicles"), 8);
    EXPECT_EQ(Stored("MaxCountPedestrians"), 4);
    EXPECT_EQ(traffic.vehicles, -1);
    EXPECT_EQ(traffic.pedestrians, -1);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "limit refused"), c.errors) << c.present;
    // Counts every error line, not just the refusals, so an additional error under another text
    // would fail here.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), static_cast<size_t>(c.errors)) << c.present;
  }
}

// High applied now: stored at once, the engine level and the camera's far plane 2 s later, the
// panel hidden 1 s after that.
TEST_F(QualityTest, ApplyingNowWaitsOnThePanel) {
  // The controller sits on an object of its own, which stays active while the panel it shows and
  // hides is switched off.
  GameObject* holder = GameObject::Create("Waiting");
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  auto* waiting = holder->AddComponent<WaitingPanelController>();
  waiting->PanelWaiting = engine::Handle<GameObject>(panel);
  engine::QualitySettings::SetQualityLevel(2);
  Frames(1);
  QualityManager::ChangeQuality(QualityLvls::High, true);
  EXPECT_EQ(Stored("QualityLevel"), 8);
  EXPECT_EQ(Stored("FarClipPlane"), 450);
  // The timer is a frame number, ten past the current frame, and not a time in seconds.
  EXPECT_EQ(waiting->timer, engine::Time::frameCount() + 10);
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
  // The checks stand a few frames to either side of the 2 s and 3 s marks, because a sum of 0.02 s
  // steps can reach a mark a frame early or late.
  Frames(93);  // 1.9 s in
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  Frames(6);  // 2.02 s
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 8);
  ASSERT_EQ(camera.farClips.size(), 1u);
  EXPECT_FLOAT_EQ(camera.farClips[0], 450);
  Frames(45);  // 2.92 s
  EXPECT_TRUE(panel->activeSelf());
  Frames(6);  // 3.04 s
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(QualityTest, ASecondWaitRestartsAndDropsTheFirstCallback) {
  GameObject* panel = GameObject::Create("Panel");
  auto* waiting = GameObject::Create("Waiting")->AddComponent<WaitingPanelController>();
  waiting->PanelWaiting = engine::Handle<GameObject>(panel);
  std::vector<int> ran;
  waiting->StartWaiting([&] { ran.push_back(1); });
  Frames(50);  // 1 s
  waiting->StartWaiting([&] { ran.push_back(2); });
  Frames(75);  // 2.5 s since the first request
  // The first callback was due at 2 s and has been dropped; the second, requested at 1 s, is due
  // at 3 s. The 30 further frames reach 3.1 s and run it alone.
  EXPECT_TRUE(ran.empty());
  Frames(30);
  EXPECT_EQ(ran, std::vector<int>{2});
  // Real time: a paused game does not hold the panel.
  engine::Time::set_timeScale(0);
  // 110 frames are 2.2 s of real time. On scaled time, with the scale at 0, the third callback
  // would stay pending.
  waiting->StartWaiting([&] { ran.push_back(3); });
  Frames(110);
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

TEST_F(QualityTest, WithoutAWaitingPanelTheLevelIsAppliedAtOnce) {
  engine::QualitySettings::SetQualityLevel(2);
  // No WaitingPanelController exists in this world, so level and far plane are both changed when
  // the call returns, without a frame being run.
  QualityManager::ChangeQuality(QualityLvls::Ultra, true);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 9);
  ASSERT_EQ(camera.farClips.size(), 1u);
  EXPECT_FLOAT_EQ(camera.farClips[0], 650);
}

TEST_F(QualityTest, WithoutACameraManagerTheMultiSliceAndManagedClipAreSkipped) {
  camera.present = false;
  GameObject* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  // The engine camera starts with a far plane of 1000, which differs from High's 450 and so tells
  // a skipped clip from an applied one.
  auto* cam = go->AddComponent<engine::Camera>();
  QualityManager::ChangeQuality(QualityLvls::High, true);
  EXPECT_TRUE(camera.multi.empty());
  EXPECT_FLOAT_EQ(cam->farClipPlane, 1000) << "the delayed clip needs a camera manager";
  auto* manager = GameObject::Create("Quality")->AddComponent<QualityManager>();
  // The direct call reaches the main camera even without a camera manager. The fraction is cut off
  // for camera and store alike: 333.7 becomes 333, not 334.
  manager->ChangeCameraCliping(333.7f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 333);
  EXPECT_EQ(Stored("FarClipPlane"), 333);
}

TEST_F(QualityTest, CustomSettingsFlagOnlyEverTurnsOn) {
  EXPECT_FALSE(QualityManager::CustomQualitySettings());
  QualityManager::SetCustomQualitySettings(false);
  // Turning off a flag that is not set writes no key, so the profile stays as it was.
  EXPECT_FALSE(engine::Prefs::HasKey(BaseProfile::Key("CustomSettings")));
  QualityManager::SetCustomQualitySettings(true);
  QualityManager::SetCustomQualitySettings(false);
  EXPECT_TRUE(QualityManager::CustomQualitySettings());
  EXPECT_TRUE(BaseProfile::ResolveValue<bool>("CustomSettings", false));
  // A new run reads it back when the manager wakes.
  QualityManager::ResetRunState();
  GameObject::Create("Quality")->AddComponent<QualityManager>();
  EXPECT_TRUE(QualityManager::CustomQualitySettings());
}

// The manager's start re-applies the stored settings through the panel and hands the stored
// sensitivity to the camera; the resolution saved in its first wake is the one the run keeps.
TEST_F(QualityTest, StartAppliesTheStoredSettings) {
  // Comes before a manager is added, since adding one registers it as the instance.
  EXPECT_THROW(QualityManager::Instance(), std::runtime_error);
  BaseProfile::StoreValue<int32_t>(7, "QualityLevel");
  // 300 differs from Mid's own 250, so finding it after the start shows that a distance set apart
  // from the preset survives.
  BaseProfile::StoreValue<int32_t>(300, "FarClipPlane");
  BaseProfile::StoreValue<float>(1.75f, "cameraSensitivity");
  auto* manager = GameObject::Create("Quality")->AddComponent<QualityManager>();
  EXPECT_EQ(&QualityManager::Instance(), manager);
  Frames(1);
  EXPECT_FLOAT_EQ(camera.sensitivity, 1.75f);
  EXPECT_EQ(Stored("FarClipPlane"), 300);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 7);  // no panel: at once
  EXPECT_EQ(QualityManager::DefaultResolution().width, 1920);
  QualityManager::ChangeQuality(QualityLvls::Low, false);
  EXPECT_EQ(engine::Screen::width(), 1440);
  // A later wake in the same run does not take the reduced size as the default.
  GameObject::Create("Quality2")->AddComponent<QualityManager>();
  // Mid brings back the default resolution. Had the second manager recorded the 1440 it woke up
  // to, the width would stay at 1440.
  QualityManager::ChangeQuality(QualityLvls::Mid, false);
  EXPECT_EQ(engine::Screen::width(), 1920);
}

TEST_F(QualityTest, ButtonMarksItsPresetAndCountsAsAChoiceByHand) {
  GameObject* marker = GameObject::Create("On");
  auto* button = GameObject::Create("UltraButton")->AddComponent<QualityButton>();
  button->QualityLvl = QualityLvls::Ultra;
  button->OnStateObject = engine::Handle<GameObject>(marker);
  QualityManager::ChangeQuality(QualityLvls::Mid, false);
  EXPECT_FALSE(marker->activeSelf());
  // A click stores the level and moves the marker as a preset call does, and also sets the custom
  // flag.
  button->OnClick();
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(Stored("QualityLevel"), 9);
  EXPECT_TRUE(QualityManager::CustomQualitySettings());
  // The preset change that follows raises the update event again; a handler left behind by the
  // button would then run on a destroyed object.
  engine::Object::DestroyImmediate(button->gameObject());
  EXPECT_NO_THROW(QualityManager::ChangeQuality(QualityLvls::Low, false));
}

TEST_F(QualityTest, SliderStartsAtTheStoredDistanceWithoutCountingAsAChoiceByHand) {
  BaseProfile::StoreValue<int32_t>(400, "FarClipPlane");
  GameObject* go = GameObject::Create("Distance");
  // The object stays inactive while its components are added and firstRefresh is set, so the
  // slider wakes fully configured at SetActive(true).
  go->SetActive(false);
  go->AddComponent<engine::Slider>();
  auto* s = go->AddComponent<QualitySlider>();
  s->firstRefresh = true;
  go->SetActive(true);
  engine::Slider* slider = go->GetComponent<engine::Slider>();
  // The range runs from Low's distance to Ultra's, 180 to 650.
  EXPECT_FLOAT_EQ(slider->minValue(), 180);
  EXPECT_FLOAT_EQ(slider->maxValue(), 650);
  EXPECT_FLOAT_EQ(slider->value(), 400);
  EXPECT_FALSE(QualityManager::CustomQualitySettings());
  // A move after setup counts as a choice by hand, and the distance is stored without its
  // fraction: 512.6 becomes 512.
  slider->set_value(512.6f);
  EXPECT_EQ(Stored("FarClipPlane"), 512);
  EXPECT_TRUE(QualityManager::CustomQualitySettings());
  // A preset change moves the slider.
  QualityManager::ChangeQuality(QualityLvls::Mid, false);
  EXPECT_FLOAT_EQ(slider->value(), 250);
}
