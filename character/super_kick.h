#pragma once
// The super kick: a trigger volume in front of the player. While something stands in it within
// 5 m, the player is on the ground and has the stamina, the kick button shows; pressing it plays
// the kick and, half a second later, hits and launches the thing.
#include "contracts/force_multipliers.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

class AnimationController;
class Player;

class SuperKick : public engine::Behaviour {
 public:
  static void Bind();
  static constexpr const char* SuperKickAxisName = "SuperKick";
  static constexpr float MaxKickDistance = 5;
  static inline bool isInKickState = false;

  engine::Handle<engine::GameObject> SuperKickButton;
  float TimeOffsetForAnimation = 0.5f;
  float kickDamage = 100;
  float HorizontalPushForce = 700;
  float VerticalPushForce = 250;
  bool IgnoreMass = true;
  int staminaForKick = 50;
  ForceMultipliers multipliers;
  int CharacterLayerIndex = 15;
  int SmallDynamicLayerIndex = 12;
  int BigDynamicLayerIndex = 13;

  engine::Handle<engine::Collider> targetCollider;
  engine::Vector3 hitPosition;
  float distance = 0;
  float kickTimer = 0;
  bool isAbleToKick = false;
  bool isGrounded = false;
  bool isEnoughStamina = false;
  bool isEnoughClose = false;
  engine::Handle<AnimationController> animationController;
  engine::Handle<::Player> player;

  SuperKick() = default;
  SuperKick(const SuperKick& o);

  void Reset();
  void KickConditions();
  void EnableButton();
  void KickProcessing();
  void StaminaProcessing(bool spendStamina);
  void GroundCheck();
  void DistanceCheck();
  void StartAnim();
  void MainKickBehaviour();
  void Push(engine::Rigidbody* r, float multiplier);
  void CharacterLayerProcessing(engine::Rigidbody* body);
  void SmallDynamicLayerProcessing(engine::Rigidbody* body);
  void BigDynamicLayerProcessing(engine::Rigidbody* body);
  void KickNPC(engine::Rigidbody* body);
  void KickPDO(engine::Rigidbody* body);
  void KickRagdoll(engine::Rigidbody* body);
  void KickSimpleRigidbody(engine::Rigidbody* body);
  void KickVehicle(engine::Rigidbody* body);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void PlaySound(int type);
};
