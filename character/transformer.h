#pragma once
// The robot form of a character that turns into a car and back: a transformation model plays the
// change, free-space tests guard it, and the robot rides a pooled car (as its driver, for the
// player) or stands where the car was.
#include "character/transformer_form.h"
#include "contracts/i_transformer.h"
#include "engine/animation/animator.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"

class AnimationController;
class HitEntity;
namespace engine {
struct Collision;
}
namespace contracts {
class IDrivableVehicle;
}

class Transformer : public engine::Behaviour, public contracts::ITransformer {
 public:
  static void Bind();
  static constexpr float relativeSpeedForHitSmallDynamic = 7;
  static constexpr float relativeSpeedForStrongHit = 30;
  static constexpr float relativeSpeedForHitBigDynamic = 2;

  bool DebugLog = false;
  TransformerForm currentForm = TransformerForm::Robot;
  engine::Handle<engine::GameObject> robotModel;
  engine::Handle<engine::GameObject> transformationModel;
  bool transformating = false;
  float timeToTPose = 0.2f;
  float timeToTransformation = 1;
  // The pooled car the robot turns into.
  engine::Handle<engine::GameObject> carPrefab;
  // The car's position relative to the robot, in the robot's right, up and forward axes.
  engine::Vector3 carOffset;
  engine::Handle<engine::BoxCollider> transformationCollider;
  bool isPlayer = false;
  float animationDirection = 1;
  int SpaceCheckMask = 0;
  float transformationTryCD = 1;

  // Found at set-up.
  engine::Handle<engine::Animator> mainAnimator;
  engine::Handle<engine::Animator> transformAnimator;
  engine::Handle<AnimationController> mainController;
  engine::Handle<engine::Behaviour> baseNpc;
  engine::Vector3 trColSize;
  engine::Vector3 trColCenter;
  engine::Handle<HitEntity> owner;
  engine::Handle<engine::Behaviour> dontGoThroughThings;
  engine::Handle<engine::Rigidbody> rb;

  // State.
  engine::Handle<engine::GameObject> car;
  float transformationStartTime = 0;
  bool inited = false;
  float hitTimer = 0;
  int bigDynamicLayer = 0;
  float transformationTryTime = -1000;

  Transformer() = default;
  Transformer(const Transformer& o);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override { Effects(collision); }

  void Init(TransformerForm form);
  void DeInit();
  void Transform();
  void Transform(contracts::IDrivableVehicle* existingCar, HitEntity* target);
  bool EnoughSpaceForRobot() const;
  bool EnoughSpaceForCar() const;
  void ResetToRobotForm();
  void Effects(const engine::Collision& collision);
  contracts::IDrivableVehicle* CurrentCar() const;

 private:
  engine::Routine TransformToCarCorutine();
  engine::Routine TransformToRobotCorutine(engine::Handle<contracts::IDrivableVehicle> existingCar,
                                           engine::Handle<HitEntity> target);
  void SetControllerEnabled(bool on);
  float Now() const;
  engine::Vector3 OffsetInRobotAxes() const;
};
