/*
 * Turns taps, stick input and a chosen enemy into one movement input per frame for the movement
 * controller. Input sets a destination on the navigation agent, the enemy check decides whether to
 * attack, and Update then either aims at the enemy or follows the agent's next corner. The agent
 * supplies only the path here; the direction it gives is smoothed and handed to the controller.
 * Target position, enemy and the stick flag are shared between the steps, so input has to be read
 * before the enemy check and both before the movement is built.
 */
#include "character/ai_controller.h"

#include "character/animation_controller.h"
#include "character/human.h"
#include "character/rts_projector.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_input_manager.h"
#include "contracts/i_multi_camera.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::Vector2;
using engine::Vector3;
using Game::Character::Input::InputPreset;

// Copies the settings only. The component handles, the target and the filter start fresh, and
// Awake fills the handles from the copy's own object.
AIController::AIController(const AIController& o)
    : engine::Behaviour(o),
      AttackDistance(o.AttackDistance),
      TargetChangeTolerance(o.TargetChangeTolerance),
      Speed(o.Speed),
      TargetLookOffset(o.TargetLookOffset) {}

void AIController::Awake() {
  agent = GetComponent<engine::NavMeshAgent>();
  if (agent) agent->set_enabled(true);
  animController = GetComponent<AnimationController>();
  inputManager = core::Seam<contracts::IInputManager>::Find();
  human = GetComponent<Human>();
  velocityFilter = Game::Character::Input::InputFilter{10, 1.0f};
}

// The target is set to the current position, so the tolerance in SetTarget is measured from here
// and an old destination does not count.
void AIController::Activate(bool status) {
  set_enabled(status);
  if (agent) agent->set_enabled(status);
  targetPos = transform()->position();
}

void AIController::MarkGround(Vector3 at, engine::Color color) {
  if (RTSProjector* marker = RTSProjector::Instance()) marker->Project(at, color);
}

void AIController::SetTarget(Vector3 target) {
  // Small changes are dropped so that the agent does not plan a new path each frame. The distance
  // is measured from the last accepted target, so slow drift still gets through once it adds up.
  // The negated form also rejects a distance that is not a number.
  if (!(Vector3::Distance(target, targetPos) > TargetChangeTolerance)) return;
  targetPos = target;
  if (agent) agent->SetDestination(target);
  // White marks only a plain ground tap, so callers have to set enemyTarget and stickMove before
  // calling.
  if (!enemyTarget && !stickMove) MarkGround(target, engine::Color::white());
}

// A valid tap takes precedence over the stick in the same frame. Remote and dead characters take
// no input here.
void AIController::UpdateInput() {
  if (!human || human->Remote || human->Dead || !inputManager) return;
  const auto& waypoint = inputManager->GetInput(InputType::WaypointPos);
  if (waypoint.Valid && std::holds_alternative<Vector3>(waypoint.Value)) {
    Vector3 at = waypoint.Get<Vector3>();
    // The nearest living entity within 2 m of the tap that is not the player.
    HitEntity* nearest = nullptr;
    float best = 2;
    // The sphere finds colliders, but the distance below is taken to the entity's own position, so
    // a large entity touched only at its edge can still be too far away.
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, 2)) {
      HitEntity* e = c->GetComponentInParent<HitEntity>();
      if (!e || e == human.get() || e->Dead || e->gameObject()->CompareTag("Player")) continue;
      float d = Vector3::Distance(e->transform()->position(), at);
      if (d <= best) best = d, nearest = e;
    }
    // A tap with no entity near it stores null and so drops the earlier enemy.
    enemyTarget = nearest;
    stickMove = false;
    SetTarget(at);
    return;
  }
  const auto& move = inputManager->GetInput(InputType::Move);
  if (inputManager->GetInputPreset() == InputPreset::RPG && move.Valid && std::holds_alternative<Vector2>(move.Value)) {
    Vector2 m = move.Get<Vector2>();
    engine::Transform* cam = nullptr;
    if (auto* cm = core::Seam<contracts::ICameraManager>::Find(); cm && cm->viewCamera())
      cam = cm->viewCamera()->cameraTransform();
    Vector3 f = cam ? cam->forward() : transform()->forward();
    Vector3 r = cam ? cam->right() : transform()->right();
    // The forward direction is flattened so that a camera tilted down does not shorten the
    // movement. Looking straight down leaves almost no length, and zero is used instead of a
    // normalised remainder.
    f.y = 0;
    f = f.sqrMagnitude() > 1e-10f ? f.normalized() : Vector3::zero();
    stickMove = true;
    // The stick sets a point up to 10 units ahead for each full axis, and it moves along with the
    // character.
    SetTarget(transform()->position() + (f * m.y + r * m.x) * 10);
  }
}

void AIController::UpdateEnemyTarget() {
  attackEnemy = false;
  HitEntity* enemy = enemyTarget.get();
  if (!enemy) return;
  MarkGround(enemy->transform()->position(), engine::Color::red());
  if (enemy->Dead) {
    enemyTarget = nullptr;
    attackEnemy = false;
    // Without a path neither movement branch in Update runs, so the character stops beside the
    // dead enemy.
    if (agent) agent->ResetPath();
    return;
  }
  attackEnemy = Vector3::Distance(enemy->transform()->position(), transform()->position()) < AttackDistance;
}

// Filters the ground plane only and returns a unit vector or zero, so the size of the steering
// vector has no effect on speed.
Vector3 AIController::SmoothVelocityVector(Vector3 v) {
  velocityFilter.AddSample({v.x, v.z});
  Vector2 f = velocityFilter.GetValue();
  Vector3 out(f.x, 0, f.y);
  return out.magnitude() < 1e-5f ? Vector3::zero() : out.normalized();
}

void AIController::Update() {
  UpdateInput();
  UpdateEnemyTarget();
  engine::Transform* t = transform();
  Vector3 move, stick;
  bool aim = false;
  Vector3 look = t->position() + t->forward() + Vector3::up() * TargetLookOffset;
  bool path = agent && agent->hasPath();
  if (path && attackEnemy && enemyTarget) {
    if (human) human->Attack(enemyTarget.get());
    agent->set_isStopped(true);
    // The direction is the character's own forward, so attacking does not steer it along the path.
    move = SmoothVelocityVector(t->forward());
    aim = true;
    look = enemyTarget->transform()->position() + Vector3::up() * 1.6f;
  } else if (path && Vector3::Distance(agent->destination(), t->position()) > 1) {
    move = SmoothVelocityVector(agent->steeringTarget() - t->position());
    // Stands for a stick pushed fully forward; the actual direction is in camMove.
    stick = {0, 1, 0};
    look = t->position() + move + Vector3::up() * TargetLookOffset;
  }
  // Called with false as well, so that aiming ends in the frame in which the attack condition
  // does.
  if (human) human->Aim(aim);
  bool reset = inputManager && inputManager->GetInput(InputType::Reset).Valid;
  if (reset) {
    if (auto* cm = core::Seam<contracts::ICameraManager>::Find()) cm->ResetCameraMode();
    if (human) human->Resurrect();
  }
  if (!animController) return;
  // A fresh input each frame: what is not set here falls back to its default and nothing stays
  // pressed.
  AnimationController::Input in;
  in.camMove = move;
  in.inputMove = stick;
  in.lookPos = look;
  in.die = human && human->Dead;
  in.reset = reset;
  // Makes the controller turn by a share of the aim angle per frame instead of snapping to the
  // enemy.
  in.smoothAimRotation = true;
  animController->Move(in);
}

void AIController::Bind() {
  engine::RegisterType<AIController>("AIController")
      .Field("AttackDistance", &AIController::AttackDistance)
      .Field("TargetChangeTolerance", &AIController::TargetChangeTolerance)
      .Field("Speed", &AIController::Speed)
      .Field("TargetLookOffset", &AIController::TargetLookOffset);
}
