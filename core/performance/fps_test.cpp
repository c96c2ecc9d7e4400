/*
 * Counts frames until DetectingTime has passed, then reports their rate as a score.
 */
#include "core/performance/fps_test.h"

#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

void FpsTest::Init() {
  armed_ = true;
  timer_ = DetectingTime;
}

void FpsTest::Update() {
  if (!armed_) return;
  timer_ -= engine::Time::deltaTime();
  if (timer_ <= 0.0f) {
    armed_ = false;
    average_ = DetectingTime > 0.0f ? static_cast<float>(frames_) / DetectingTime : 0.0f;
    EndTesting();
  }
  // Runs after the check, so the frame that ends the test is not part of the average.
  ++frames_;
}

void FpsTest::EndTesting() {
  // With the default MaxFps of 58, 29 frames per second score 50, and faster rates than 58 exceed
  // 100.
  Result = average_ * (100.0f / MaxFps);
  CallEndTestingEvent(Result, this);
}

void FpsTest::Bind() {
  engine::RegisterType<FpsTest>("FpsTest").Base<PerformanceTest>().Field("MaxFps", &FpsTest::MaxFps);
}
