/*
 * Turns entries into the trigger volume into download offers, spaced by a cooldown on game time.
 */
#include "core/bundle/download_bundle_trigger.h"

#include "core/bundle/download_bundle_manager.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

void DownloadBundleTrigger::OnTriggerEnter(engine::Collider&) {
  const float now = engine::Time::time();
  // lastTriggeredTime starts at -3, so an entry at time 0 passes: 0 - (-3) = 3 is not below 3.
  if (now - lastTriggeredTime < Cooldown) return;
  lastTriggeredTime = now;
  if (DownloadBundleManager* manager = DownloadBundleManager::Instance()) manager->PlayerGetInTrigger();
}

void DownloadBundleTrigger::Bind() { engine::RegisterType<DownloadBundleTrigger>("DownloadBundleTrigger"); }
