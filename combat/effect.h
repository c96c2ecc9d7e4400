#pragma once
// Base of one-shot effects.
#include "engine/scene/component.h"

class Effect : public engine::Behaviour {
 public:
  virtual void Init() {}
  virtual void DeInit() {}
};
