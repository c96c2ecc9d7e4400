#pragma once
// The weapon-choice panel: shown over a paused game.
#include "engine/scene/component.h"

class ChooseWeaponPanel : public engine::Behaviour {
 public:
  // Refused while the player drives or lies as a ragdoll.
  void OpenPanel();
  void ClosePanel();
};
