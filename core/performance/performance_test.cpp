/*
 * Gives the tests their shared way of ending and sets the target frame rate to 60 when one starts.
 */
#include "core/performance/performance_test.h"

#include "engine/render/screen.h"
#include "engine/serialization/type_registry.h"

void PerformanceTest::CallEndTestingEvent(float result, PerformanceTest* test) {
  // Must precede the event: PerformanceDetecting::EndTest reads IsEnd on the tests of the group,
  // the sender included.
  IsEnd = true;
  EndTestingEvent.Invoke(result, test);
}

void PerformanceTest::Start() { engine::Screen::set_targetFrameRate(60); }

void PerformanceTest::Bind() {
  engine::RegisterType<PerformanceTest>("PerformanceTest")
      .Field("IsNotReturnResults", &PerformanceTest::IsNotReturnResults)
      .Field("DetectingTime", &PerformanceTest::DetectingTime)
      .Field("Result", &PerformanceTest::Result)
      .Field("IsEnd", &PerformanceTest::IsEnd);
}
