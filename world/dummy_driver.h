#pragma once
// The NPC seated in a traffic vehicle: its driver status while seated, and leaving the vehicle
// (thrown out when forced) or dying in it.
#include "contracts/i_dummy_driver.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class HitEntity;
namespace contracts {
class IDrivableVehicle;
}

class DummyDriver : public engine::Behaviour, public contracts::IDummyDriver {
 public:
  static void Bind();
  bool DriverDead = false;
  bool HaveDriver = true;
  // The status that stands for the NPC in the vehicle while it is seated.
  engine::Handle<HitEntity> DriverStatus;
  engine::Handle<contracts::IDrivableVehicle> localDrivableVehicle;
  // The NPC that sits here, kept inactive while seated.
  engine::Handle<engine::GameObject> DriverNPC;
  // How far beside the vehicle the NPC lands when it leaves.
  float ExitSideDistance = 2;

  void Start() override;
  // Seats the NPC in the vehicle: a driver status stands for it there.
  void SitIn(contracts::IDrivableVehicle* vehicle);
  HitEntity* DriverNPCStatus() const override;
  // The NPC leaves the vehicle; forced, it is thrown out (as a ragdoll when isReplaceOnRagdoll).
  void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) override;
  bool HasDriver() const override { return HaveDriver; }
  bool IsDriverDead() const override { return DriverDead; }
  void DriverDie() override;
};
