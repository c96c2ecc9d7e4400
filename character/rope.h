/*
 * Declares the rope's states and the behaviour that runs them. A caller starts it with one of the
 * three shoot methods and ends an attached rope with Decrease or Disable; Update does the timed
 * steps between.
 */
#pragma once
// The visible rope: a coiled line from the hand that straightens toward its target, stays
// attached, or fades after a miss or a drag.
#include <memory>

#include "character/rope_points_maker.h"
#include "engine/base/enum_names.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace RopeNamespace {
// Rope's own methods mark a miss with failShoot, not with the fail value.
enum class State { disabled = 0, increasing = 1, straightening = 2, decreasing = 3, dragDecreasing = 4, fail = 5 };
}

class Rope : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<engine::Transform> HookPlaceholder;
  RopeNamespace::State state = RopeNamespace::State::disabled;
  float StartDelay = 0;
  // The two shoot times are starting values only; each launch overwrites them.
  float increasingTime = 0.5f;
  float straighteningTime = 0.5f;
  float dragDecreasingTime = 0.1f;
  // Stamped by Launch and again by Decrease.
  float startTime = 0;
  bool failShoot = false;
  engine::Vector3 staticTarget;
  // Takes precedence over staticTarget while it is set, so a shot at a fixed point has to clear
  // it.
  engine::Handle<engine::Transform> movingTarget;
  engine::Vector3 offset;
  engine::Handle<engine::LineRenderer> lr;
  // Made by Start, or by Launch if that comes first.
  std::unique_ptr<RopePointsMaker> maker;
  // Runs from 0 to 1 within each timed state.
  float t = 0;
  // The shader's reveal progress ("_Progress").
  float progress = 0;

  Rope() = default;
  Rope(const Rope& o);

  engine::Vector3 Target() const;
  bool RopeEnabled() const;
  void ShootTarget(engine::Vector3 target, float incTime, float strTime, bool useDelay = false);
  void ShootMovingTarget(engine::Transform* target, engine::Vector3 offset, float incTime, float strTime,
                         bool useDelay = false);
  void ShootFail(engine::Vector3 direction, float maxDistance, float incTime, float strTime, bool useDelay = false);
  void Disable();
  void Decrease();
  void SetRopeExpandProgress(float n);

  void Start() override;
  void Update() override;

 private:
  void Launch(float distance, float incTime, float strTime);
  void FollowHook();
  void SetLineVisible(bool on);
};
