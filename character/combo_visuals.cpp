/*
 * Switches particle and trail effects for combos and flight. The combo effects extend a base
 * activation with one-shot particles and then with trail objects. TriggerableVFX plays and stops
 * its particle systems on events: Start subscribes through SetTriggerEvent and OnDestroy undoes it
 * through UnsetTriggerEvent, and VFXTriggerableOnFly ties these to the super flight and player
 * events.
 */
#include "character/animation_controller.h"
#include "character/base_combo_vfx.h"
#include "character/player.h"
#include "character/player_manager.h"
#include "character/trailed_combo_vfx.h"
#include "character/triggerable_vfx.h"
#include "character/vfx_triggerable_on_fly.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"

void BaseComboVFX::ActivateFX() {
  BaseParticlesVFX::ActivateFX();
  for (const auto& p : OneshotParticles)
    if (p) p->Emit(1);
}

void TrailedComboVFX::ActivateFX() {
  BaseComboVFX::ActivateFX();
  for (const auto& t : Trails)
    if (t) t->gameObject()->SetActive(true);
}

void TrailedComboVFX::DeactivateFX() {
  BaseParticlesVFX::DeactivateFX();
  for (const auto& t : Trails)
    if (t) t->gameObject()->SetActive(false);
}

void TriggerableVFX::Start() {
  StopVFX();
  SetTriggerEvent();
}

void TriggerableVFX::OnDestroy() {
  StopVFX();
  // The handlers are bound to this object, so they must be removed before it is gone.
  UnsetTriggerEvent();
}

void TriggerableVFX::StartVFX() {
  if (ShowDebug && GameManager::ShowDebugs) engine::Log::Info("We are starting..", this);
  for (const auto& p : ParticleSystems)
    if (p) p->Play();
}

void TriggerableVFX::StopVFX() {
  if (ShowDebug && GameManager::ShowDebugs) engine::Log::Info("Stop this shit!", this);
  for (const auto& p : ParticleSystems)
    if (p) p->Stop();
}

void VFXTriggerableOnFly::Start() {
  // The stop of the base start hook is not part of this one.
  PlayerManager* pm = PlayerManager::Instance();
  // A flight already under way has raised its start event before this object subscribed, so the
  // state is checked directly.
  if (::Player* p = pm ? pm->DefaulPlayer() : nullptr)
    if (p->IsFlying()) StartVFX();
  SetTriggerEvent();
}

void VFXTriggerableOnFly::SetTriggerEvent() {
  PlayerManager* pm = PlayerManager::Instance();
  // Without a player manager nothing is subscribed, and UnsetTriggerEvent then finds both handles
  // empty.
  if (!pm) return;
  using H = engine::Event<>::Handler;
  // Kept so that UnsetTriggerEvent removes the handlers from these same objects even if the
  // manager's defaults change.
  controller_ = pm->DefaulAnimationController();
  player_ = pm->DefaulPlayer();
  if (AnimationController* ac = controller_.get()) {
    start_ = ac->superFlight.StartSuperFlyEvent.Add(H::Bind(static_cast<TriggerableVFX*>(this), &TriggerableVFX::StartVFX));
    stop_ = ac->superFlight.StopSuperFlyEvent.Add(H::Bind(static_cast<TriggerableVFX*>(this), &TriggerableVFX::StopVFX));
  }
  if (::Player* p = player_.get()) {
    disable_ = p->PlayerDisableEvent.Add(H::Bind(static_cast<TriggerableVFX*>(this), &TriggerableVFX::StopVFX));
    enable_ = p->PlayerEnableEvent.Add(H::Bind(static_cast<TriggerableVFX*>(this), &TriggerableVFX::StopVFX));
  }
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
  if (AnimationController* ac = controller_.get()) {
    ac->superFlight.StartSuperFlyEvent.Remove(start_);
    ac->superFlight.StopSuperFlyEvent.Remove(stop_);
  }
  if (::Player* p = player_.get()) {
    p->PlayerDisableEvent.Remove(disable_);
    p->PlayerEnableEvent.Remove(enable_);
  }
  controller_ = nullptr;
  player_ = nullptr;
}
