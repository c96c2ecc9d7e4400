/*
 * Moves a traffic driver between two forms: an inactive NPC object while seated, with a driver
 * status standing for it in the vehicle, and an active NPC beside the vehicle once it has left.
 * SitIn and InitOutOfVehicle are the two directions and keep the vehicle's link to this driver in
 * step.
 */
#include "world/dummy_driver.h"

#include "contracts/hit_entity.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_human.h"
#include "engine/serialization/type_registry.h"

using contracts::IDrivableVehicle;

namespace {
// The vehicle interface is not itself a component, so the transform is reached by a cast, which
// gives none for a vehicle that is no component.
engine::Transform* TransformOf(IDrivableVehicle* vehicle) {
  auto* c = dynamic_cast<engine::Component*>(vehicle);
  return c ? c->transform() : nullptr;
}
}  // namespace

void DummyDriver::Bind() {
  engine::RegisterType<DummyDriver>("DummyDriver")
      .Field("DriverDead", &DummyDriver::DriverDead)
      .Field("HaveDriver", &DummyDriver::HaveDriver)
      .Field("localDrivableVehicle", &DummyDriver::localDrivableVehicle)
      .Field("DriverNPC", &DummyDriver::DriverNPC)
      .Field("ExitSideDistance", &DummyDriver::ExitSideDistance);
}

void DummyDriver::Start() {
  IDrivableVehicle* v = localDrivableVehicle ? localDrivableVehicle.get() : GetComponentInParent<IDrivableVehicle>(true);
  // A status that is already set means SitIn has run, so the driver is not seated twice.
  if (v && HaveDriver && !DriverStatus) SitIn(v);
}

void DummyDriver::SitIn(IDrivableVehicle* vehicle) {
  localDrivableVehicle = vehicle;
  HaveDriver = true;
  DriverDead = false;
  if (engine::GameObject* npc = DriverNPC.get()) npc->SetActive(false);
  DriverStatus = vehicle->SeatDriver(gameObject());
  vehicle->SeatedDummyDriver() = this;
}

HitEntity* DummyDriver::DriverNPCStatus() const {
  engine::GameObject* npc = DriverNPC.get();
  return npc ? npc->GetComponent<HitEntity>() : nullptr;
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
  IDrivableVehicle* vehicle = localDrivableVehicle.get();
  HaveDriver = false;
  if (engine::GameObject* npc = DriverNPC.get()) {
    // Without a vehicle, the exit is measured from this object instead. At the default distance of
    // 2 the NPC lands two units along the right axis.
    engine::Transform* t = vehicle ? TransformOf(vehicle) : transform();
    // The NPC leaves by the far side: the near one is where the player gets in.
    npc->transform()->SetPositionAndRotation(t->position() + t->right() * ExitSideDistance, t->rotation());
    // Activated after the move, so that it does not appear at its old place.
    npc->SetActive(true);
    if (HitEntity* npcStatus = npc->GetComponent<HitEntity>()) {
      // Without a disturber, the earlier LastHitOwner is kept.
      if (disturber) npcStatus->LastHitOwner = disturber;
    }
    if (force) {
      if (auto* human = npc->GetComponent<contracts::IHuman>(); human && isReplaceOnRagdoll) human->ReplaceOnRagdoll(true, false);
    }
  }
  if (HitEntity* status = DriverStatus.get()) {
    // The vehicle lets go of the status before its object is destroyed.
    if (vehicle) vehicle->ReleaseDriver(status);
    engine::Object::Destroy(status->gameObject());
  }
  DriverStatus = nullptr;
  // Cleared just when it still points here, so another driver seated since then keeps the place.
  if (vehicle && vehicle->SeatedDummyDriver().get() == this) vehicle->SeatedDummyDriver() = nullptr;
}

// The dead driver stays seated: HasDriver remains true until InitOutOfVehicle.
void DummyDriver::DriverDie() {
  DriverDead = true;
  if (IDrivableVehicle* vehicle = localDrivableVehicle.get()) vehicle->StopVehicle();
}
