/*
 * Translates one movement request per frame into rotation, ground contact, friction, rigidbody
 * velocity and animator parameters. Init takes the body parts from the NPC, and until then Move
 * returns at once because there is no transform. Move stores the request, derives the turn,
 * forward and strafe amounts, rotates the NPC, runs CheckGround and only then chooses between root
 * motion and air velocity, since both depend on the ground result. DeInit restores gravity, root
 * motion and the collider material before it lets the parts go.
 */
#pragma once
// A smart NPC's body: turns the controller's input into turning, ground sticking, air control
// and animator parameters; root motion moves it on the ground.
#include <memory>
#include <vector>

#include "contracts/attack_state.h"
#include "contracts/look_at_weights.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class BaseNPC;
class HitEntity;

class SmartHumanoidAnimationController : public engine::Behaviour {
 public:
  static void Bind();
  struct Input {
    engine::Vector3 CamMove;
    engine::Vector3 InputMove;
    engine::Vector3 LookPos;
    bool SmoothAimRotation = false;
    bool AimTurn = false;
    ::AttackState AttackState;
  };
  // CheckGround uses half of this: from an upward speed of 2.5 on, it skips the probe and keeps
  // the last ground result.
  static constexpr float MaxCheckGroundVerticalVelocity = 5;
  static constexpr float AirSpeed = 6;
  static constexpr float AirControl = 2;
  static constexpr float AnimSpeedMultiplier = 1;

  bool DebugLog = false;
  float AutoTurnThresholdAngle = 100;
  float AutoTurnSpeed = 2;
  // Degrees per second for each radian of turn amount; Move blends towards MovingTurnSpeed as the
  // forward amount goes from 0 to 1.
  float StationaryTurnSpeed = 180;
  float MovingTurnSpeed = 360;
  float MoveSpeedMultiplier = 1;
  int GroundLayerMask = 0;
  // The largest vertical correction towards the ground, in units per second.
  float GroundStickyEffect = 1;
  std::shared_ptr<engine::PhysicMaterial> ZeroFrictionMaterial;
  std::shared_ptr<engine::PhysicMaterial> HighFrictionMaterial;
  // The engine already applies gravity once, so Move adds this value minus one while airborne.
  float GravityMultiplier = 2;
  animation_controller_detail::LookAtWeights LookAtWeights;
  engine::Event<float> OnFallImpactCallback;
  engine::Handle<engine::GameObject> SmashPrefab;
  // When set, its position replaces the LookPos of the input.
  engine::Handle<engine::Transform> LookTarget;

  SmartHumanoidAnimationController() = default;
  SmartHumanoidAnimationController(const SmartHumanoidAnimationController& o);

  void Init(BaseNPC* npc);
  void DeInit();
  void Move(const Input& input);
  bool CantMove() const;
  void StartInCar(int vehicleType, bool force, bool driverDead);
  void Smash(HitEntity* owner, std::vector<engine::GameObject*> ignored);
  bool HasRobotInFront() const;

  bool OnGround() const { return onGround; }
  float ForwardAmount() const { return forwardAmount; }
  float TurnAmount() const { return turnAmount; }
  float StrafeAmount() const { return strafeAmount; }
  const Input& LastInput() const { return lastInput; }
  engine::Animator* NpcAnimator() const { return animator.get(); }

 private:
  void CheckGround(float dt);
  Input lastInput;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Rigidbody> body;
  engine::Handle<engine::Collider> mainCollider;
  engine::Handle<engine::Transform> npcTransform;
  engine::Vector3 velocity;
  engine::Vector3 lookPos;
  float turnAmount = 0, forwardAmount = 0, strafeAmount = 0;
  bool onGround = true;
  // The size caps how many colliders one ground probe can report.
  std::vector<engine::RaycastHit> groundHits = std::vector<engine::RaycastHit>(5);
  // Animator parameter ids.
  struct Ids {
    // The order must match the initialiser in Param(), which fills these by position.
    int Forward, Turn, OnGround, Strafe, StrafeDir, DoMelee, Melee, DoSmash, RangedWeaponType, RangedWeaponShoot,
        RangedWeaponRecharge, ForceGet, MeleeWeaponType, IsMoving;
  };
  static const Ids& Param();
};
