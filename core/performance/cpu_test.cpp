/*
 * Measures how long regular-expression work takes on the main thread and turns the average into a
 * score. Init arms the test; each FixedUpdate then collects finished tasks, runs its batches and
 * records the elapsed milliseconds until the detecting time is used up. EndTesting waits for the
 * remaining tasks, then scores and reports. The tasks get their text by value and share only
 * constant patterns.
 */
#include "core/performance/cpu_test.h"

#include <chrono>
#include <cstdint>
// GCC 12 reports a false "may be used uninitialized" inside <regex>'s compiler when optimising.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

#include "core/variants.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

namespace {
// A small sequence file: two headed records of 60-letter lines.
std::string MakeText() {
  std::string text;
  // The fixed seed yields the same letters on every run, so scores rest on equal input. The
  // unsigned arithmetic wraps, and next answers the top byte, 0 to 255.
  uint32_t seed = 42;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  const char* lower = "acgt";
  const char* mixed = "acgtNDSHWBY";
  text += ">ONE Homo sapiens alu\n";
  for (int line = 0; line < 12; ++line) {
    for (int i = 0; i < 60; ++i) text += lower[next() % 4];
    text += '\n';
  }
  text += ">TWO IUB ambiguity codes\n";
  for (int line = 0; line < 12; ++line) {
    for (int i = 0; i < 60; ++i) text += mixed[next() % 11];
    text += '\n';
  }
  return text;
}
}  // namespace

const std::string& CPUTest::Text() {
  static const std::string text = MakeText();
  return text;
}

size_t CPUTest::BackgroundWork(std::string text) {
  // Order matters: the first three steps write markers that the fourth turns into bars and the
  // fifth joins. "tHaNcctHat" becomes "<4>cc<4>", then "|cc|", then "-", length 1.
  static const std::pair<std::regex, const char*> steps[] = {
      {std::regex("tHa[Nt]"), "<4>"},
      {std::regex("aND|caN|Ha[DS]|WaS"), "<3>"},
      {std::regex("a[NSt]|BY"), "<2>"},
      {std::regex("<[^>]*>"), "|"},
      {std::regex("\\|[^|][^|]*\\|"), "-"},
  };
  for (const auto& [re, with] : steps) text = std::regex_replace(text, re, with);
  return text.size();
}

void CPUTest::Init() {
  timer_ = DetectingTime;
  lastDuration_ = 0.0f;
  average_ = 0.0f;
  min_ = 10000.0f;
  max_ = 0.0f;
  armed_ = true;
}

void CPUTest::ReapTasks() {
  for (size_t i = 0; i < tasks_.size();) {
    // A zero wait only polls, so tasks still running don't hold up the physics step.
    if (tasks_[i].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      tasks_[i].get();
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void CPUTest::JoinTasks() {
  for (auto& t : tasks_) t.wait();
  tasks_.clear();
}

void CPUTest::FixedUpdate() {
  if (!armed_ || IsEnd) return;
  // Drops header lines and line breaks, leaving 2 x 12 x 60 = 1440 letters.
  static const std::regex headersAndLineFeeds(">.*\n|\n");
  auto start = std::chrono::steady_clock::now();
  ReapTasks();
  // Truncated to a whole number: the default count of 100 gives 27 batches per step.
  const int batches = static_cast<int>(count * point);
  for (int i = 0; i < batches; ++i) {
    std::string text = std::regex_replace(Text(), headersAndLineFeeds, "");
    if (tasks_.size() < MaxBackgroundTasks) {
      tasks_.push_back(std::async(std::launch::async, &CPUTest::BackgroundWork, std::move(text)));
      ++tasksStarted_;
    }
    std::vector<std::string> patterns = Variants::variantsCopy();
    (void)patterns;
  }
  lastDuration_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
  durations_.push_back(lastDuration_);
  if (lastDuration_ < min_) min_ = lastDuration_;
  if (lastDuration_ > max_) max_ = lastDuration_;
  float sum = 0.0f;
  for (float d : durations_) sum += d;
  average_ = sum / static_cast<float>(durations_.size());
  timer_ -= engine::Time::fixedDeltaTime();
  if (timer_ <= 0.0f) {
    armed_ = false;
    EndTesting();
  }
}

void CPUTest::EndTesting() {
  JoinTasks();
  // Each millisecond costs 2 points: an average of 10 ms scores 80, 50 ms scores 0, and slower
  // steps go below 0.
  Result = 100.0f - 2.0f * average_;
  engine::Log::Info(std::to_string(Result));
  IsEnd = true;
  CallEndTestingEvent(Result, this);
}

void CPUTest::Bind() {
  engine::RegisterType<CPUTest>("CPUTest").Base<PerformanceTest>().Field("count", &CPUTest::count);
}

#pragma GCC diagnostic pop
