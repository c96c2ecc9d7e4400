#pragma once
// Drives a humanoid with the movement controller through a navigation agent instead of the
// sticks: the point-and-click movement of tapped waypoints. Each frame it builds one movement
// input for the controller.
#include <functional>

#include "contracts/input_filter.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component.h"

class AnimationController;
class HitEntity;
class Human;
namespace contracts {
class IInputManager;
}

class AIController : public engine::Behaviour {
 public:
  static void Bind();

  // The scene's ground marker (RTSProjector) shows a chosen point (white) or enemy (red); nothing
  // without one.
  static void MarkGround(engine::Vector3 at, engine::Color color);

  float AttackDistance = 5;
  float TargetChangeTolerance = 1;
  float Speed = 100;
  float TargetLookOffset = 1.4f;
  engine::Handle<engine::NavMeshAgent> agent;
  engine::Handle<AnimationController> animController;
  engine::Vector3 targetPos;
  engine::Handle<contracts::IInputManager> inputManager;
  engine::Handle<Human> human;
  Game::Character::Input::InputFilter velocityFilter{10, 1.0f};
  engine::Handle<HitEntity> enemyTarget;
  bool attackEnemy = false;
  bool stickMove = false;

  AIController() = default;
  AIController(const AIController& o);

  void Activate(bool status);
  void SetTarget(engine::Vector3 target);
  void UpdateInput();
  void UpdateEnemyTarget();
  engine::Vector3 SmoothVelocityVector(engine::Vector3 v);

  void Awake() override;
  void Update() override;
};
