#pragma once
// Getting into and out of vehicles for the movement controller: the animator's get-in, get-out and
// start-in-car triggers, and the get-in-or-out state that the exit clip's events open and close.
#include "contracts/vehicle_type.h"

class AnimationController;
namespace engine {
class GameObject;
}

namespace character {

class VehicleGetInOut {
 public:
  static constexpr float ExitTimeMultipler = 0.7f;

  explicit VehicleGetInOut(AnimationController& body) : body_(body) {}
  VehicleGetInOut(const VehicleGetInOut&) = delete;
  VehicleGetInOut& operator=(const VehicleGetInOut&) = delete;

  void HashParameters();

  bool IsGettingInOrOut() const { return isGetinOutState; }
  void SetGetInTrigger(VehicleType vehicleType);
  void GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump, bool jumpInAir);
  void StartInCar(VehicleType vehicleType, bool force, bool driverDead);
  void ExitAnimEndDelay(float delay);
  void NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidden);

  // Clip events.
  void StartTweak() { tweakStart = true; }
  void ExitAnimStart();
  void ExitAnimEnd();

  // Step state.
  bool isGetinOutState = false;
  bool tweakStart = false;

 private:
  // The current clip's exit time on the base layer; one step without a clip.
  float ExitDelay() const;

  AnimationController& body_;
  struct Hashes {
    int GetIn, GetOut, StartInCar, JumpOut, ForceGet, DeadInCar, CharacterLeftFromVehicle, VehicleType, OnGround;
  } hash_{};
};

}  // namespace character
