/*
 * Counts Update calls and, once a period of real time is over, writes the rate into the label;
 * real time keeps the reading independent of the time scale.
 */
#include "core/dev/fps_counter.h"

#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"
#include "engine/ui/graphic.h"

void FPSCounter::Start() { nextPeriod_ = engine::Time::realtimeSinceStartupAsDouble() + fpsMeasurePeriod; }

void FPSCounter::Update() {
  ++accumulator_;
  if (engine::Time::realtimeSinceStartupAsDouble() < nextPeriod_) return;
  // 30 frames in 0.5 s give 60; the fraction is dropped.
  currentFps_ = fpsMeasurePeriod > 0 ? static_cast<int>(static_cast<float>(accumulator_) / fpsMeasurePeriod) : 0;
  accumulator_ = 0;
  // Added to the old deadline, not to the current time, so a late frame does not shift later
  // periods.
  nextPeriod_ += fpsMeasurePeriod;
  std::string text = display;
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(currentFps_));
  if (auto* label = GetComponent<engine::Text>()) label->set_text(text);
}

void FPSCounter::Bind() {
  engine::RegisterType<FPSCounter>("FPSCounter")
      .Field("fpsMeasurePeriod", &FPSCounter::fpsMeasurePeriod)
      .Field("display", &FPSCounter::display);
}
