#pragma once
// Draws a laser shot as a jagged line from the muzzle to the hit point.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class RangedWeapon;
class Weapon;
namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class LaserTracer : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> LaserPrefab;
  float SegmentLength = 5;
  float LaserScatter = 0.2f;
  float LifeTime = 0.5f;
  engine::Handle<RangedWeapon> currentRangedWeapon;
  engine::Handle<engine::LineRenderer> currentLaser;
  float lastLaserTime = 0;

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  virtual void ShootLaser();
  void LineFromMuzzle(engine::Transform* muzzle, engine::Handle<engine::LineRenderer>& laser);
  void AttackEvent(Weapon* weapon);

 protected:
  static void Blank(engine::LineRenderer* line);
  static void Return(engine::Handle<engine::LineRenderer>& line);
};
