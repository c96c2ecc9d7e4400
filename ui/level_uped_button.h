#pragma once
// A button of the game screen shown only while the player has upgrade points to spend.
#include "engine/scene/component.h"

class LevelUpedButton : public engine::Behaviour {
 public:
  static void Bind();

  // Active exactly when the points are above 0.
  void Activator(int upgradePoints);

  // Shows itself when there are points and follows their changes.
  void Awake() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};
