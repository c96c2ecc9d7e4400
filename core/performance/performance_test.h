#pragma once
// The base of one benchmark test: started by Init, it runs for DetectingTime and reports its score
// (0..100 nominal, higher is better) to its subscribers.
#include "engine/base/event.h"
#include "engine/scene/world.h"

class PerformanceTest : public engine::Behaviour {
 public:
  using CalcOfResults = engine::Event<float, PerformanceTest*>;

  CalcOfResults EndTestingEvent;
  bool IsEnd = false;
  // The result is not counted.
  bool IsNotReturnResults = false;
  float DetectingTime = 0.0f;
  float Result = 0.0f;

  virtual void Init() {}
  virtual float GetResult() { return Result; }
  virtual void EndTesting() {}

  // Sets IsEnd and tells the subscribers.
  void CallEndTestingEvent(float result, PerformanceTest* test);

  void Start() override;

  static void Bind();
};
