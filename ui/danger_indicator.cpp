/*
 * Moves the active warning's opacity up and down in a straight-line pulse, on unscaled time.
 */
#include "ui/danger_indicator.h"

#include <cmath>

#include "engine/scene/time.h"

void DangerIndicator::Update() {
  if (!active_ || !Panel || Duration <= 0) return;
  phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / Duration, 2.0f);
  // Phase runs from 0 to 2, so a full pulse takes twice Duration; 1.5 gives t = 0.5 on the way
  // down.
  float t = phase_ <= 1 ? phase_ : 2 - phase_;
  engine::Color c = Panel->color();
  c.a = MinAlpha + (MaxAlpha - MinAlpha) * t;
  Panel->set_color(c);
}
