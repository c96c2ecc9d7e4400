#pragma once
// CPU work on the main thread: each physics step runs count * 0.27 batches of text clean-up by
// regular expressions over a fixed text, each also handing a copy to a background task. The score
// is 100 - 2 * the average step duration in milliseconds. Background tasks are bounded in number
// and all joined when the test ends or goes away.
#include <future>
#include <string>
#include <vector>

#include "core/performance/performance_test.h"

class CPUTest : public PerformanceTest {
 public:
  static constexpr float point = 0.27f;
  static constexpr float MaxLeadTime = 50.0f;
  // Background tasks running at once at most; a batch finding them all busy starts none.
  static constexpr size_t MaxBackgroundTasks = 4;

  float count = 100.0f;

  void Init() override;
  void EndTesting() override;
  void FixedUpdate() override;
  void OnDestroy() override { JoinTasks(); }

  // The fixed text the batches work on (in place of reading a stream).
  static const std::string& Text();
  // The background work: the replacements in order, answering the length of the result.
  static size_t BackgroundWork(std::string text);

  float average() const { return average_; }
  size_t steps() const { return durations_.size(); }
  size_t runningTasks() const { return tasks_.size(); }
  size_t tasksStarted() const { return tasksStarted_; }

  static void Bind();

 private:
  void ReapTasks();
  void JoinTasks();
  bool armed_ = false;
  float timer_ = 0.0f;
  float lastDuration_ = 0.0f;
  float average_ = 0.0f;
  float min_ = 10000.0f;
  float max_ = 0.0f;
  std::vector<float> durations_;
  // Running tasks belong to this test alone: a copy of the test starts with none.
  struct Tasks : std::vector<std::future<size_t>> {
    Tasks() = default;
    Tasks(const Tasks&) : std::vector<std::future<size_t>>() {}
    Tasks& operator=(const Tasks&) { return *this; }
  };
  Tasks tasks_;
  size_t tasksStarted_ = 0;
};
