#pragma once
// The player's death (PlayerDieManager), as other subsystems see it.
#include "contracts/damage_type.h"
#include "core/seam.h"

namespace engine {
class GameObject;
}

namespace contracts {

class IPlayerDieManager {
 public:
  class Unconnected;
  virtual ~IPlayerDieManager() = default;
  // The ragdoll template of the first changer for that damage type, or null.
  virtual engine::GameObject* GetSpecificRagdoll(DamageType lastDamageType) const = 0;
};

class IPlayerDieManager::Unconnected final : public IPlayerDieManager {
 public:
  engine::GameObject* GetSpecificRagdoll(DamageType) const override {
    core::seam_detail::NotConnected(logged_, "PlayerDieManager", core::seam_detail::Level::Info);
    return nullptr;
  }

 private:
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
