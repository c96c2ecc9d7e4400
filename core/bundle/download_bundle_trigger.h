#pragma once
// The trigger volume at the fence of the downloadable area: offers the download to whoever
// enters, at most once every 3 s.
#include "engine/scene/world.h"

class DownloadBundleTrigger : public engine::Behaviour {
 public:
  static constexpr float Cooldown = 3.0f;
  float lastTriggeredTime = -Cooldown;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Bind();
};
