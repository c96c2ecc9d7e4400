/*
 * Delays a callback behind a panel, one request at a time. StartWaiting stops the running
 * coroutine and starts Waiting afresh, so choosing Mid and then Ultra within 2 s applies only
 * Ultra.
 */
#include "core/quality/waiting_panel_controller.h"

#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

WaitingPanelController* WaitingPanelController::Instance() {
  if (!instance_) {
    if (auto* found = engine::FindObjectOfType<WaitingPanelController>()) instance_ = engine::Handle<WaitingPanelController>(found);
  }
  return instance_.get();
}

void WaitingPanelController::Awake() { instance_ = engine::Handle<WaitingPanelController>(this); }

void WaitingPanelController::OnDestroy() {
  // Another controller may have woken since and taken the slot; it must stay.
  if (instance_.get() == this) instance_ = nullptr;
}

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
  timer = engine::Time::frameCount() + 10;
  StopAllCoroutines();
  StartCoroutine(Waiting(std::move(callback)));
}

// The callback is taken by value so that it lives in the coroutine across the waits.
engine::Routine WaitingPanelController::Waiting(std::function<void()> callback) {
  if (engine::GameObject* panel = PanelWaiting.get()) panel->SetActive(true);
  co_await engine::WaitForSecondsRealtime(2.0f);
  if (callback) callback();
  co_await engine::WaitForSecondsRealtime(1.0f);
  // The handle is read again because the panel may have been destroyed during the 3 s.
  if (engine::GameObject* panel = PanelWaiting.get()) panel->SetActive(false);
}

void WaitingPanelController::Bind() {
  engine::RegisterType<WaitingPanelController>("WaitingPanelController").Field("PanelWaiting", &WaitingPanelController::PanelWaiting);
}
