#pragma once
// A smart NPC's pooled weapon set: the weapons under two hand placeholders and their starting
// reserve of ammunition, restored each time the set is reused.
#include <vector>

#include "combat/weapon.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class BaseNPC;
class SmartHumanoidWeaponController;

class WeaponForSmartHumanoidNPC : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::GameObject> RightHandWeaponPlaceholder;
  engine::Handle<engine::GameObject> LeftHandWeaponPlaceholder;

  WeaponForSmartHumanoidNPC() = default;
  WeaponForSmartHumanoidNPC(const WeaponForSmartHumanoidNPC& o)
      : engine::Behaviour(o), RightHandWeaponPlaceholder(o.RightHandWeaponPlaceholder), LeftHandWeaponPlaceholder(o.LeftHandWeaponPlaceholder) {}

  void Init(BaseNPC* npc, SmartHumanoidWeaponController* controller);
  void DeInit();
  void WeaponsInitialize();
  static void MovePlaceholder(engine::GameObject* placeholder, engine::Transform* parent);
  const std::vector<engine::Handle<Weapon>>& WeaponsInCase() const { return weaponsInCase; }

 private:
  std::vector<engine::Handle<Weapon>> weaponsInCase;
  std::vector<int> weaponsStartAmmo;
  bool initialized_ = false;
  engine::Handle<SmartHumanoidWeaponController> currentWeaponController;
};
