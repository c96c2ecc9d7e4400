/*
 * Answers wall queries from two forward rays and bridges short gaps, so that a brief miss does not
 * end a climb. The previous answer, the miss counter and the last check time carry over between
 * calls, so the result depends on how often CheckWall runs. Jumping off a wall blanks the answers
 * until a delayed call turns the sensors back on.
 */
#include "character/climbing_sensors.h"

#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

ClimbingSensors::ClimbingSensors(const ClimbingSensors& o)
    : engine::Behaviour(o),
      RaycastLength(o.RaycastLength),
      DrawDebug(o.DrawDebug),
      TopPoint(o.TopPoint),
      BottomPoint(o.BottomPoint),
      playerTransform(o.playerTransform),
      HookLayerMask(o.HookLayerMask),
      maxNoWallTick(o.maxNoWallTick),
      disableTime(o.disableTime) {}

void ClimbingSensors::CheckWall(bool& hasWall, bool& shouldClimbToTop) {
  float now = engine::Time::time();
  // After more than half a second without a check the old answer is stale and must not earn the
  // grace period below.
  if (now - lastCheckTime > 0.5f) prevHasWall = false;
  if (disabled) {
    hasWall = shouldClimbToTop = false;
    prevHasWall = false;
    return;
  }
  // Without a player transform the rays follow the character's root.
  engine::Vector3 fwd = playerTransform ? playerTransform->forward() : transform()->root()->forward();
  bool top = TopPoint && engine::Physics::Raycast(TopPoint->position(), fwd, RaycastLength, HookLayerMask);
  bool bottom = BottomPoint && engine::Physics::Raycast(BottomPoint->position(), fwd, RaycastLength, HookLayerMask);
  // Only the bottom ray hitting means the top edge is reached; both hitting means a wall; only the
  // top hitting gives neither.
  shouldClimbToTop = bottom && !top;
  hasWall = top && bottom;
  // With a counter at 0 and a limit of 10, ten misses in a row still report a wall and the
  // eleventh reports none. During this grace period hasWall and shouldClimbToTop can both be true.
  if (!hasWall && prevHasWall) {
    if (timer < maxNoWallTick) {
      ++timer;
      hasWall = true;
    } else {
      hasWall = false;
      timer = 0;
    }
  }
  // Stores the bridged answer, not the raw one, so the next miss can be bridged too.
  prevHasWall = hasWall;
  lastCheckTime = now;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
  disabled = true;
  Invoke([this] { EnableSensors(); }, disableTime);
}

void ClimbingSensors::Bind() {
  engine::RegisterType<ClimbingSensors>("ClimbingSensors")
      .Field("RaycastLength", &ClimbingSensors::RaycastLength)
      .Field("DrawDebug", &ClimbingSensors::DrawDebug)
      .Field("TopPoint", &ClimbingSensors::TopPoint)
      .Field("BottomPoint", &ClimbingSensors::BottomPoint)
      .Field("playerTransform", &ClimbingSensors::playerTransform)
      .Field("HookLayerMask", &ClimbingSensors::HookLayerMask)
      .Field("maxNoWallTick", &ClimbingSensors::maxNoWallTick)
      .Field("disableTime", &ClimbingSensors::disableTime);
}
