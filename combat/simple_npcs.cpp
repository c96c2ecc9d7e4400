// The quiet walking controllers.
#include <algorithm>

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/dummy_npc_sensor.h"
#include "combat/simple_humanoid_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "contracts/i_traffic_manager.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

using engine::Vector3;
using Game::Traffic::RoadMap;
using Game::Traffic::RoadMapPoint;

// The hit subscription is what turns this quiet NPC into a fighter, and DeInit takes it back. With
// a null npc nothing is subscribed and MovePoint stays at zero.
void SimpleHumanoidController::Init(BaseNPC* npc) {
  BaseControllerNPC::Init(npc);
  // Starting at its own position gives a flat distance of 0, so Update keeps the NPC standing
  // until another point is set.
  MovePoint = npc ? npc->transform()->position() : Vector3::zero();
  if (npc && npc->StatusNpc) npc->StatusNpc->OnHitEvent.Add(this, &SimpleHumanoidController::BecomeSmartOnHit);
}

// The subscription is reached through CurrentControlledNpc, so it is removed before the base class
// shuts down.
void SimpleHumanoidController::DeInit() {
  if (BaseNPC* npc = CurrentControlledNpc.get())
    if (npc->StatusNpc) npc->StatusNpc->OnHitEvent.Remove(this, &SimpleHumanoidController::BecomeSmartOnHit);
  isMoving = false;
  BaseControllerNPC::DeInit();
}

// An NPC without a sensor counts as unobstructed.
bool SimpleHumanoidController::SensorAllowsMoving() const {
  const DummyNPCSensor* s = ObstacleSensor.get();
  return !s || s->CanMove();
}

// Turning happens even when the NPC stands, so a blocked walker still faces its goal. The
// pedestrian's SlowUpdate later reads isMoving to tell walking from having arrived or being
// blocked.
void SimpleHumanoidController::Update() {
  BaseNPC* npc = CurrentControlledNpc.get();
  if (!IsInited || !npc) return;
  Vector3 pos = npc->transform()->position();
  Vector3 flat = MovePoint - pos;
  // Height is dropped so that a point above or below the NPC can still be reached: an offset of
  // (0, 3, 0) counts as distance 0.
  flat.y = 0;
  isMoving = flat.magnitude() > StoppingDistance && SensorAllowsMoving();
  LerpLookToPoint(MovePoint);
  if (isMoving) MoveToPoint(MovePoint);
  else StayOnPosition();
}

void SimpleHumanoidController::LerpLookToPoint(Vector3 point) {
  BaseNPC* npc = CurrentControlledNpc.get();
  if (!npc) return;
  engine::Transform* t = npc->transform();
  Vector3 dir = point - t->position();
  dir.y = 0;
  if (dir.sqrMagnitude() < 1e-8f) return;
  dir = dir.normalized();
  Vector3 fwd = t->forward();
  // This maps the angle to 0..1: facing the point gives 0, a right angle 0.5, the opposite
  // direction 1. Dividing by it below evens out the turn rate: with RotateSpeed 1 and a 0.02 s
  // frame, k is 0.04 at a right angle and 0.02 when facing away. The zero case must leave first.
  float a = (1 - Vector3::Dot(dir, fwd)) / 2;
  if (a <= 0) return;
  float k = std::min(RotateSpeed * engine::Time::deltaTime() / a, 1.0f);
  Vector3 f = Vector3::Slerp(fwd, dir, k);
  f.y = 0;
  // A blend of nearly opposite directions can collapse to almost nothing, which gives no direction
  // to look in, so the old rotation stays.
  if (f.sqrMagnitude() > 1e-8f) t->set_rotation(engine::Quaternion::LookRotation(f.normalized()));
}

// Nothing is translated here: the method stores the goal and raises the animator's Walk flag.
void SimpleHumanoidController::MoveToPoint(Vector3 point) {
  MovePoint = point;
  if (BaseNPC* npc = CurrentControlledNpc.get())
    if (engine::Animator* a = npc->NPCAnimator.get(); a && a->isInitialized()) a->SetBool("Walk", true);
}

void SimpleHumanoidController::StayOnPosition() {
  if (BaseNPC* npc = CurrentControlledNpc.get())
    if (engine::Animator* a = npc->NPCAnimator.get(); a && a->isInitialized()) a->SetBool("Walk", false);
}

// Runs from the hit event. ChangeController hands the new controller back through c. Both calls on
// it return early unless it is initialised, and AddPersonalTarget ignores a null or friendly
// disturber.
void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
  BaseNPC* npc = CurrentControlledNpc.get();
  if (!npc) return;
  BaseControllerNPC* c = nullptr;
  npc->ChangeController(BaseNPC::NPCControllerType::Smart, c);
  if (auto* smart = dynamic_cast<SmartHumanoidController*>(c)) {
    smart->InitBackToDummyLogic();
    if (DebugLog_SimpleHumanoidController && GameManager::ShowDebugs && disturber)
      engine::Log::Info(disturber->gameObject()->name());
    smart->AddPersonalTarget(disturber);
  }
}

// ---- pedestrian ----

PedestrianHumanoidController::PedestrianHumanoidController() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 0.5f);
}

// The callback captures this, so a copy needs its own timer; a shared one would run SlowUpdate on
// the source object. The map, the points and the line are not copied either.
PedestrianHumanoidController::PedestrianHumanoidController(const PedestrianHumanoidController& o)
    : SimpleHumanoidController(o) {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 0.5f);
}

void PedestrianHumanoidController::Init(BaseNPC* npc) {
  SimpleHumanoidController::Init(npc);
  // A route assigned through InitPedestrianPath must not be replaced by the closest one on the
  // map.
  if (routeGiven_ || !npc) return;
  contracts::ITrafficManager* tm = core::Seam<contracts::ITrafficManager>::Find();
  if (!tm) return;
  m_Map = tm->PedestrianRoadMap();
  const RoadMap* map = m_Map.get();
  if (!map) return;
  currentFromPoint = tm->ClosestPedestrianPoint(npc->transform()->position());
  if (!currentFromPoint) return;
  currentLine = engine::Random::Range(1, currentFromPoint->LineCount + 1);
  currentToPoint = map->BestDestinationPoint(currentFromPoint);
  RecalcMovePoint();
}

void PedestrianHumanoidController::InitPedestrianPath(const RoadMap* map, const RoadMapPoint* from, const RoadMapPoint* to,
                                                      int line) {
  m_Map = const_cast<RoadMap*>(map);
  currentFromPoint = from;
  currentToPoint = to;
  currentLine = line;
  routeGiven_ = true;
  RecalcMovePoint();
}

// The far end of the sidewalk segment becomes the goal, and the waiting time starts again. With an
// incomplete route the old MovePoint stays.
void PedestrianHumanoidController::RecalcMovePoint() {
  const RoadMap* map = m_Map.get();
  if (!map || !currentFromPoint || !currentToPoint) return;
  Vector3 start, end;
  map->CalcTargetSidewalkPoint(currentFromPoint, currentToPoint, currentLine, start, end);
  MovePoint = end;
  stayingTime = 0;
}

void PedestrianHumanoidController::FixedUpdate() {
  if (IsInited && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::SlowUpdate() {
  const RoadMap* map = m_Map.get();
  if (!currentFromPoint || !map) return;
  // Not moving although the sensor allows it means the point was reached, so the route advances.
  // Not moving with the sensor closed means blocked, and then the waiting time below grows.
  if (!isMoving && SensorAllowsMoving()) {
    map->GetNextRoute(currentFromPoint, currentToPoint, currentLine);
    RecalcMovePoint();
  }
  // A walker blocked for longer than StayTimeout turns back. With steps of 0.5 and a timeout of 2,
  // the sum reaches 2.5 after five blocked calls and the sixth swaps the ends.
  if (stayingTime > StayTimeout) {
    std::swap(currentFromPoint, currentToPoint);
    RecalcMovePoint();
  }
  if (isMoving) stayingTime = 0;
  else stayingTime += slowUpdateProc ? slowUpdateProc->UpdateTime() : 0.5f;
}

// Clearing routeGiven_ lets the next Init look for a new route near the NPC's new place.
void PedestrianHumanoidController::DeInit() {
  currentFromPoint = currentToPoint = nullptr;
  routeGiven_ = false;
  SimpleHumanoidController::DeInit();
}

// MovePoint and isMoving are left out because they are runtime state that Init and Update rebuild.
void SimpleHumanoidController::Bind() {
  engine::RegisterType<SimpleHumanoidController>("SimpleHumanoidController")
      .Base<BaseControllerNPC>()
      .Field("DebugLog_SimpleHumanoidController", &SimpleHumanoidController::DebugLog_SimpleHumanoidController)
      .Field("StoppingDistance", &SimpleHumanoidController::StoppingDistance)
      .Field("RotateSpeed", &SimpleHumanoidController::RotateSpeed)
      .Field("ObstacleSensor", &SimpleHumanoidController::ObstacleSensor);
}

void PedestrianHumanoidController::Bind() {
  engine::RegisterType<PedestrianHumanoidController>("PedestrianHumanoidController").Base<SimpleHumanoidController>();
}
