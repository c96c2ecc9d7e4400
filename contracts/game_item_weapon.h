#pragma once
// A shop item whose template is a weapon.
#include "engine/scene/component.h"
#include "contracts/game_item.h"

class Weapon;

class GameItemWeapon : public GameItem {
 public:
  engine::Handle<::Weapon> Weapon;
};
