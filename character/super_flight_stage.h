#pragma once
// Super flight of the movement controller: free flight steered by the camera, with a sprint mode
// that lays the body horizontal, sliding along walls it touches, the ragdoll immunities while
// flying and the two on-screen fly buttons. The player's fly toggle switches it.
#include <vector>

#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

class AnimationController;

namespace character {

class SuperFlightStage {
 public:
  explicit SuperFlightStage(AnimationController& body) : body_(body) {}
  // A copy for another body takes the settings, not the step state.
  SuperFlightStage(AnimationController& body, const SuperFlightStage& o);
  SuperFlightStage(const SuperFlightStage&) = delete;
  SuperFlightStage& operator=(const SuperFlightStage&) = delete;

  // The layer numbers of the static objects whose contacts steer the flight.
  void Initialize();
  // The speeds from the player's SuperFlySpeedMult statistic.
  void UpdateSpeeds(float mult);
  // Each physics step: the fly buttons come back after their cool-down.
  void FixedStep();

  void ManageSuperFlying();
  void StartSuperFlying();
  void StopSuperFlying();
  void SuperFlyMovement(engine::Vector3 lookDelta);
  using Buttons = std::vector<engine::Handle<engine::GameObject>>;
  static float SwitchButtonsState(Buttons& buttons, float CDstartTime, float CD);
  static void AutoResetButtonsState(Buttons& buttons, float CDstartTime, float CD);
  void ResetCollisionNormal();
  bool FlyNearWalls() const { return flyNearWalls; }
  bool CanStartSuperFly() const;
  void SetCollisionInvulStatus(bool on) { RDCollInvulOnFly = on; }
  void SetExplosionInvulStatus(bool on) { RDExpInvulOnFly = on; }

  void OnContactEnter(const engine::Collision& c);
  void OnContactStay(const engine::Collision& c);
  void OnContactExit(const engine::Collision& c);

  // Settings.
  bool UseSuperFly = false;
  bool KeepFlyingAfterRagdoll = true;
  bool RDExpInvulOnFly = false;
  bool RDCollInvulOnFly = false;
  float SuperFlyDefaultSpeed = 10;
  float SuperFlyDefaultSprintSpeed = 30;
  // The flight ceiling and the damage per second above it (applied by the player's loop).
  float MaxHigh = 100;
  float OverHighDamagePerTic = 25;
  Buttons FlyInputs;
  float FlyInputsCD = 1;
  float MaxAngleNearTheGround = 5;
  float FlyRotationLerpMult = 10;

  // Speeds set from the statistics.
  float SuperFlySpeed = 10;
  float SuperFlyStrafeSpeed = 5;
  float SuperFlyBackwardsSpeed = 5;
  float SuperFlySprintSpeed = 30;

  // Step state.
  bool IsSuperFlying = false;
  float FlyInputsCDstart = -1000;
  engine::Vector3 collisionNormal;
  bool flyNearWalls = false;
  float nearWallsLastChangeTime = 0;
  bool resetNearWalls = false;
  // The turn parameter's sign: reversed while sliding along a wall.
  float turnAnimMult = 1;
  int SimpleObjectsLH = -1;
  int ComplexObjectsLH = -1;
  int SmallDynamicLH = -1;

  engine::Event<> StartSuperFlyEvent;
  engine::Event<> StopSuperFlyEvent;

 private:
  bool SteersFlight(int layer) const { return layer == SimpleObjectsLH || layer == ComplexObjectsLH; }

  AnimationController& body_;
};

}  // namespace character
