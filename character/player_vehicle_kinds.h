#pragma once
// How the player gets into, out of and dies in each kind of vehicle: one entry per kind.
#include "contracts/vehicle_type.h"

class Player;
class PlayerInteractionsManager;
namespace engine {
class Rigidbody;
}
namespace contracts {
class IDrivableVehicle;
}

namespace character {

// The way out of (or the death in) a vehicle, as the kind's step sees it.
struct PlayerVehicleExit {
  PlayerInteractionsManager& interactions;
  ::Player& player;
  contracts::IDrivableVehicle& vehicle;
  engine::Rigidbody* body;
  float speed;
  // Knocked out of the seat (a ragdoll follows) rather than leaving by the button.
  bool ragdoll;
  // Upright, keeping the heading.
  void KeepYaw() const;
};

struct PlayerVehicleKind {
  VehicleType type;
  // Getting in: nothing while the vehicle's water sensor reports it in water.
  bool refusedInWater;
  // The player walks to the door (the vehicle clears a way); else the body is hidden and the
  // player sits at once.
  bool walksToDoor;
  // The vehicle's roll is zeroed, or its body's roll is frozen (and, with stopsBody, its
  // velocity zeroed) before the walk.
  bool levelsRoll, freezesRoll, stopsBody;
  // The door on the player's side (else the first).
  bool doorBySide;
  // The skeleton tweak after sitting runs its 3 s again.
  bool resetsTweakTimeout;
  // The player's own rig is the one handed to the seat.
  bool takesCharacterRig;
  // Kind-specific set-up before the walk, or null.
  void (*prepare)(contracts::IDrivableVehicle& vehicle);
  // Getting out, and the death in the seat (null: nothing of its own).
  void (*getOut)(const PlayerVehicleExit& exit);
  void (*dieIn)(const PlayerVehicleExit& exit);

  // The entry of the kind, or null for a kind the player does not drive.
  static const PlayerVehicleKind* For(VehicleType type);
};

}  // namespace character
