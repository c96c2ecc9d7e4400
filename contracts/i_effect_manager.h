#pragma once
// The camera effects (EffectManager): the landing dip and the sprint shake.
#include "core/seam.h"

namespace contracts {

class IEffectManager {
 public:
  class Unconnected;
  virtual ~IEffectManager() = default;
  // Plays the landing dip, deeper with the landing speed.
  virtual void PlayFall(float impactVelocity) = 0;
  // Starts the sprint shake looping; off stops it when it plays.
  virtual void SetSprintShake(bool on) = 0;
};

// No camera effects in the scene: nothing plays.
class IEffectManager::Unconnected final : public IEffectManager {
 public:
  void PlayFall(float) override {}
  void SetSprintShake(bool) override {}
};

}  // namespace contracts
