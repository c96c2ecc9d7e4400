/*
 * Holds a constant table with one row per drivable vehicle type, pairing the flags for getting in
 * with the functions for getting out and for dying in the seat. A caller finds a row through For
 * and hands its steps a PlayerVehicleExit, which carries the player, the vehicle, its speed and
 * the interactions manager. The ways out choose between a calm exit through GetInOutVehicle and a
 * leap through JumpOutFromVehicle, by speed, by ground contact or by both. The steps keep no state
 * of their own.
 */
#include "character/player_vehicle_kinds.h"

#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_drivable_aircraft.h"
#include "contracts/i_drivable_helicopter.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_simple_wheel_controller.h"
#include "contracts/i_vehicle_controller.h"
#include "engine/scene/component.h"
#include "engine/physics/rigidbody.h"

namespace character {

using engine::Quaternion;
using engine::Vector3;
using contracts::IDrivableVehicle;
using PIM = PlayerInteractionsManager;

// Only the y Euler angle survives: a player at pitch 20, yaw 90, roll 15 ends at (0, 90, 0).
void PlayerVehicleExit::KeepYaw() const {
  engine::Transform* t = player.transform();
  t->set_rotation(Quaternion::Euler(0, t->eulerAngles().y, 0));
}

namespace {

// A motorbike on its side is lifted, its wheels reset and its nose turned level.
void StandUpMotorbike(IDrivableVehicle& vehicle) {
  // The reference form of dynamic_cast throws when the vehicle is not a Component, so prepare must
  // only be given scene vehicles.
  auto& v = dynamic_cast<engine::Component&>(vehicle);
  engine::Transform* t = v.transform();
  // The dot of the two unit vectors is the cosine of the tilt, so 0.2 or less means about 78
  // degrees or more off vertical. Raising the bike by one unit first gives it room to be turned
  // upright.
  if (Vector3::Dot(t->up(), Vector3::up()) <= 0.2f) t->set_position(t->position() + Vector3::up());
  for (auto* w : v.GetComponentsInChildren<contracts::ISimpleWheelController>(true)) w->ResetWheelCollider();
  Vector3 ahead = t->forward();
  ahead.y = 0;
  // A nose pointing straight up or down leaves no heading once y is dropped, so world forward
  // stands in for it.
  if (ahead.sqrMagnitude() < 1e-6f) ahead = Vector3::forward();
  // The point looked at is at the bike's own height, which removes the pitch, and the world up
  // vector removes the roll.
  t->LookAt(t->position() + ahead.normalized() * 2, Vector3::up());
}

// A leap needs both the speed and an exit animation; a fast vehicle without one is stopped and
// left calmly.
void OutOfCar(const PlayerVehicleExit& e) {
  contracts::IVehicleController* c = e.vehicle.GetController();
  // A vehicle without a controller counts as crashed too, and the flag matters only to the calm
  // exit.
  bool crash = !c || !c->EnabledToExit();
  if (e.speed >= PIM::DropFromSpeedCar && e.vehicle.HasExitAnimation()) {
    e.interactions.ResetCharacterHipsPlace();
    e.player.JumpOutFromVehicle(true, PIM::JumpOutFromCarAnimationLenght, true, true, false, false, &e.vehicle);
  } else {
    if (c) c->StopVehicle(false);
    e.interactions.ResetCharacterHipsPlace();
    e.player.GetInOutVehicle(false, false, &e.vehicle, crash);
    // Comes last so that it levels the rotation which the exit call leaves behind.
    e.KeepYaw();
  }
}

// A rider who is knocked off takes the second branch at any speed, with ragdoll passed where
// OutOfCar passes its crash flag.
void OutOfMotorbike(const PlayerVehicleExit& e) {
  if (e.speed >= PIM::DropFromSpeedMoto && !e.ragdoll) {
    // The rider is detached before the hips and the rotation are reset, so both resets act on a
    // character that no longer hangs on the bike.
    e.player.transform()->SetParent(nullptr, true);
    e.interactions.ResetCharacterHipsPlace();
    e.player.ResetRotation();
    e.player.JumpOutFromVehicle(true, PIM::JumpOutFromMotoAnimationLenght, e.speed >= PIM::DropFromSpeedFastMoto, true,
                                false, false, &e.vehicle);
    // Clears the Z rotation bit alone and keeps the other constraints, so the riderless bike can
    // fall over. It undoes the roll freeze that the motorbike's row asks for on getting in.
    if (e.body) e.body->set_constraints(e.body->constraints() & ~engine::RigidbodyConstraints_FreezeRotationZ);
  } else {
    e.interactions.ResetCharacterHipsPlace();
    e.player.ResetRotation();
    e.vehicle.StopVehicle();
    e.player.GetInOutVehicle(false, false, &e.vehicle, e.ragdoll);
  }
}

// There is no leap from a bicycle, whatever its speed. The skeleton switch uses the same arguments
// as DieOffBicycle and comes before the exit call.
void OutOfBicycle(const PlayerVehicleExit& e) {
  e.interactions.ResetCharacterHipsPlace();
  e.interactions.SwitchSkeletons(false, true);
  e.player.GetInOutVehicle(false, false, &e.vehicle, false);
}

void OutOfTank(const PlayerVehicleExit& e) {
  e.interactions.ResetCharacterHipsPlace();
  // A tank is entered without a walk to the door, which hides the body, so the model has to be
  // shown again here.
  if (e.player.rootModel) e.player.rootModel->SetActive(true);
  e.player.GetInOutVehicle(false, false, &e.vehicle, false);
}

// The mech is entered like the tank and so shares its way out. Afterwards the current camera mode
// goes back to its "Default" configuration, if there is a camera manager with a mode.
void OutOfMech(const PlayerVehicleExit& e) {
  OutOfTank(e);
  if (contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find())
    if (contracts::ICameraMode* m = cm->GetCurrentCameraMode()) m->SetCameraConfigMode("Default");
}

void OutOfHelicopter(const PlayerVehicleExit& e) {
  e.interactions.ResetCharacterHipsPlace();
  // A vehicle without the helicopter interface counts as grounded and is left calmly.
  auto* heli = dynamic_cast<contracts::IDrivableHelicopter*>(&e.vehicle);
  if (!heli || heli->Grounded())
    e.player.GetInOutVehicle(false, false, &e.vehicle, false);
  else
    e.player.JumpOutFromVehicle(true, PIM::JumpOutFromHelicopterAnimationLenght, false, false, true, true, &e.vehicle);
}

void OutOfAircraft(const PlayerVehicleExit& e) {
  e.interactions.ResetCharacterHipsPlace();
  auto* plane = dynamic_cast<contracts::IDrivableAircraft*>(&e.vehicle);
  // Ground contact is not enough: a plane rolling at the motorbike's drop speed or faster is left
  // by a jump as well.
  if ((!plane || plane->IsGrounded()) && e.speed < PIM::DropFromSpeedMoto)
    e.player.GetInOutVehicle(false, false, &e.vehicle, false);
  else
    e.player.JumpOutFromVehicle(true, PIM::JumpOutFromAircraftAnimationLenght, false, false, true, true, &e.vehicle);
}

// Thrown out through the door.
void DieJumpingOut(const PlayerVehicleExit& e) {
  e.interactions.ResetCharacterHipsPlace();
  // The first argument is false here, where the ways out for a living player pass true. Without an
  // exit animation the length is 0.
  e.player.JumpOutFromVehicle(false, e.vehicle.HasExitAnimation() ? PIM::JumpOutFromCarAnimationLenght : 0, true, false,
                              false, false, &e.vehicle);
}

// Off the seat as a ragdoll.
void DieOffMotorbike(const PlayerVehicleExit& e) {
  e.player.transform()->SetParent(nullptr, true);
  e.interactions.ResetCharacterHipsPlace();
  e.player.ReplaceOnRagdoll(false, false);
}

void DieOffBicycle(const PlayerVehicleExit& e) {
  e.interactions.SwitchSkeletons(false, true);
  e.player.ReplaceOnRagdoll(false, false);
}

void DieInHelicopter(const PlayerVehicleExit& e) {
  e.player.transform()->SetParent(nullptr, true);
  e.interactions.ResetCharacterHipsPlace();
  // In deep water no ragdoll is made; the player is only detached and has the hips reset.
  if (!e.vehicle.IsDeepInWater()) e.player.ReplaceOnRagdoll(false, false);
}

// type, refusedInWater, walksToDoor, levelsRoll, freezesRoll, stopsBody, doorBySide, resetsTweakTimeout,
// takesCharacterRig, prepare, getOut, dieIn
constexpr PlayerVehicleKind kKinds[] = {
    {VehicleType::Car, false, true, false, false, false, false, true, true, nullptr, OutOfCar, DieJumpingOut},
    {VehicleType::Motorbike, false, true, false, true, true, true, true, false, StandUpMotorbike, OutOfMotorbike,
     DieOffMotorbike},
    {VehicleType::Bicycle, false, true, true, true, false, false, true, false, nullptr, OutOfBicycle, DieOffBicycle},
    {VehicleType::Tank, false, false, false, false, false, false, false, false, nullptr, OutOfTank, DieJumpingOut},
    {VehicleType::Copter, true, true, true, false, false, false, false, false, nullptr, OutOfHelicopter,
     DieInHelicopter},
    {VehicleType::Aircraft, true, true, true, false, false, false, true, false, nullptr, OutOfAircraft, DieJumpingOut},
    {VehicleType::Mech, false, false, false, false, false, false, false, false, nullptr, OutOfMech, nullptr},
};

}  // namespace

// Scans the table from the start, so with two rows of one type the first would win. The entry
// lives as long as the program and must not be freed.
const PlayerVehicleKind* PlayerVehicleKind::For(VehicleType type) {
  for (const PlayerVehicleKind& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}

}  // namespace character
