#pragma once
// Restarts a cape's cloth simulation a few frames after its model is enabled, so that the cloth
// starts from the model's current pose.
#include "engine/physics/cloth.h"
#include "engine/scene/component.h"

class CloakResetter : public engine::Behaviour {
 public:
  static void Bind();
  bool DebugLog = false;
  engine::Handle<engine::Cloth> cloak;
  // Frames to wait after enabling.
  int Frames = 1;
  int framesToWait = 0;
  bool reseted = false;

  void Start() override;
  void OnEnable() override;
  void Update() override;
};
