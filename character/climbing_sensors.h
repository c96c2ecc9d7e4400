#pragma once
// Two forward rays, from a top and a bottom point, that tell whether a wall is in front of the
// character and whether only its lower part still sees it (the top edge is reached).
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class ClimbingSensors : public engine::Behaviour {
 public:
  static void Bind();

  float RaycastLength = 1;
  bool DrawDebug = false;
  engine::Handle<engine::Transform> TopPoint;
  engine::Handle<engine::Transform> BottomPoint;
  engine::Handle<engine::Transform> playerTransform;
  int HookLayerMask = 0;
  bool prevHasWall = false;
  int timer = 0;
  int maxNoWallTick = 10;
  bool disabled = false;
  float disableTime = 1;
  float lastCheckTime = 0;

  ClimbingSensors() = default;
  ClimbingSensors(const ClimbingSensors& o);

  void CheckWall(bool& hasWall, bool& shouldClimbToTop);
  void DisableSensorsForJumpOffTheWall();
  void EnableSensors() { disabled = false; }
};
