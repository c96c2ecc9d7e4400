#pragma once
// A human NPC: the base NPC that also drops its controller when it goes back to the pool.
#include "combat/base_npc.h"

class HumanoidNPC : public BaseNPC {
 public:
  static void Bind();
  void DeInit() override { DeInitCurrentController(); }
  // The animation's smash moment: the smart controller's smash, with this NPC left unharmed.
  void Smash();
};
