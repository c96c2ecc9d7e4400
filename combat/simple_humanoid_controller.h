/*
 * Holds the state of two NPC controllers, the second built on the first. The base works with a
 * single move point, which SetMovePoint overwrites without touching isMoving. The pedestrian kind
 * adds a route made of a map, a from point, a to point and a line number, handed in through
 * InitPedestrianPath.
 */
#pragma once
// The quiet controllers of a human NPC: walk to a move point (the walk animation moves the body),
// hold still while the obstacle sensor reports something, and fight when hit; the pedestrian
// kind walks the lanes of the pedestrian road map.
#include <memory>

#include "combat/base_controller_npc.h"
#include "core/slow_update_proc.h"
#include "engine/math/vector3.h"
#include "contracts/road_map.h"

class DummyNPCSensor;
class HitEntity;

class SimpleHumanoidController : public BaseControllerNPC {
 public:
  static void Bind();
  bool DebugLog_SimpleHumanoidController = false;
  float StoppingDistance = 1;
  float RotateSpeed = 1;
  engine::Handle<DummyNPCSensor> ObstacleSensor;
  engine::Vector3 MovePoint;

  SimpleHumanoidController() = default;
  // Copies the settings only: MovePoint and isMoving start at their defaults, so a copy does not
  // inherit a walk in progress. A new setting has to be added to this list by hand.
  SimpleHumanoidController(const SimpleHumanoidController& o)
      : BaseControllerNPC(o),
        DebugLog_SimpleHumanoidController(o.DebugLog_SimpleHumanoidController),
        StoppingDistance(o.StoppingDistance),
        RotateSpeed(o.RotateSpeed),
        ObstacleSensor(o.ObstacleSensor) {}

  void Init(BaseNPC* npc) override;
  void DeInit() override;
  void Update() override;
  void SetMovePoint(engine::Vector3 p) { MovePoint = p; }
  bool IsMoving() const { return isMoving; }
  void LerpLookToPoint(engine::Vector3 point);
  void MoveToPoint(engine::Vector3 point);
  void StayOnPosition();
  void BecomeSmartOnHit(HitEntity* disturber);

 protected:
  bool SensorAllowsMoving() const;
  bool isMoving = false;
};

class PedestrianHumanoidController : public SimpleHumanoidController {
 public:
  static void Bind();
  static constexpr float StayTimeout = 4;

  PedestrianHumanoidController();
  // Needed because the unique_ptr member rules out an implicit copy.
  PedestrianHumanoidController(const PedestrianHumanoidController& o);

  void Init(BaseNPC* npc) override;
  void DeInit() override;
  void FixedUpdate() override;
  void InitPedestrianPath(const Game::Traffic::RoadMap* map, const Game::Traffic::RoadMapPoint* from,
                          const Game::Traffic::RoadMapPoint* to, int line);
  void RecalcMovePoint();
  void SlowUpdate();

  const Game::Traffic::RoadMapPoint* From() const { return currentFromPoint; }
  const Game::Traffic::RoadMapPoint* To() const { return currentToPoint; }
  int Line() const { return currentLine; }
  float StayingTime() const { return stayingTime; }

 private:
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  // Plain pointers to road points this class does not own, null until a route is set; the points
  // must stay alive as long as the controller refers to them.
  const Game::Traffic::RoadMapPoint* currentFromPoint = nullptr;
  const Game::Traffic::RoadMapPoint* currentToPoint = nullptr;
  engine::Handle<Game::Traffic::RoadMap> m_Map;
  int currentLine = 1;
  float stayingTime = 0;
  bool routeGiven_ = false;
};
