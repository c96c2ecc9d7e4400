#pragma once
// The hit entity of whoever sits in a vehicle: the player or a traffic driver.
#include "contracts/hit_entity.h"
#include "contracts/i_dummy_driver.h"
#include "engine/scene/game_object.h"

namespace contracts {
class IPlayer;
}

class DriverStatus : public HitEntity {
 public:
  static void Bind();
  bool IsPlayer = false;
  bool InArmoredVehicle = false;
  engine::Handle<engine::GameObject> driver;
  engine::Handle<contracts::IDummyDriver> dummyDriver;
  engine::Handle<contracts::IPlayer> playerScript;

  // Takes the seat for the driver object: its health, defence and faction are copied.
  void Init(engine::GameObject* driverObject, bool vulnerable);
  void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
             engine::Vector3 hitVector, float defenceReduction) override;
  void OnDie() override;
};
