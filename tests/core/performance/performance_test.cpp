/*
 * Tests the device benchmark: the controller that runs groups of tests and turns their average
 * into a quality preset, the menu's first choice of quality, and the frame rate, creation and CPU
 * tests themselves. For the controller, FixedTest replaces real measuring, so a test hands in its
 * scores through Report. The controller starts on the first frame, so Bench is followed by a step
 * before anything is reported. Its outcome is read from the stored profile, the reported events
 * and the result panel. The real tests are started by hand with Init, and their score arrives
 * through EndTestingEvent.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "core/performance/cpu_test.h"
#include "core/performance/fps_test.h"
#include "core/performance/instantiate_test.h"
#include "core/performance/performance_detecting.h"
#include "core/performance/performance_detecting_manager.h"
#include "engine/platform/device_info.h"
#include "engine/scene/time.h"
#include "tests/core/quality/quality_fixture.h"

using engine::GameObject;

namespace {
// Both kinds of event go into one list as text, so the tests can check their order as well as
// their content.
struct FakeReports : core::IServiceReports {
  std::vector<std::string> events;
  int fullscreenAds = 0;
  void SendEvent(int type, const std::string& name, int value) override {
    events.push_back(std::to_string(type) + " " + name + " " + std::to_string(value));
  }
  void SendParameterizedEvent(const std::string& e, const std::string& p, const std::string& v) override {
    events.push_back(e + " " + p + "=" + v);
  }
  void ShowFullscreenAd() override { ++fullscreenAds; }
  void SendAnalyticsEvent(int, const std::string&) override {}
  bool IsAirportReadyToDownload() override { return false; }
  std::string AirportBundleChecksum() override { return {}; }
};

// A test whose result the test hands in.
class FixedTest : public PerformanceTest {
 public:
  int inits = 0;
  void Init() override { ++inits; }
  // Sets Result before raising the event, so a listener finds the same score in the test as in its
  // argument.
  void Report(float r) {
    Result = r;
    CallEndTestingEvent(r, this);
  }
};

class PerformanceTestFixture : public QualityTest {
 protected:
  void SetUp() override {
    QualityTest::SetUp();
    core::Seam<core::IServiceReports>::Connect(&reports);
    // Enough memory to pass the controller's check, so a test that wants the refusal must lower it
    // itself.
    engine::DeviceInfo::SetSystemMemorySize(4096);
  }
  void TearDown() override {
    engine::DeviceInfo::ResetOverrides();
    core::Seam<core::IServiceReports>::Connect(nullptr);
    QualityTest::TearDown();
  }
  // A benchmark with groups of fixed tests (sizes given), a result panel and a menu loader.
  PerformanceDetecting* Bench(std::vector<int> groups, std::vector<std::vector<FixedTest*>>& tests) {
    // The object is inactive until its groups and panel are set. The tests are appended to the
    // caller's list by group and then position, so it must be empty for tests[0] to be the first
    // group.
    GameObject* go = GameObject::Create("Detecting");
    go->SetActive(false);
    auto* bench = go->AddComponent<PerformanceDetecting>();
    panel = GameObject::Create("Result");
    panel->SetActive(false);
    bench->ResultPanel = engine::Handle<GameObject>(panel);
    for (size_t g = 0; g < groups.size(); ++g) {
      PerformanceDetecting::TestGroup group;
      group.Name = "G";
      group.Name += std::to_string(g);
      tests.emplace_back();
      for (int i = 0; i < groups[g]; ++i) {
        auto* t = GameObject::Create("T")->AddComponent<FixedTest>();
        // Makes the times differ: sizes {2, 1} give 1 s and 2 s in the first group and 2 s in the
        // second.
        t->DetectingTime = static_cast<float>(g + i + 1);
        tests.back().push_back(t);
        group.PerformanceTests.emplace_back(t);
      }
      bench->TestGroups.push_back(group);
    }
    go->SetActive(true);
    return bench;
  }
  bool Detected() { return BaseProfile::ResolveValue<bool>("PerformanceDetected", false); }
  FakeReports reports;
  GameObject* panel = nullptr;
};
}  // namespace

TEST_F(PerformanceTestFixture, TooLittleMemoryConcludesAtOnceWithTheResultPanel) {
  engine::DeviceInfo::SetSystemMemorySize(512);
  std::vector<std::vector<FixedTest*>> tests;
  PerformanceDetecting* bench = Bench({2}, tests);
  Frames(1);
  EXPECT_TRUE(bench->testEnd);
  EXPECT_EQ(tests[0][0]->inits, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(reports.events, (std::vector<std::string>{"3 QToSlow 0", "perfomance_detected quality_preset=to_slow"}));
  // The lowest preset stores the same level as the low one. What sets it apart is the reported
  // name, the panel and the detected flag, which stays off so that the benchmark can run again.
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("QualityLevel", -1), 6);
  EXPECT_FALSE(Detected());
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "Ram512"), 1);
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "Test result: 0"), 1);
}

// The average maps to a preset by the first threshold it exceeds (strictly).
TEST_F(PerformanceTestFixture, ScoresMapToPresets) {
  struct Case {
    float score;
    int level;
    std::string counter, preset;
  };
  // The boundary scores fall to the lower preset: 70 gives mid, 50 gives low and 20 gives to_slow.
  // The last two share level 6, so the counter, the flag and the panel tell them apart.
  const Case cases[] = {{96, 9, "QUltra 4", "ultra"}, {95, 8, "QHigh 3", "high"}, {70.5f, 8, "QHigh 3", "high"},
                        {70, 7, "QMid 2", "mid"},     {50, 6, "QLow 1", "low"},   {20.5f, 6, "QLow 1", "low"},
                        {20, 6, "QToSlow 0", "to_slow"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    engine::World::Reset();
    // The detected flag and the level are stored in the preferences, which a new world does not
    // clear, so they would carry over into the next case.
    engine::Prefs::DeleteAll();
    reports.events.clear();
    std::vector<std::vector<FixedTest*>> tests;
    PerformanceDetecting* bench = Bench({1}, tests);
    Frames(1);
    ASSERT_EQ(tests[0][0]->inits, 1);
    tests[0][0]->Report(c.score);
    EXPECT_TRUE(bench->testEnd);
    ASSERT_EQ(reports.events.size(), 2u);
    EXPECT_EQ(reports.events[0], "3 " + c.counter);
    EXPECT_EQ(reports.events[1], "perfomance_detected quality_preset=" + c.preset);
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("QualityLevel", -1), c.level);
    EXPECT_EQ(Detected(), c.preset != "to_slow");
    EXPECT_EQ(panel->activeSelf(), c.preset == "to_slow");
  }
}

TEST_F(PerformanceTestFixture, AFirstGroupBelowMidEndsTheBenchmark) {
  std::vector<std::vector<FixedTest*>> tests;
  PerformanceDetecting* bench = Bench({2, 1}, tests);
  Frames(1);
  tests[0][0]->Report(60);
  EXPECT_FALSE(bench->testEnd) << "waits for the group's other test";
  // The first result, 60, is above the mark of 50, so the group went on. Now the average is (60 +
  // 20) / 2 = 40, which is low, and the second group is not started.
  tests[0][1]->Report(20);
  EXPECT_TRUE(bench->testEnd);
  EXPECT_EQ(tests[1][0]->inits, 0);
  EXPECT_EQ(reports.events[0], "3 QLow 1");
  // A test ending early below the mark moves on without waiting for the rest of its group.
  engine::World::Reset();
  reports.events.clear();
  // The reset destroyed these tests, so the old pointers must go. It also makes tests[0] mean the
  // new first group.
  tests.clear();
  bench = Bench({2, 1}, tests);
  Frames(1);
  tests[0][0]->Report(30);
  EXPECT_TRUE(bench->testEnd);
  EXPECT_EQ(tests[1][0]->inits, 0);
  EXPECT_EQ(reports.events[0], "3 QLow 1");
  tests[0][1]->Report(100);  // ignored once concluded
  EXPECT_EQ(reports.events.size(), 2u);
}

TEST_F(PerformanceTestFixture, GroupsRunInTurnAndALaterResultOfATestReplacesItsEarlierOne) {
  std::vector<std::vector<FixedTest*>> tests;
  PerformanceDetecting* bench = Bench({2, 1}, tests);
  // The same test listed in the second group too.
  bench->TestGroups[1].PerformanceTests.emplace_back(tests[0][0]);
  // Its result stays out of the average, where a 0 would turn 80 into 40. It must still report,
  // because the group waits for it.
  tests[0][1]->IsNotReturnResults = true;
  Frames(1);
  // The first group has tests of 1 s and 2 s, the second of 2 s and the shared 1 s, which adds
  // nothing to the maximum.
  EXPECT_NEAR(bench->detectingTime, 2 + 2 - 0.02f, 1e-4);  // the longest of each group, one step gone
  tests[0][0]->Report(80);
  tests[0][1]->Report(0);  // not counted
  EXPECT_EQ(tests[1][0]->inits, 1);
  // Being listed in both groups, the shared test is started again with the second one.
  EXPECT_EQ(tests[0][0]->inits, 2);
  EXPECT_FLOAT_EQ(bench->CalcResult(), 80);
  tests[0][0]->Report(100);
  EXPECT_FALSE(bench->testEnd);
  // The new score replaces the 80 of the same test. Kept side by side, the two would average to
  // 90.
  EXPECT_FLOAT_EQ(bench->CalcResult(), 100);
  tests[1][0]->Report(90);
  EXPECT_EQ(bench->testResults().size(), 2u);
  EXPECT_TRUE(bench->testEnd);
  EXPECT_EQ(reports.events[0], "3 QHigh 3");  // (100 + 90) / 2 = 95 is not above 95
}

TEST_F(PerformanceTestFixture, WithoutGroupsTheEmptyAverageShowsTheResultPanel) {
  std::vector<std::vector<FixedTest*>> tests;
  PerformanceDetecting* bench = Bench({}, tests);
  Frames(1);
  // No results means 0 divided by 0. Comparisons with NaN are false, so it passes no threshold and
  // ends up at the lowest preset.
  EXPECT_TRUE(std::isnan(bench->CalcResult()));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(reports.events[0], "3 QToSlow 0");
}

TEST_F(PerformanceTestFixture, ProgressCountsDownTheBudget) {
  std::vector<std::vector<FixedTest*>> tests;
  PerformanceDetecting* bench = Bench({1}, tests);
  auto* bar = GameObject::Create("Bar")->AddComponent<engine::Slider>();
  auto* text = GameObject::Create("Text")->AddComponent<engine::Text>();
  bench->ProgressBar = engine::Handle<engine::Slider>(bar);
  bench->ProgressText = engine::Handle<engine::Text>(text);
  Frames(25);  // 25 steps: 0.5 of 1 s
  EXPECT_FLOAT_EQ(bar->maxValue(), 1);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
  // Half the budget may come out just below 0.5 after 25 float steps, so both texts are accepted.
  EXPECT_TRUE(text->text() == "50%" || text->text() == "49%") << text->text();
  // 55 frames make 1.1 s, past the budget of 1 s, after which the text stays at 100% and the bar
  // is hidden.
  Frames(30);
  EXPECT_EQ(text->text(), "100%");
  EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(PerformanceTestFixture, TheResultPanelButtons) {
  std::vector<std::vector<FixedTest*>> tests;
  PerformanceDetecting* bench = Bench({1}, tests);
  Frames(1);
  // A score of 10 is below the lowest threshold, which is what brings up the panel these buttons
  // belong to.
  tests[0][0]->Report(10);
  ASSERT_TRUE(panel->activeSelf());
  bench->PlayBonusGame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(Detected()) << "the benchmark runs again next time";
  EXPECT_EQ(reports.fullscreenAds, 1);
  bench->PlayAnyway();
  // Playing anyway accepts the result for good by setting the flag, unlike the bonus game, and
  // both show an advert.
  EXPECT_TRUE(Detected());
  EXPECT_EQ(reports.fullscreenAds, 2);
}

TEST_F(PerformanceTestFixture, TheMenuSelectsHighOnlyOnTheFirstRun) {
  GameObject* go = GameObject::Create("Quality");
  go->AddComponent<PerformanceDetectingManager>();
  Frames(1);
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("QualityLevel", -1), 8);
  EXPECT_TRUE(Detected());
  // Stands for a choice made by the player. The flag is set by now, so the second manager must
  // leave the level at 7 and not put it back to 8.
  QualityManager::ChangeQuality(QualityLvls::Mid, false);
  GameObject::Create("Again")->AddComponent<PerformanceDetectingManager>();
  Frames(1);
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("QualityLevel", -1), 7);
}

TEST_F(PerformanceTestFixture, FrameRateTestScoresFramesPerSecondAgainstMaxFps) {
  auto* fps = GameObject::Create("Fps")->AddComponent<FpsTest>();
  fps->DetectingTime = 4;
  float result = -1;
  fps->EndTestingEvent.Add([&](float r, PerformanceTest*) { result = r; });
  Frames(1);
  EXPECT_EQ(engine::Screen::targetFrameRate(), 60);
  fps->Init();
  // Puts the end halfway between two frames: 200 frames make about 3.99 s and 201 make about 4.01
  // s, so rounding cannot shift the frame on which the test ends.
  const float dt = 4.0f / 200.5f;
  Frames(200, dt);
  EXPECT_FALSE(fps->IsEnd);
  Frames(1, dt);
  ASSERT_TRUE(fps->IsEnd);
  // 200 frames in 4 s are 50 a second, scored against a mark of 58. The frame that ends the test
  // is counted by frames() but does not raise the score.
  EXPECT_NEAR(result, 200.0f / 4.0f * 100.0f / 58.0f, 0.01f);  // 86.2
  Frames(10, dt);
  EXPECT_EQ(fps->frames(), 201) << "counted only while armed";
}

TEST_F(PerformanceTestFixture, CreationTestKeepsTheNewestAndChargesFailures) {
  GameObject* sample = GameObject::Create("Sample");
  GameObject* place = GameObject::Create("Place");
  place->transform()->set_position({1, 2, 3});
  auto* test = GameObject::Create("Instantiate")->AddComponent<InstantiateTest>();
  test->InstantiateObjects.emplace_back(sample);
  test->InstantiatePoints.emplace_back(place->transform());
  test->DetectingTime = 1;
  test->InstantiateObjectsCount = 10;
  test->MaxObjectOnScene = 4;
  // The score is charged downwards for failures, so the test has to give it a starting value.
  test->Result = 100;
  Frames(20);
  EXPECT_EQ(test->created(), 0) << "nothing before Init";
  test->Init();
  Frames(5);  // the interval (0.1 s) has passed
  EXPECT_EQ(test->created(), 1);
  Frames(20);
  EXPECT_TRUE(test->IsEnd);
  EXPECT_EQ(test->created(), 10);
  // Ten were created with room for four, so the oldest were removed. Objects are named by their
  // number, which leaves 7 to 10 and makes 6 the newest one gone.
  EXPECT_EQ(test->alive(), 4u);
  EXPECT_FLOAT_EQ(test->Result, 100);
  GameObject* newest = GameObject::Find("10");
  ASSERT_NE(newest, nullptr);
  // The height comes from the place at {1, 2, 3}, which shows that the copy was put there and not
  // at the origin.
  EXPECT_FLOAT_EQ(newest->transform()->position().y, 2);
  EXPECT_EQ(GameObject::Find("6"), nullptr);
  // A short interval creates several per step; without templates every creation fails.
  auto* failing = GameObject::Create("Failing")->AddComponent<InstantiateTest>();
  failing->DetectingTime = 0.1f;
  failing->InstantiateObjectsCount = 10;
  failing->Result = 100;
  failing->Init();
  Frames(1);
  // A failed creation counts as created too, so the test still reaches its ten and ends.
  EXPECT_EQ(failing->created(), 2);  // 0.02 s / 0.01 s
  Frames(10);
  EXPECT_TRUE(failing->IsEnd);
  // Ten failures take the score from 100 down to 0, with one error logged for each.
  EXPECT_FLOAT_EQ(failing->Result, 0);
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "no templates"), 10);
}

TEST(CPUTestWork, TheBackgroundReplacementsRunInOrder) {
  // The function returns the length of the text that is left. The second replacement matches what
  // the first one produced, so in the other order the result would not shrink to 3.
  EXPECT_EQ(CPUTest::BackgroundWork("xtHaNtyaNDz"), 3u);  // x<4>ty<3>z -> x|ty|z -> x-z
  EXPECT_NE(CPUTest::Text().find(">ONE"), std::string::npos);
}

// The CPU test works on its own text: with a standard input that never ends it still finishes,
// its background tasks stay within the bound and are all joined at the end.
TEST_F(PerformanceTestFixture, CpuTestNeverReadsStandardInputAndJoinsItsTasks) {
  // The write end of the pipe stays open and nothing is written to it, so a read from standard
  // input would block for good and not see an end of file.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int savedIn = ::dup(0);
  ::dup2(fds[0], 0);
  auto* cpu = GameObject::Create("Cpu")->AddComponent<CPUTest>();
  cpu->DetectingTime = 0.1f;
  // The 0.1 s take five steps of 0.02 s, so the 20 are spread over those five steps.
  cpu->count = 20;  // 5 batches per step
  // A value no run would give by chance, so a missing end event shows up in the comparison below.
  float result = -1000;
  cpu->EndTestingEvent.Add([&](float r, PerformanceTest*) { result = r; });
  cpu->Init();
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    EXPECT_LE(cpu->runningTasks(), CPUTest::MaxBackgroundTasks);
  }
  // The loop ran four steps, so the fifth ends the test and the sixth is spare for rounding.
  // Standard input is put back before the next ASSERT, which would leave the function early on
  // failure.
  Frames(2);
  ::dup2(savedIn, 0);
  ::close(savedIn);
  ::close(fds[0]);
  ::close(fds[1]);
  ASSERT_TRUE(cpu->IsEnd);
  EXPECT_EQ(cpu->steps(), 5u);
  EXPECT_EQ(cpu->runningTasks(), 0u);
  EXPECT_GT(cpu->tasksStarted(), 0u);
  // The score falls by two points for each unit of the average, so an average of 10 would give 80.
  EXPECT_FLOAT_EQ(result, 100 - 2 * cpu->average());
  // Destroyed mid-test, the running tasks are joined.
  auto* other = GameObject::Create("Cpu2")->AddComponent<CPUTest>();
  // Ten seconds keep the test from ending by itself, so it is still in progress when its object is
  // destroyed after one step.
  other->DetectingTime = 10;
  other->Init();
  Frames(1);
  engine::Object::DestroyImmediate(other->gameObject());
  Frames(1);
}
