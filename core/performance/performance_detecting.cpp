/*
 * Drives the benchmark from Start to the choice of a quality level. Init checks memory and starts
 * the first group. The tests report back through EndTest, which records the score and calls
 * StartTestGrop again when the group is finished or the average is too low. Conclude turns the
 * final average into a level, then either leaves for the menu or shows the result panel, whose
 * buttons call PlayAnyway and PlayBonusGame. FixedUpdate drives the progress display and has no
 * say in when tests end.
 */
#include "core/performance/performance_detecting.h"

#include <cmath>
#include <limits>

#include "core/profile/base_profile.h"
#include "core/quality/quality_manager.h"
#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/platform/device_info.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

namespace {
constexpr int kActionTypeP = 3;

core::IServiceReports& Reports() { return core::Seam<core::IServiceReports>::Get(); }

void ShowBanner() {
  core::Seam<core::IBannerAds>::Get().showBanner();
}
void SetFirstLoading() {
  core::Seam<core::IAdsHub>::Get().SetShowedFirstLoading();
}
}  // namespace

// Hides the banner for the benchmark; Conclude and PlayAnyway show it again on the way to the
// menu.
void PerformanceDetecting::Awake() {
  core::Seam<core::IBannerAds>::Get().HideBanner();
}

void PerformanceDetecting::OnDestroy() {
  // A test destroyed earlier took its event with it, so only tests still alive are unsubscribed.
  for (auto& [test, handler] : subscriptions_)
    if (PerformanceTest* t = test.get()) t->EndTestingEvent.Remove(handler);
  subscriptions_.clear();
}

float PerformanceDetecting::CalcResult() const {
  float sum = 0.0f;
  for (const auto& [test, result] : testResults_) sum += result;
  return testResults_.empty() ? std::numeric_limits<float>::quiet_NaN() : sum / static_cast<float>(testResults_.size());
}

void PerformanceDetecting::Init() {
  startTesting = true;
  const int ram = engine::DeviceInfo::SystemMemorySize();
  if (engine::Text* t = Test.get()) t->set_text(std::to_string(ram));
  engine::Log::Info("Ram" + std::to_string(ram));
  // Too little memory skips the tests. A score of 0 exceeds none of the default thresholds, so
  // Conclude shows the result panel.
  if (MinRam > ram) {
    Conclude(0.0f);
    return;
  }
  index = 0;
  StartTestGrop();
  // The first group may conclude the run at once, for example when there are no groups. Going on
  // would overwrite the zero that Conclude left in detectingTime.
  if (testEnd) return;
  float budget = 0.0f;
  for (const TestGroup& g : TestGroups) {
    // Tests of a group run side by side, so a group lasts as long as its longest test: a group of
    // 3 s and 5 s followed by one of 4 s makes a budget of 9 s.
    float longest = 0.0f;
    for (const auto& t : g.PerformanceTests)
      if (const PerformanceTest* test = t.get()) longest = std::max(longest, test->DetectingTime);
    budget += longest;
  }
  detectingTime = budget;
  if (engine::Slider* bar = ProgressBar.get()) bar->set_maxValue(budget);
}

void PerformanceDetecting::StartTestGrop() {
  const float average = CalcResult();
  // An empty average (NaN) does not count as below.
  const bool below = average < ResultToMidQuality;
  // A low average stops the run before the next group: with the default threshold of 50, scores of
  // 60 and 30 average 45 and lead straight to Conclude.
  if (index >= 0 && index < static_cast<int>(TestGroups.size()) && !below) {
    engine::Handle<PerformanceDetecting> self(this);
    for (const auto& t : TestGroups[static_cast<size_t>(index)].PerformanceTests) {
      PerformanceTest* test = t.get();
      if (!test) continue;
      // Subscribed before Init, so that even a test ending inside Init is heard. The handle makes
      // the callback harmless once the conductor is destroyed, and the handler is kept so that
      // OnDestroy can remove it.
      auto handler = test->EndTestingEvent.Add([self](float result, PerformanceTest* which) {
        if (self) self->EndTest(result, which);
      });
      subscriptions_.emplace_back(t, handler);
      test->Init();
    }
    return;
  }
  Conclude(average);
}

void PerformanceDetecting::EndTest(float result, PerformanceTest* test) {
  // After an early conclusion other tests of the group may still be running; their late results
  // are ignored here.
  if (testEnd) return;
  // A test marked IsNotReturnResults still has to end before its group is finished, but its score
  // stays out of the average.
  if (!test->IsNotReturnResults) testResults_[test] = result;
  bool allEnded = true;
  // CallEndTestingEvent sets IsEnd before it invokes the subscribers, so the reporting test
  // already counts as ended here.
  if (index >= 0 && index < static_cast<int>(TestGroups.size()))
    for (const auto& t : TestGroups[static_cast<size_t>(index)].PerformanceTests)
      if (const PerformanceTest* other = t.get(); other && !other->IsEnd) allEnded = false;
  // A low average doesn't wait for the rest of the group: StartTestGrop sees the same average and
  // concludes. While no result is recorded the average is NaN, the comparison is false, and only
  // the end of all tests moves on.
  if (allEnded || CalcResult() < ResultToMidQuality) {
    ++index;
    StartTestGrop();
  }
}

void PerformanceDetecting::FixedUpdate() {
  if (!startTesting) return;
  detectingTime -= engine::Time::fixedDeltaTime();
  engine::Slider* bar = ProgressBar.get();
  engine::Text* text = ProgressText.get();
  // Conclude sets detectingTime to 0, so a run that ends early jumps to 100% on the next physics
  // step.
  if (detectingTime <= 0.0f) {
    if (text) text->set_text("100%");
    if (bar) {
      bar->set_value(bar->maxValue());
      bar->gameObject()->SetActive(false);
    }
    return;
  }
  const float max = bar ? bar->maxValue() : 0.0f;
  // The bar's maximum holds the whole budget: with 9 s in all and 6.75 s left the fraction is
  // 0.25, shown as 25%. A missing bar or a zero budget gives 0 and avoids the division.
  const float fraction = max > 0.0f ? 1.0f - detectingTime / max : 0.0f;
  if (bar) bar->set_value(max * fraction);
  if (text) text->set_text(std::to_string(static_cast<int>(fraction * 100.0f)) + "%");
}

void PerformanceDetecting::Conclude(float res) {
  engine::Log::Info("Test result: " + std::to_string(res));
  testEnd = true;
  detectingTime = 0.0f;
  struct Choice {
    float above;
    int level;
    const char* counter;
    int value;
    const char* preset;
  };
  // Must stay ordered from the highest threshold down, since the first one exceeded wins. With the
  // defaults, 82 fails ultra and takes high, level 8.
  const Choice choices[] = {{ResultToUltraQuality, 9, "QUltra", 4, "ultra"},
                            {ResultToHighQuality, 8, "QHigh", 3, "high"},
                            {ResultToMidQuality, 7, "QMid", 2, "mid"},
                            {ResultToLowQuality, 6, "QLow", 1, "low"}};
  for (const Choice& c : choices) {
    // The comparison is strict, so exactly 70 gives mid, not high. Written as a negation, it also
    // skips every row for NaN, which then ends at the result panel.
    if (!(res > c.above)) continue;
    QualityManager::ChangeQuality(c.level, false);
    Reports().SendEvent(kActionTypeP, c.counter, c.value);
    Reports().SendParameterizedEvent("perfomance_detected", "quality_preset", c.preset);
    // PerformanceDetectingManager reads this mark when it starts; without it, it would replace the
    // level chosen here with its own.
    BaseProfile::StoreValue<bool>(true, "PerformanceDetected");
    SetFirstLoading();
    if (engine::GameObject* panel = ResultPanel.get()) panel->SetActive(false);
    if (LoadSceneController* loader = MainMenuLoader.get()) loader->Load();
    ShowBanner();
    return;
  }
  // The mark is not stored on this path: that waits for the player to choose PlayAnyway.
  if (engine::GameObject* panel = ResultPanel.get()) panel->SetActive(true);
  QualityManager::ChangeQuality(6, false);
  Reports().SendEvent(kActionTypeP, "QToSlow", 0);
  Reports().SendParameterizedEvent("perfomance_detected", "quality_preset", "to_slow");
}

void PerformanceDetecting::PlayAnyway() {
  if (engine::GameObject* panel = ResultPanel.get()) panel->SetActive(false);
  BaseProfile::StoreValue<bool>(true, "PerformanceDetected");
  SetFirstLoading();
  Reports().ShowFullscreenAd();
  if (LoadSceneController* loader = MainMenuLoader.get()) loader->Load();
  ShowBanner();
}

// Unlike PlayAnyway, stores no mark and shows no banner, so the benchmark is not recorded as done.
void PerformanceDetecting::PlayBonusGame() {
  if (engine::GameObject* panel = ResultPanel.get()) panel->SetActive(false);
  Reports().ShowFullscreenAd();
  if (LoadSceneController* loader = BonusGameLoader.get()) loader->Load();
}

void PerformanceDetecting::Bind() {
  engine::RegisterType<TestGroup>("PerformanceDetecting+TestGroup")
      .Field("Name", &TestGroup::Name)
      .Field("PerformanceTests", &TestGroup::PerformanceTests);
  engine::RegisterType<PerformanceDetecting>("PerformanceDetecting")
      .Field("ResultToUltraQuality", &PerformanceDetecting::ResultToUltraQuality)
      .Field("ResultToHighQuality", &PerformanceDetecting::ResultToHighQuality)
      .Field("ResultToMidQuality", &PerformanceDetecting::ResultToMidQuality)
      .Field("ResultToLowQuality", &PerformanceDetecting::ResultToLowQuality)
      .Field("MinRam", &PerformanceDetecting::MinRam)
      .Field("TestGroups", &PerformanceDetecting::TestGroups)
      .Field("ResultPanel", &PerformanceDetecting::ResultPanel)
      .Field("MainMenuLoader", &PerformanceDetecting::MainMenuLoader)
      .Field("BonusGameLoader", &PerformanceDetecting::BonusGameLoader)
      .Field("ProgressBar", &PerformanceDetecting::ProgressBar)
      .Field("ProgressText", &PerformanceDetecting::ProgressText)
      .Field("Test", &PerformanceDetecting::Test)
      .Field("IsDebug", &PerformanceDetecting::IsDebug)
      .Method("PlayAnyway", &PerformanceDetecting::PlayAnyway)
      .Method("PlayBonusGame", &PerformanceDetecting::PlayBonusGame);
}
