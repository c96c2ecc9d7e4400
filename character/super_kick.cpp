/*
 * Picks a kick target from the trigger volume and launches it when the kick button is pressed. The
 * trigger callbacks set and drop targetCollider, FixedUpdate refreshes ground, distance and timer,
 * and Update combines them into isAbleToKick, shows the button and reads the press. A press only
 * schedules MainKickBehaviour, which looks at the target again after the delay and picks a handler
 * by layer; the handlers hand the body on to Push. isInKickState is static, so all instances share
 * it.
 */
#include "character/super_kick.h"

#include <string>

#include "contracts/controls.h"
#include "character/animation_controller.h"
#include "character/human.h"
#include "character/player.h"
#include "character/player_manager.h"
#include "character/transformer.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_humanoid_status_npc.h"
#include "contracts/i_ragdoll_damage_reciever.h"
#include "contracts/i_point_sound_manager.h"
#include "contracts/i_vehicle_status.h"
#include "contracts/ragdoll_mark.h"
#include "contracts/weapon_name_list.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::Vector3;

// Takes the settings and nothing else: target, timer, flags and the two component handles start at
// their defaults, and Start looks the components up again for the copy.
SuperKick::SuperKick(const SuperKick& o)
    : engine::Behaviour(o),
      SuperKickButton(o.SuperKickButton),
      TimeOffsetForAnimation(o.TimeOffsetForAnimation),
      kickDamage(o.kickDamage),
      HorizontalPushForce(o.HorizontalPushForce),
      VerticalPushForce(o.VerticalPushForce),
      IgnoreMass(o.IgnoreMass),
      staminaForKick(o.staminaForKick),
      multipliers(o.multipliers),
      CharacterLayerIndex(o.CharacterLayerIndex),
      SmallDynamicLayerIndex(o.SmallDynamicLayerIndex),
      BigDynamicLayerIndex(o.BigDynamicLayerIndex) {}

void SuperKick::Start() {
  if (!animationController) animationController = GetComponentInParent<AnimationController>();
  if (!player)
    if (PlayerManager* pm = PlayerManager::Instance()) player = pm->Player.get();
  if (!player) player = GetComponentInParent<::Player>();
}

void SuperKick::Reset() {
  isAbleToKick = false;
  isInKickState = false;
  if (SuperKickButton) SuperKickButton->SetActive(false);
}

// The first solid collider is kept until it leaves, is deactivated or gets too far away; listening
// to stay rather than enter lets another one already inside take its place.
void SuperKick::OnTriggerStay(engine::Collider& other) {
  // Another volume (a sensor, a pickup's trigger) is nothing to kick.
  if (!targetCollider && !other.isTrigger()) targetCollider = &other;
}

void SuperKick::OnTriggerExit(engine::Collider& other) {
  if (targetCollider.get() != &other) return;
  targetCollider = nullptr;
  isInKickState = false;
}

void SuperKick::GroundCheck() {
  AnimationController* ac = animationController.get();
  isGrounded = ac && ac->AnimOnGround && !(player && player->IsSwiming);
}

void SuperKick::DistanceCheck() {
  if (targetCollider && !targetCollider->gameObject()->activeInHierarchy()) targetCollider = nullptr;
  // isEnoughClose keeps its last value on this path; KickConditions also asks for a target, so an
  // old true can't allow a kick without one.
  if (!targetCollider || !player) return;
  distance = Vector3::Distance(targetCollider->transform()->position(), player->transform()->position());
  // Measured between the two transforms' positions, not their surfaces. The limit is inclusive: 5
  // passes, 5.1 drops the target until OnTriggerStay picks one again.
  isEnoughClose = distance <= MaxKickDistance;
  if (!isEnoughClose) targetCollider = nullptr;
}

void SuperKick::FixedUpdate() {
  GroundCheck();
  DistanceCheck();
  // Runs on below zero. KickConditions needs a value under zero, so a timer at its initial 0 takes
  // one step before the first kick is allowed.
  kickTimer -= engine::Time::deltaTime();
}

void SuperKick::KickConditions() {
  const ::Transformer* robot = player && player->IsTransformer ? player->Transformer.get() : nullptr;
  bool transforming = robot && robot->transformating;
  isAbleToKick = targetCollider && isGrounded && isEnoughStamina && isEnoughClose && player && !player->MoveToCar &&
                 player->enabled() && kickTimer < 0 && !transforming;
}

void SuperKick::EnableButton() {
  if (SuperKickButton && SuperKickButton->activeSelf() != isAbleToKick) SuperKickButton->SetActive(isAbleToKick);
}

void SuperKick::StartAnim() {
  if (AnimationController* ac = animationController.get())
    if (ac->MainAnimator) ac->MainAnimator->SetTrigger("DoAbility");
}

void SuperKick::KickProcessing() {
  if (!Controls::GetButtonDown(SuperKickAxisName) || !isAbleToKick) return;
  kickTimer = 3;
  isInKickState = true;
  StartAnim();
  // The hit waits for the animation. The target isn't stored with the call, so whatever is in
  // targetCollider when the delay ends gets the kick.
  Invoke([this] { MainKickBehaviour(); }, TimeOffsetForAnimation);
  StaminaProcessing(true);
}

void SuperKick::StaminaProcessing(bool spendStamina) {
  if (!player) return;
  // Tested before the spend, so the flag describes the amount before this kick; Update's closing
  // call with false brings it up to date in the same frame.
  isEnoughStamina = player->stats.stamina.Current >= static_cast<float>(staminaForKick);
  if (spendStamina) player->stats.stamina.SetAmount(-static_cast<float>(staminaForKick));
}

// The order matters: the button and the press both use isAbleToKick, so it is computed first;
// otherwise a press would be judged by the last frame's conditions.
void SuperKick::Update() {
  KickConditions();
  EnableButton();
  KickProcessing();
  StaminaProcessing(false);
}

void SuperKick::PlaySound(int type) {
  // A scene without its point sounds stays silent (no error per kick).
  if (auto* s = core::Seam<contracts::IPointSoundManager>::Find())
    s->PlaySoundAtPoint(transform()->position(), static_cast<TypeOfSound>(type));
}

void SuperKick::MainKickBehaviour() {
  // The target may have left or been dropped during the delay; the kick then ends with no hit,
  // though its stamina and cool-down are already used.
  engine::Collider* target = targetCollider.get();
  if (!target) {
    isInKickState = false;
    return;
  }
  engine::Rigidbody* body = target->attachedRigidbody();
  int layer = target->gameObject()->layer();
  if (layer == CharacterLayerIndex)
    CharacterLayerProcessing(body);
  else if (layer == SmallDynamicLayerIndex)
    SmallDynamicLayerProcessing(body);
  else if (layer == BigDynamicLayerIndex)
    BigDynamicLayerProcessing(body);
  else
    engine::Log::Error("Try to kick an unknown layer! " + target->gameObject()->name(), this);
}

void SuperKick::CharacterLayerProcessing(engine::Rigidbody* body) { KickNPC(body); }

void SuperKick::KickNPC(engine::Rigidbody* body) {
  if (!player) return;
  engine::GameObject* target = body ? body->gameObject() : targetCollider->gameObject();
  Vector3 hitVector = player->transform()->forward();
  if (auto* npc = target->GetComponent<contracts::IHumanoidStatusNPC>()) {
    // Changing the controller may remove the NPC, so its handle is asked again before the pointer
    // is used.
    engine::Handle<contracts::IHumanoidStatusNPC> alive(npc);
    npc->ChangeControllerToSmart();
    if (!alive) return;
    HitEntity& status = npc->Status();
    if (status.DeadByDamage(kickDamage)) status.KilledByAbillity = WeaponNameList::Ability;
    if (npc->IsRagdollable()) {
      engine::GameObject* ragdoll = nullptr;
      // The ragdoll gets the health that will be left, worked out before OnHit: 150 with a kick of
      // 100 gives 50, while 80 gives -20.
      npc->ReplaceOnRagdoll(status.Health.Current - kickDamage, ragdoll);
      if (engine::Transform* hips = npc->GetRagdollHips())
        if (auto* hipsBody = hips->GetComponent<engine::Rigidbody>()) Push(hipsBody, multipliers.human);
    }
    status.OnHit(DamageType::MeleeHit, player.get(), kickDamage, status.transform()->position(), hitVector, 0);
    PlaySound(static_cast<int>(TypeOfSound::KickHumen));
    isInKickState = false;
    return;
  }
  // Any other body of this game's humans: down as a ragdoll, its hips launched, then the damage.
  Human* human = target->GetComponent<Human>();
  if (!human) human = targetCollider->GetComponentInParent<Human>();
  if (!human) return;
  engine::GameObject* ragdoll = nullptr;
  human->ReplaceOnRagdoll(true, ragdoll, false);
  if (ragdoll)
    if (auto* hips = ragdoll->GetComponentInChildren<engine::Rigidbody>()) Push(hips, multipliers.human);
  human->OnHit(DamageType::MeleeHit, player.get(), kickDamage, human->transform()->position(), hitVector, 0);
  PlaySound(static_cast<int>(TypeOfSound::KickHumen));
  isInKickState = false;
}

void SuperKick::SmallDynamicLayerProcessing(engine::Rigidbody* body) {
  PseudoDynamicObject* prop = body ? body->GetComponent<PseudoDynamicObject>() : nullptr;
  if (!prop && targetCollider) prop = targetCollider->GetComponent<PseudoDynamicObject>();
  if (prop) {
    KickPDO(body);
    return;
  }
  KickRagdoll(body);
}

void SuperKick::KickPDO(engine::Rigidbody* body) {
  PseudoDynamicObject* prop = body ? body->GetComponent<PseudoDynamicObject>() : nullptr;
  if (!prop && targetCollider) prop = targetCollider->GetComponent<PseudoDynamicObject>();
  if (!prop) return;
  // The prop is made dynamic before its Body() is read; both vectors are zero, so the launch comes
  // from Push.
  prop->ReplaceOnDynamic(Vector3::zero(), Vector3::zero());
  Push(prop->Body(), multipliers.PDO);
  PlaySound(static_cast<int>(TypeOfSound::KickObj));
}

void SuperKick::KickRagdoll(engine::Rigidbody* body) {
  // The body and up to six of its parents: the first ragdoll bone or dead-body mark found.
  engine::Transform* at = body ? body->transform() : targetCollider->transform();
  HitEntity* reciever = nullptr;
  RagdollMark* mark = nullptr;
  for (int depth = 0; at && depth <= 6 && !reciever && !mark; ++depth, at = at->parent()) {
    auto* bone = at->gameObject()->GetComponent<contracts::IRagdollDamageReciever>();
    // On one object a bone wins over a mark, and the nearest object up the chain wins over those
    // above it.
    reciever = bone ? &bone->Reciever() : nullptr;
    if (!reciever) mark = at->gameObject()->GetComponent<RagdollMark>();
  }
  if (reciever) {
    // The hit can destroy the receiver, so the push is made only if the handle still holds.
    engine::Handle<HitEntity> held(reciever);
    reciever->OnHit(DamageType::MeleeHit, player.get(), kickDamage, reciever->transform()->position(),
                    player ? player->transform()->forward() : transform()->forward(), 0);
    if (held) Push(reciever->GetComponent<engine::Rigidbody>(), multipliers.ragdoll);
  } else if (mark) {
    engine::Rigidbody* marked = mark->GetComponent<engine::Rigidbody>();
    Push(marked ? marked : body, multipliers.ragdoll);
  } else {
    engine::Log::Error("Can't find ragdoll for kick", this);
    return;
  }
  PlaySound(static_cast<int>(TypeOfSound::KickHumen));
}

void SuperKick::BigDynamicLayerProcessing(engine::Rigidbody* body) {
  if (!body) {
    SmallDynamicLayerProcessing(body);
    return;
  }
  if (body->GetComponent<contracts::IDrivableVehicle>()) {
    KickVehicle(body);
    return;
  }
  KickSimpleRigidbody(body);
}

void SuperKick::KickVehicle(engine::Rigidbody* body) {
  auto* vehicle = body->GetComponent<contracts::IDrivableVehicle>();
  if (!vehicle) return;
  engine::Handle<engine::Rigidbody> held(body);
  if (auto* status = dynamic_cast<HitEntity*>(vehicle->GetVehicleStatus()))
    status->OnHit(DamageType::MeleeHit, player.get(), kickDamage, body->transform()->position(),
                  player ? player->transform()->forward() : transform()->forward(), 0);
  // The damage may have destroyed the vehicle and its body with it.
  if (!held) return;
  bool motorcycle = vehicle->GetVehicleType() == VehicleType::Motorbike;
  Push(body, motorcycle ? multipliers.motorcycle : multipliers.car);
  PlaySound(static_cast<int>(TypeOfSound::KickCar));
}

void SuperKick::KickSimpleRigidbody(engine::Rigidbody* body) {
  Push(body, multipliers.PDO);
  PlaySound(static_cast<int>(TypeOfSound::KickObj));
}

void SuperKick::Push(engine::Rigidbody* r, float multiplier) {
  engine::Log::Info("PUSH FORCE = " + std::to_string(multiplier), this);
  // Cleared before the null check, so a target without a rigidbody also ends the kick state.
  isInKickState = false;
  if (!r) return;
  engine::Transform* kicker = player ? player->transform() : transform();
  // ForceMode::Force divides by mass, so multiplying by it first makes light and heavy bodies gain
  // the same speed. With the default forces, a mass of 80 and a multiplier of 1 the force is 56000
  // forward and 20000 up; without IgnoreMass it is 700 and 250.
  Vector3 force = (kicker->forward() * HorizontalPushForce + kicker->up() * VerticalPushForce) *
                  ((IgnoreMass ? r->mass() : 1.0f) * multiplier);
  // Applied one unit above the kicker's position rather than at the body's centre, so it can
  // tumble the body as well as launch it.
  r->AddForceAtPosition(force, kicker->position() + Vector3::up(), engine::ForceMode::Force);
  r->AddTorque(-kicker->up());
}

// The registered fields are the same ones the copy constructor takes; a new setting belongs in
// both.
void SuperKick::Bind() {
  engine::RegisterType<SuperKick>("SuperKick")
      .Field("SuperKickButton", &SuperKick::SuperKickButton)
      .Field("TimeOffsetForAnimation", &SuperKick::TimeOffsetForAnimation)
      .Field("kickDamage", &SuperKick::kickDamage)
      .Field("HorizontalPushForce", &SuperKick::HorizontalPushForce)
      .Field("VerticalPushForce", &SuperKick::VerticalPushForce)
      .Field("IgnoreMass", &SuperKick::IgnoreMass)
      .Field("staminaForKick", &SuperKick::staminaForKick)
      .Field("multipliers", &SuperKick::multipliers)
      .Field("CharacterLayerIndex", &SuperKick::CharacterLayerIndex)
      .Field("SmallDynamicLayerIndex", &SuperKick::SmallDynamicLayerIndex)
      .Field("BigDynamicLayerIndex", &SuperKick::BigDynamicLayerIndex);
}
