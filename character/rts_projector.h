#pragma once
// The coloured ground marker under a chosen point or target: a projector above the point whose
// cone shrinks twice from FovMax towards FovMin over AnimTimeout seconds after each Project, then
// stays at FovMax until Disable.
#include "core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/projector.h"

class RTSProjector : public core::SceneSingleton<RTSProjector> {
 public:
  static void Bind();
  static RTSProjector* Instance() { return Find(); }

  float AnimTimeout = 0.5f;  // seconds
  float Distance = 5;        // height above the target point
  float FovMax = 30;         // degrees
  float FovMin = 15;
  engine::Handle<engine::Projector> projector;
  float timeout = 0;  // remaining animation time

  void Enable();
  void Disable();
  void Project(engine::Vector3 position, engine::Color color);

  void Awake() override;
  void Update() override;
};
