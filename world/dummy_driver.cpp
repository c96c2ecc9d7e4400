#include "world/dummy_driver.h"

#include "contracts/i_human.h"
#include "combat/driver_status.h"
#include "engine/serialization/type_registry.h"
#include "vehicles/drivable_vehicle.h"

using Game::Vehicle::DrivableVehicle;

void DummyDriver::Bind() {
  engine::RegisterType<DummyDriver>("DummyDriver")
      .Field("DriverDead", &DummyDriver::DriverDead)
      .Field("HaveDriver", &DummyDriver::HaveDriver)
      .Field("localDrivableVehicle", &DummyDriver::localDrivableVehicle)
      .Field("DriverNPC", &DummyDriver::DriverNPC)
      .Field("ExitSideDistance", &DummyDriver::ExitSideDistance);
}

void DummyDriver::Start() {
  DrivableVehicle* v = localDrivableVehicle ? localDrivableVehicle.get() : GetComponentInParent<DrivableVehicle>(true);
  if (v && HaveDriver && !DriverStatus) SitIn(v);
}

void DummyDriver::SitIn(DrivableVehicle* vehicle) {
  localDrivableVehicle = vehicle;
  HaveDriver = true;
  DriverDead = false;
  if (engine::GameObject* npc = DriverNPC.get()) npc->SetActive(false);
  auto* statusObject = engine::GameObject::Create("DriverStatus");
  statusObject->transform()->SetParent(vehicle->transform(), false);
  auto* status = statusObject->AddComponent<::DriverStatus>();
  status->Init(gameObject(), vehicle->DriverIsVulnerable());
  DriverStatus = status;
  vehicle->DummyDriver = this;
  vehicle->CurrentDriver = status;
}

HitEntity* DummyDriver::DriverNPCStatus() const {
  engine::GameObject* npc = DriverNPC.get();
  return npc ? npc->GetComponent<HitEntity>() : nullptr;
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
  DrivableVehicle* vehicle = localDrivableVehicle.get();
  HaveDriver = false;
  if (engine::GameObject* npc = DriverNPC.get()) {
    engine::Transform* t = vehicle ? vehicle->transform() : transform();
    // The NPC leaves by the far side: the near one is where the player gets in.
    npc->transform()->SetPositionAndRotation(t->position() + t->right() * ExitSideDistance, t->rotation());
    npc->SetActive(true);
    if (HitEntity* npcStatus = npc->GetComponent<HitEntity>()) {
      if (disturber) npcStatus->LastHitOwner = disturber;
    }
    if (force) {
      if (auto* human = npc->GetComponent<contracts::IHuman>(); human && isReplaceOnRagdoll) human->ReplaceOnRagdoll(true, false);
    }
  }
  if (::DriverStatus* status = DriverStatus.get()) {
    if (vehicle && vehicle->CurrentDriver.get() == status) vehicle->CurrentDriver = nullptr;
    engine::Object::Destroy(status->gameObject());
  }
  DriverStatus = nullptr;
  if (vehicle && vehicle->DummyDriver.get() == this) vehicle->DummyDriver = nullptr;
}

void DummyDriver::DriverDie() {
  DriverDead = true;
  if (DrivableVehicle* vehicle = localDrivableVehicle.get()) vehicle->StopVehicle();
}
