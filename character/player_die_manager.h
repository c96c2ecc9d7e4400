#pragma once
// The player's death: the damage-specific ragdolls.
#include <vector>

#include "character/damage_type.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class PlayerDieManager : public engine::Behaviour {
 public:
  static void Bind();
  struct RagdolChanger {
    static void Bind();
    DamageType LastHitDamageType = DamageType::Instant;
    engine::Handle<engine::GameObject> ChangedRagdoll;
  };

  static PlayerDieManager* Instance() { return instance_.get(); }

  std::vector<RagdolChanger> RagdolChangers;

  // The ragdoll template of the first changer for that damage type, or none.
  engine::GameObject* GetSpecificRagdoll(DamageType lastDamageType) const {
    for (const auto& c : RagdolChangers)
      if (c.LastHitDamageType == lastDamageType) return c.ChangedRagdoll.get();
    return nullptr;
  }

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<PlayerDieManager> instance_;
};
