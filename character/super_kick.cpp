#include "character/super_kick.h"

#include <string>

#include "camera/controls.h"
#include "character/animation_controller.h"
#include "character/human.h"
#include "character/player.h"
#include "character/player_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"
#include "world/point_sound_manager.h"

using engine::Vector3;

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

void SuperKick::OnTriggerStay(engine::Collider& other) {
  if (!targetCollider) targetCollider = &other;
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
  if (!targetCollider || !player) return;
  distance = Vector3::Distance(targetCollider->transform()->position(), player->transform()->position());
  isEnoughClose = distance <= MaxKickDistance;
  if (!isEnoughClose) targetCollider = nullptr;
}

void SuperKick::FixedUpdate() {
  GroundCheck();
  DistanceCheck();
  kickTimer -= engine::Time::deltaTime();
}

void SuperKick::KickConditions() {
  bool transforming = hooks().transforming && player && player->IsTransformer && hooks().transforming(player.get());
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
  Invoke([this] { MainKickBehaviour(); }, TimeOffsetForAnimation);
  StaminaProcessing(true);
}

void SuperKick::StaminaProcessing(bool spendStamina) {
  if (!player) return;
  isEnoughStamina = player->stats.stamina.Current >= static_cast<float>(staminaForKick);
  if (spendStamina) player->stats.stamina.SetAmount(-static_cast<float>(staminaForKick));
}

void SuperKick::Update() {
  KickConditions();
  EnableButton();
  KickProcessing();
  StaminaProcessing(false);
}

void SuperKick::PlaySound(int type) {
  if (PointSoundManager* s = PointSoundManager::Instance())
    s->PlaySoundAtPoint(transform()->position(), static_cast<TypeOfSound>(type));
}

void SuperKick::MainKickBehaviour() {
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
  if (hooks().kickNpc && hooks().kickNpc(*this, body)) {
    PlaySound(static_cast<int>(TypeOfSound::KickHumen));
    return;
  }
  // A humanoid body of this game: down as a ragdoll, its hips launched, then the kick's damage.
  Human* human = body ? body->GetComponent<Human>() : targetCollider->GetComponentInParent<Human>();
  if (!human || !player) return;
  engine::GameObject* ragdoll = nullptr;
  human->ReplaceOnRagdoll(true, ragdoll, false);
  if (ragdoll)
    if (auto* hips = ragdoll->GetComponentInChildren<engine::Rigidbody>()) Push(hips, multipliers.human);
  human->OnHit(DamageType::MeleeHit, player.get(), kickDamage, human->transform()->position(),
               player->transform()->forward(), 0);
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
  prop->ReplaceOnDynamic(Vector3::zero(), Vector3::zero());
  Push(prop->Body(), multipliers.PDO);
  PlaySound(static_cast<int>(TypeOfSound::KickObj));
}

void SuperKick::KickRagdoll(engine::Rigidbody* body) {
  if (!(hooks().kickRagdoll && hooks().kickRagdoll(*this, body))) {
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
  if (hooks().kickVehicle && hooks().kickVehicle(*this, body)) {
    PlaySound(static_cast<int>(TypeOfSound::KickCar));
    return;
  }
  KickSimpleRigidbody(body);
}

void SuperKick::KickVehicle(engine::Rigidbody* body) {
  if (hooks().kickVehicle && hooks().kickVehicle(*this, body)) PlaySound(static_cast<int>(TypeOfSound::KickCar));
}

void SuperKick::KickSimpleRigidbody(engine::Rigidbody* body) {
  Push(body, multipliers.PDO);
  PlaySound(static_cast<int>(TypeOfSound::KickObj));
}

void SuperKick::Push(engine::Rigidbody* r, float multiplier) {
  engine::Log::Info("PUSH FORCE = " + std::to_string(multiplier), this);
  isInKickState = false;
  if (!r) return;
  engine::Transform* kicker = player ? player->transform() : transform();
  Vector3 force = (kicker->forward() * HorizontalPushForce + kicker->up() * VerticalPushForce) *
                  ((IgnoreMass ? r->mass() : 1.0f) * multiplier);
  r->AddForceAtPosition(force, kicker->position() + Vector3::up(), engine::ForceMode::Force);
  r->AddTorque(-kicker->up());
}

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
