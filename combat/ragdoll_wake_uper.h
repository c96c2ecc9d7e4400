#pragma once
// Watches a knocked-down ragdoll and lets the body stand up again.
#include "character/defence.h"
#include "combat/faction.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class RagdollWakeUper : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::GameObject> originalObject;
  float maxHp = 0;
  float currentHp = 0;
  ::Defence defence;
  ::Faction faction = ::Faction::NoneFaction;
  int initCount = 0;

  void Init(engine::GameObject* root, float maxHealth, float health, const ::Defence& d, ::Faction f) {
    originalObject = root;
    maxHp = maxHealth;
    currentHp = health;
    defence = d;
    faction = f;
    ++initCount;
  }
  // Whether the ragdoll may get up again.
  bool wakeUpAllowed = true;
  void SetRagdollWakeUpStatus(bool wakeUp) { wakeUpAllowed = wakeUp; }
};
