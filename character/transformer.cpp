/*
 * Turns a robot character into a drivable car and back. Transform checks the cool-down and the
 * free space, then starts one of two coroutines, with transformating as the lock that keeps a
 * second one out. On the way to the car the collider grows in FixedUpdate, then a pooled car takes
 * the robot's place and speed, shares its health and becomes its parent; the way back undoes this.
 * ResetToRobotForm does the return at once. Init must have run before, as it caches the components
 * and the collider's full size.
 */
#include "character/transformer.h"

#include "character/animation_controller.h"
#include "contracts/hit_entity.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_input_manager.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "contracts/i_point_sound_manager.h"
#include "contracts/i_vehicle_status.h"
#include "core/pool_manager.h"
#include "engine/base/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

using engine::Quaternion;
using engine::Vector3;
using contracts::IDrivableVehicle;

void Transformer::Bind() {
  engine::RegisterType<Transformer>("Transformer")
      .Field("DebugLog", &Transformer::DebugLog)
      .Field("currentForm", &Transformer::currentForm)
      .Field("robotModel", &Transformer::robotModel)
      .Field("transformationModel", &Transformer::transformationModel)
      .Field("timeToTPose", &Transformer::timeToTPose)
      .Field("timeToTransformation", &Transformer::timeToTransformation)
      .Field("carPrefab", &Transformer::carPrefab)
      .Field("carOffset", &Transformer::carOffset)
      .Field("transformationCollider", &Transformer::transformationCollider)
      .Field("isPlayer", &Transformer::isPlayer)
      .Field("animationDirection", &Transformer::animationDirection)
      .Field("SpaceCheckMask", &Transformer::SpaceCheckMask)
      .Field("transformationTryCD", &Transformer::transformationTryCD);
}

// Takes the same settings that Bind registers. The car, the lock, the cached components and the
// inited flag are left out, so a copy goes through Init itself.
Transformer::Transformer(const Transformer& o)
    : engine::Behaviour(o),
      DebugLog(o.DebugLog),
      currentForm(o.currentForm),
      robotModel(o.robotModel),
      transformationModel(o.transformationModel),
      timeToTPose(o.timeToTPose),
      timeToTransformation(o.timeToTransformation),
      carPrefab(o.carPrefab),
      carOffset(o.carOffset),
      transformationCollider(o.transformationCollider),
      isPlayer(o.isPlayer),
      animationDirection(o.animationDirection),
      SpaceCheckMask(o.SpaceCheckMask),
      transformationTryCD(o.transformationTryCD) {}

float Transformer::Now() const { return engine::Time::time(); }

// carOffset runs along the robot's own axes and ignores scale: with the robot upright and facing
// world +x, an offset of (0, 0, 2) gives (2, 0, 0). It is added when the car is placed and
// subtracted when the robot returns.
Vector3 Transformer::OffsetInRobotAxes() const {
  engine::Transform* t = transform();
  return t->right() * carOffset.x + t->up() * carOffset.y + t->forward() * carOffset.z;
}

IDrivableVehicle* Transformer::CurrentCar() const {
  engine::GameObject* c = car.get();
  return c ? c->GetComponent<IDrivableVehicle>() : nullptr;
}

void Transformer::Start() {
  int terrain = engine::LayerMask::NameToLayer("Terrain");
  // A bit mask, not a layer number: layer 8 would give 256. An unknown layer gives 0, which
  // excludes nothing where the mask is used.
  bigDynamicLayer = terrain >= 0 ? 1 << terrain : 0;
  Init(TransformerForm::Robot);
}

void Transformer::Init(TransformerForm form) {
  if (inited) return;
  if (DebugLog) engine::Log::Info("Заинициэйтился");
  if (robotModel) robotModel->SetActive(true);
  currentForm = form;
  mainAnimator = GetComponent<engine::Animator>();
  if (transformationModel) transformAnimator = transformationModel->GetComponentInChildren<engine::Animator>(true);
  mainController = GetComponent<AnimationController>();
  if (engine::BoxCollider* box = transformationCollider.get()) {
    // The full size is saved before the box is shrunk below; FixedUpdate grows towards it and
    // EnoughSpaceForCar tests with it.
    trColSize = box->size();
    trColCenter = box->center();
  }
  if (transformationModel) transformationModel->SetActive(false);
  if (engine::BoxCollider* box = transformationCollider.get()) {
    box->set_size(Vector3::zero());
    box->set_center(Vector3::zero());
    // If the collider sits on the robot itself, switching its object off would switch off the
    // robot.
    if (box->gameObject() != gameObject()) box->gameObject()->SetActive(false);
  }
  owner = GetComponent<HitEntity>();
  rb = GetComponent<engine::Rigidbody>();
  inited = true;
}

void Transformer::DeInit() {
  StopAllCoroutines();
  // A stopped coroutine never reaches its own reset of the lock, and Transform would refuse from
  // then on.
  transformating = false;
  if (transformationModel) transformationModel->SetActive(false);
  if (robotModel) robotModel->SetActive(false);
  inited = false;
}

void Transformer::Update() {
  if (isPlayer && !transformating) {
    if (auto* inputs = core::Seam<contracts::IInputManager>::Find())
      if (inputs->GetInput<bool>(InputType::Action, false)) Transform();
  }
  if (engine::Animator* a = mainAnimator.get()) a->set_applyRootMotion(!transformating);
}

void Transformer::FixedUpdate() {
  // currentForm stays Robot until the car animation has ended, so the box grows during that
  // change.
  if (!transformating || currentForm != TransformerForm::Robot) return;
  engine::BoxCollider* box = transformationCollider.get();
  if (!box || timeToTransformation <= 0) return;
  // With timeToTransformation at 2, half a second in gives 0.25: a quarter of the size, and the
  // centre moved a quarter of the way.
  float f = engine::Mathf::Clamp01((Now() - transformationStartTime) / timeToTransformation);
  box->set_size(trColSize * f);
  box->set_center(trColCenter * f);
}

void Transformer::Transform() { Transform(nullptr, nullptr); }

void Transformer::Transform(IDrivableVehicle* existingCar, HitEntity* target) {
  if (transformating || Now() - transformationTryTime < transformationTryCD) return;
  // Stamped before the space checks, so a try refused for lack of room also starts the cool-down.
  transformationTryTime = Now();
  bool started = false;
  // A given car means a return to robot, even when currentForm already says Robot.
  if (currentForm == TransformerForm::Car || existingCar) {
    if (EnoughSpaceForRobot()) {
      StartCoroutine(TransformToRobotCorutine(existingCar, target));
      started = true;
    }
  } else if (EnoughSpaceForCar()) {
    StartCoroutine(TransformToCarCorutine());
    started = true;
  }
  core::Seam<contracts::IPointSoundManager>::Get().PlaySoundAtPoint(
      transform()->position(), started ? TypeOfSound::TransformationMain : TypeOfSound::Fail);
}

bool Transformer::EnoughSpaceForRobot() const {
  engine::Transform* parent = transform()->parent();
  if (currentForm == TransformerForm::Robot || !parent) return true;
  // The ray starts 0.2 above the spot where the robot will stand, so the ground there doesn't
  // block it, and reaches 4.2 above that spot.
  Vector3 origin = parent->position() - OffsetInRobotAxes() + transform()->up() * 0.2f;
  return !engine::Physics::Raycast(origin, transform()->up(), 4, SpaceCheckMask,
                                   engine::QueryTriggerInteraction::Ignore);
}

bool Transformer::EnoughSpaceForCar() const {
  if (currentForm == TransformerForm::Car) return true;
  engine::BoxCollider* box = transformationCollider.get();
  if (!box) return true;
  engine::Transform* t = box->transform();
  // Terrain is taken out of the mask, so the ground under the robot doesn't count as an obstacle.
  int mask = SpaceCheckMask & ~bigDynamicLayer;
  Vector3 scale = t->lossyScale();
  // CheckBox takes half sizes: 2 long at a scale of 1.5 gives 1.5. The saved size is used because
  // the box itself is shrunk.
  Vector3 half(trColSize.x * scale.x * 0.5f, trColSize.y * scale.y * 0.5f, trColSize.z * scale.z * 0.5f);
  // The centre turned with the collider, as the collider will stand once grown.
  Vector3 centre = t->TransformPoint(trColCenter);
  return !engine::Physics::CheckBox(centre, half, t->rotation(), mask, engine::QueryTriggerInteraction::Ignore);
}

void Transformer::SetControllerEnabled(bool on) {
  if (AnimationController* c = mainController.get()) c->set_enabled(on);
  if (engine::Behaviour* npc = baseNpc.get()) npc->set_enabled(on);
}

engine::Routine Transformer::TransformToCarCorutine() {
  // Locked before the first wait, so a second press during the pose is refused.
  transformating = true;
  auto* player = GetComponent<Player>();
  if (isPlayer) {
    if (auto* cm = core::Seam<contracts::ICameraManager>::Find())
      if (auto* m = cm->GetCurrentCameraMode()) m->SetCameraConfigMode("Default");
  }
  co_await engine::WaitForSeconds(timeToTPose);
  SetControllerEnabled(false);
  transformationStartTime = Now();
  if (engine::BoxCollider* box = transformationCollider.get()) {
    // Zeroed before it is switched on, so it can't appear at full size and shove its surroundings.
    box->set_size(Vector3::zero());
    box->gameObject()->SetActive(true);
  }
  Vector3 velocity;
  if (engine::Rigidbody* body = rb.get()) {
    // Kept for the car: the body is stopped below and its speed would be lost.
    velocity = body->velocity();
    body->set_isKinematic(true);
    body->set_velocity(Vector3::zero());
  }
  if (robotModel) robotModel->SetActive(false);
  if (transformationModel) transformationModel->SetActive(true);
  if (engine::Animator* a = transformAnimator.get()) {
    a->SetFloat("SpeedMultipler", animationDirection);
    a->SetBool("Transformating", true);
  }
  co_await engine::WaitForSeconds(timeToTransformation);
  if (engine::Animator* a = transformAnimator.get()) a->SetBool("Transformating", false);
  if (transformationModel) transformationModel->SetActive(false);
  currentForm = TransformerForm::Car;
  if (engine::BoxCollider* box = transformationCollider.get())
    if (box->gameObject() != gameObject()) box->gameObject()->SetActive(false);
  if (isPlayer)
    if (AnimationController* c = mainController.get()) c->ExitAnimEnd();
  engine::GameObject* carObject = nullptr;
  if (PoolManager* pool = PoolManager::instance(); pool && carPrefab) carObject = pool->GetFromPool(carPrefab.get());
  if (!carObject) {
    engine::Log::Error(name() + ": no car to turn into");
    transformating = false;
    co_return;
  }
  // Placed and linked while inactive, so that the car wakes up already in position and with shared
  // health.
  carObject->SetActive(false);
  carObject->transform()->SetPositionAndRotation(transform()->position() + OffsetInRobotAxes(), transform()->rotation());
  auto* vehicle = carObject->GetComponent<IDrivableVehicle>();
  if (vehicle) {
    vehicle->SetTransformer(true);
    if (auto* status = vehicle->GetVehicleStatus()) status->ShareHealthOf(owner.get());
  }
  carObject->SetActive(true);
  if (vehicle)
    if (engine::Rigidbody* carBody = vehicle->MainRigidbody()) carBody->set_velocity(velocity);
  car = carObject;
  // As a child the robot travels with the car; EnoughSpaceForRobot relies on this parent.
  transform()->SetParent(carObject->transform(), true);
  if (isPlayer) {
    if (auto* pim = PlayerInteractionsManager::Instance()) pim->InstantEnterVehicle(vehicle, true);
    transformating = false;
    if (AnimationController* c = mainController.get()) c->ExitAnimStart();
  } else {
    transformating = false;
  }
  (void)player;
}

engine::Routine Transformer::TransformToRobotCorutine(engine::Handle<IDrivableVehicle> existingCar,
                                                      engine::Handle<HitEntity> target) {
  transformating = true;
  if (existingCar) {
    // A robot that starts out from a given car may not have been set up yet; Init does nothing if
    // it has.
    Init(TransformerForm::Robot);
    car = dynamic_cast<engine::Component*>(existingCar.get())->gameObject();
  }
  if (engine::Rigidbody* body = rb.get()) body->set_isKinematic(true);
  SetControllerEnabled(false);
  if (robotModel) robotModel->SetActive(false);
  if (transformationModel) transformationModel->SetActive(true);
  if (engine::Animator* a = transformAnimator.get()) {
    a->SetFloat("SpeedMultipler", animationDirection);
    a->SetBool("Transformating", true);
  }
  if (DebugLog) engine::Log::Info("Начал проигрывать трансформацию");
  engine::GameObject* carObject = car.get();
  if (isPlayer) {
    if (AnimationController* c = mainController.get()) c->ExitAnimStart();
    if (auto* pim = PlayerInteractionsManager::Instance()) pim->InstantExitVehicle(true);
    if (carObject) transform()->set_position(carObject->transform()->position() - OffsetInRobotAxes());
  } else if (carObject) {
    // Detached before the car goes back to the pool, or the robot would be switched off with it.
    transform()->SetParent(nullptr, true);
    transform()->set_position(carObject->transform()->position() - OffsetInRobotAxes());
  }
  if (carObject) {
    // Sharing ends before the car is returned, so its next user doesn't get this robot's health.
    if (auto* vehicle = carObject->GetComponent<IDrivableVehicle>())
      if (auto* status = vehicle->GetVehicleStatus()) status->ShareHealthOf(nullptr);
    if (PoolManager* pool = PoolManager::instance(); !pool || !pool->ReturnToPool(carObject))
      carObject->SetActive(false);
  }
  car = nullptr;
  co_await engine::WaitForSeconds(timeToTransformation);
  if (DebugLog) engine::Log::Info("Закончил проигрывать трансформацию");
  if (engine::Animator* a = transformAnimator.get()) a->SetBool("Transformating", false);
  if (robotModel) robotModel->SetActive(true);
  if (transformationModel) transformationModel->SetActive(false);
  // Control and physics come back after the animation; until then the body is kinematic.
  SetControllerEnabled(true);
  currentForm = TransformerForm::Robot;
  if (engine::Rigidbody* body = rb.get()) body->set_isKinematic(false);
  if (isPlayer)
    if (AnimationController* c = mainController.get()) c->ExitAnimEnd();
  (void)target;  // the smart NPC controller takes the target once NPC robots come
  transformating = false;
}

// Does the whole return in one call: no animation, no space check and no cool-down.
void Transformer::ResetToRobotForm() {
  engine::GameObject* carObject = car.get();
  if (isPlayer) {
    if (AnimationController* c = mainController.get()) c->ExitAnimStart();
    if (auto* pim = PlayerInteractionsManager::Instance()) pim->InstantExitVehicle(false);
  } else {
    transform()->SetParent(nullptr, true);
  }
  if (carObject) {
    engine::Transform* ct = carObject->transform();
    // The offset is taken in the robot's axes as they are now, before the rotation below changes
    // them.
    transform()->set_position(ct->position() - OffsetInRobotAxes());
    Vector3 f = ct->forward();
    f.y = 0;
    // The car's heading is kept but its tilt isn't: (0, 0.5, 0.87) becomes (0, 0, 1). A car
    // standing on its nose leaves nothing to normalise, so the robot keeps its rotation.
    if (f.sqrMagnitude() > 1e-6f) transform()->set_rotation(Quaternion::LookRotation(f.normalized()));
    if (auto* vehicle = carObject->GetComponent<IDrivableVehicle>())
      if (auto* status = vehicle->GetVehicleStatus()) status->ShareHealthOf(nullptr);
    if (PoolManager* pool = PoolManager::instance(); !pool || !pool->ReturnToPool(carObject))
      carObject->SetActive(false);
  }
  car = nullptr;
  if (HitEntity* o = owner.get()) o->Health.Setup();
  SetControllerEnabled(true);
  currentForm = TransformerForm::Robot;
  if (isPlayer)
    if (AnimationController* c = mainController.get()) c->ExitAnimEnd();
}

void Transformer::Effects(const engine::Collision& collision) {
  if (collision.contacts.empty() || !collision.gameObject) return;
  int layer = collision.gameObject->layer();
  if ((1 << layer) & bigDynamicLayer) return;
  contracts::IPointSoundManager* sounds = &core::Seam<contracts::IPointSoundManager>::Get();
  const auto& contact = collision.contacts[0];
  // Just the part of the speed along the normal counts, so scraping along a wall at 20 while
  // moving into it at 2 gives 2.
  float impact = std::abs(Vector3::Dot(collision.relativeVelocity, contact.normal));
  if (impact <= relativeSpeedForHitSmallDynamic) return;
  if (layer == engine::LayerMask::NameToLayer("Character")) {
    sounds->PlaySoundAtPoint(contact.point, TypeOfSound::CarHitHuman);
  } else if (layer == engine::LayerMask::NameToLayer("SmallDynamic") && !collision.rigidbody) {
    // Small objects with a rigidbody make no sound here; for the rest, an impact equal to
    // relativeSpeedForStrongHit already counts as strong.
    sounds->PlaySoundAtPoint(contact.point,
                             impact < relativeSpeedForStrongHit ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
  }
}
