#pragma once
// Frame rate over DetectingTime, scaled so that MaxFps scores 100.
#include "core/performance/performance_test.h"

class FpsTest : public PerformanceTest {
 public:
  float MaxFps = 58.0f;

  void Init() override;
  void EndTesting() override;
  void Update() override;

  int frames() const { return frames_; }

  static void Bind();

 private:
  bool armed_ = false;
  float timer_ = 0.0f;
  int frames_ = 0;
  float average_ = 0.0f;
};
