#pragma once
// The benchmark scene's conductor: runs groups of tests one after another (the tests of a group
// side by side), averages their scores, maps the average to a graphics preset, reports it and
// goes on to the menu; a device scoring 20 or less gets the result panel with two choices.
#include <map>
#include <string>
#include <vector>

#include "core/load_scene_controller.h"
#include "core/performance/performance_test.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class PerformanceDetecting : public engine::Behaviour {
 public:
  struct TestGroup {
    std::string Name;
    std::vector<engine::Handle<PerformanceTest>> PerformanceTests;
  };

  float ResultToUltraQuality = 95.0f;
  float ResultToHighQuality = 70.0f;
  float ResultToMidQuality = 50.0f;
  float ResultToLowQuality = 20.0f;
  // Megabytes.
  int MinRam = 600;
  std::vector<TestGroup> TestGroups;
  engine::Handle<engine::GameObject> ResultPanel;
  engine::Handle<LoadSceneController> MainMenuLoader;
  engine::Handle<LoadSceneController> BonusGameLoader;
  engine::Handle<engine::Slider> ProgressBar;
  engine::Handle<engine::Text> ProgressText;
  engine::Handle<engine::Text> Test;
  bool IsDebug = false;

  float detectingTime = 0.0f;
  int index = 0;
  bool testEnd = false;
  bool startTesting = false;

  // The result panel's buttons.
  void PlayAnyway();
  void PlayBonusGame();

  // The mean of the recorded results (not a number while none is recorded).
  float CalcResult() const;
  const std::map<PerformanceTest*, float>& testResults() const { return testResults_; }

  void Awake() override;
  void Start() override { Init(); }
  void FixedUpdate() override;
  void OnDestroy() override;

  static void Bind();

 private:
  void Init();
  void StartTestGrop();
  void EndTest(float result, PerformanceTest* test);
  void Conclude(float res);
  std::map<PerformanceTest*, float> testResults_;
  std::vector<std::pair<engine::Handle<PerformanceTest>, PerformanceTest::CalcOfResults::Handler>> subscriptions_;
};
