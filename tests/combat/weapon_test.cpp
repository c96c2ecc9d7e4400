/*
 * Drives held weapons through their controller on the physics scene built by the fixture, then
 * reads health, ammunition, events and timers to see what each attack did. A typical test makes
 * the shooter first, since the weapon is parented to its controller, then adds bodies, holds a
 * weapon and steps once before using it. An attack takes two calls: one stores the request, the
 * next fires the current weapon at it. Time moves through steps of 0.02 s, so the step counts are
 * chosen to land just before or just after a limit. Where a cooldown would only get in the way,
 * the last attack time is pushed into the past instead of stepping.
 */
#include <cmath>
#include <memory>

#include "combat/ballistic_projectile.h"
#include "combat/dps_meter.h"
#include "combat/fire_eyes.h"
#include "combat/fire_eyes_tracer.h"
#include "combat/homing_projectile.h"
#include "combat/laser_tracer.h"
#include "combat/melee_damage_trigger.h"
#include "combat/melee_weapon.h"
#include "character/stats_manager.h"
#include "combat/install.h"
#include "combat/player_stats.h"
#include "combat/range_weapon_projectile.h"
#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "tests/combat/weapon_fixture.h"

using engine::Vector3;

namespace {
// The angle comes from the dot product of the normalized vectors, so their lengths play no part
// and a direction can be compared with an offset between two points.
float AngleDeg(Vector3 a, Vector3 b) {
  // Rounding can take the dot product of two near-parallel unit vectors slightly past 1, where
  // acos gives NaN and the later comparison would fail, hence the clamp on the next line. The
  // factor 57.29578 turns radians into degrees.
  float c = Vector3::Dot(a.normalized(), b.normalized());
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * 57.29578f;
}
}  // namespace

// Every hitscan kind fired once toward the crosshair at a body 10 m ahead: one unit of
// ammunition, one ray per pellet, each pellet's hit dealt through the controller.
TEST_F(WeaponTest, EveryHitscanKindHitsTheBodyUnderTheCrosshair) {
  // Damage is per pellet: the Shotgun row deals 8 x 10 = 80 and must leave the target at 20, while
  // the Glock row leaves 80.
  struct Case {
    const char* weapon;
    int pellets;
    float damage;
    float scatterDeg;
  } cases[] = {
      {"Glock", 1, 20, 1}, {"Shotgun", 8, 10, 5}, {"Ak74", 1, 15, 3}, {"Lasergun", 1, 25, 0}, {"FireEyes", 1, 30, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weapon);
    Restart();
    // A fixed seed makes the scatter draw the same directions on each run.
    engine::Random::InitState(7);
    HitEntity* shooter = MakeShooter();
    // The body is 3 m wide and high so that scattered pellets still land: 5 degrees over 10 m is
    // about 0.87 m off centre, inside the 1.5 m half width. A narrower body would make the damage
    // total depend on the draw.
    HitEntity* target = MakeTarget(kTargetPos, Faction::Gang, "Target", {3, 3, 1});
    auto* gun = Hold<RangedWeapon>(c.weapon, 50);
    ASSERT_NE(gun, nullptr);
    Steps(1);
    int cartridge = gun->AmmoInCartridgeCount();
    EXPECT_EQ(cartridge, gun->AmmoCartridgeCapacity);
    std::vector<Vector3> directions;
    // The weapon holds just its latest direction, so it has to be copied inside the event, which
    // is raised for each pellet; reading it after the shot would show the last pellet alone.
    gun->AfterAttackEvent.Add([&](Weapon* w) { directions.push_back(static_cast<RangedWeapon*>(w)->LastHitDirectionVector); });
    controller->Attack();
    controller->AttackWithWeapon();
    EXPECT_FLOAT_EQ(target->Health.Current, 100 - c.damage * static_cast<float>(c.pellets));
    EXPECT_EQ(target->LastHitOwner.get(), shooter);
    // Eight shotgun pellets still cost one round.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), cartridge - 1);
    ASSERT_EQ(static_cast<int>(directions.size()), c.pellets);
    // The pellets spread within the cone around the unscattered shot.
    // Unscattered: from the body line at hold height toward the point under the crosshair.
    engine::RaycastHit under;
    // This repeats the crosshair ray with the shooting mask to find the aimed point independently
    // of the weapon.
    ASSERT_TRUE(engine::Physics::Raycast(targets->GetCameraScreenPointToRay(), under, 100, targets->ShootingLayerMask));
    Vector3 aim = under.point - Vector3(0, 2, 0);
    // The extra 1.5 degrees allows for the aim line starting at a fixed point, not at the muzzle.
    // For the weapons with a scatter of 0 it is the whole allowance.
    for (const Vector3& d : directions) EXPECT_LE(AngleDeg(d, aim), c.scatterDeg + 1.5f);
    // A second pull at once is refused by the delay and spends nothing.
    controller->AttackWithWeapon();
    EXPECT_EQ(gun->AmmoInCartridgeCount(), cartridge - 1);
    EXPECT_FLOAT_EQ(target->Health.Current, 100 - c.damage * static_cast<float>(c.pellets));
  }
}

TEST_F(WeaponTest, ShotgunPelletsDrawTheirOwnScatterTraceAndHit) {
  HitEntity* shooter = MakeShooter();
  (void)shooter;
  MakeTarget(kTargetPos);
  auto* gun = Hold<RangedWeapon>("Shotgun");
  Steps(1);
  std::vector<Vector3> directions;
  gun->AfterAttackEvent.Add([&](Weapon* w) { directions.push_back(static_cast<RangedWeapon*>(w)->LastHitDirectionVector); });
  controller->Attack();
  controller->AttackWithWeapon();
  ASSERT_EQ(directions.size(), 8u);
  // Traces are counted per pellet, not per trigger pull.
  EXPECT_EQ(trace->EmitCount(), 8);
  int distinct = 0;
  // Each comparison adds 0 or 1. The 1e-5 threshold keeps rounding noise from passing as a
  // different direction.
  for (size_t i = 1; i < directions.size(); ++i) distinct += (directions[i] - directions[0]).magnitude() > 1e-5f;
  EXPECT_GT(distinct, 0);
  // A count of 0 spends the round and fires nothing.
  gun->ShotgunBulletsCount = 0;
  // A last attack far in the past satisfies the attack delay without stepping; otherwise this pull
  // would be refused and the round count would stay put.
  gun->lastAttackTime = -100;
  int before = gun->AmmoInCartridgeCount();
  controller->AttackWithWeapon();
  EXPECT_EQ(gun->AmmoInCartridgeCount(), before - 1);
  // The list still holds the eight directions of the first pull, so no attack event was raised for
  // the empty shot.
  EXPECT_EQ(directions.size(), 8u);
}

TEST_F(WeaponTest, ScatterStaysWithinTheConeAndZeroMeansExact) {
  MakeShooter();
  auto* gun = Hold<RangedWeapon>("Ak74");
  for (float angle : {0.0f, 10.0f}) {
    SCOPED_TRACE(angle);
    gun->ScatterAngle = angle;
    // The radius is the tangent of the angle and is set here by hand, because the angle changes
    // after the weapon has been set up. For 10 degrees it is about 0.1763.
    gun->maxScatterRadius = std::tan(angle * 0.017453292f);
    float largest = 0;
    // Taking the largest of 2000 draws tests both ends: none may pass the radius, and some must
    // come near it.
    for (int i = 0; i < 2000; ++i) largest = std::fmax(largest, gun->GetScatterVector().magnitude());
    if (angle == 0) {
      EXPECT_EQ(largest, 0);
    } else {
      // The upper limit is tan(10°) rounded up. The lower one would catch a scatter that uses only
      // the inner part of the cone.
      EXPECT_LE(largest, 0.1764f);
      EXPECT_GT(largest, 0.15f);
    }
  }
}

TEST_F(WeaponTest, NpcShotsAtAVictimGoFromTheMuzzleAndFriendsAreSpared) {
  HitEntity* shooter = MakeShooter();
  HitEntity* enemy = MakeTarget({3, 1, 8});
  HitEntity* friendly = MakeTarget({-3, 1, 8}, Faction::Player, "Friend");
  auto* gun = Hold<RangedWeapon>("Glock");
  // With no scatter the ray goes straight at the victim, so the exact health values below don't
  // hang on a random draw.
  gun->ScatterAngle = 0;
  gun->maxScatterRadius = 0;
  Steps(1);
  controller->Attack(enemy);
  controller->AttackWithWeapon();
  EXPECT_FLOAT_EQ(enemy->Health.Current, 80);
  // The request stays until replaced.
  gun->lastAttackTime = -100;
  // No new request is made here; the stored victim is attacked again, going from 80 to 60.
  controller->AttackWithWeapon();
  EXPECT_FLOAT_EQ(enemy->Health.Current, 60);
  // A friend is found by the ray but takes nothing.
  gun->lastAttackTime = -100;
  controller->Attack(friendly);
  controller->AttackWithWeapon();
  EXPECT_FLOAT_EQ(friendly->Health.Current, 100);
  // The cast still names the friend as the entity it met, but its type is Default, not Enemy. Code
  // that looks at the entity alone can't tell a friend from a foe.
  EXPECT_EQ(targets->castResult->TargetType, TargetType::Default);
  EXPECT_EQ(targets->castResult->HitEntity.get(), friendly);
  (void)shooter;
}

TEST_F(WeaponTest, CastsReportOwnerFriendEnemyAndMisses) {
  HitEntity* shooter = MakeShooter();
  HitEntity* enemy = MakeTarget({0, 1, 10});
  MakeTarget({5, 1, 10}, Faction::Player, "Friend");
  // Lengths are measured to the near face of the box. The shooter is 0.8 deep, so a ray from z =
  // -3 meets it at -0.4, after 2.6 m; the enemy is 1 deep, so a ray from z = 2 meets it at 9.5,
  // after 7.5 m. On a miss the length is the reach itself.
  struct Case {
    const char* what;
    Vector3 from;
    Vector3 dir;
    float reach;
    TargetType type;
    const char* entity;
    float length;
  } cases[] = {
      {"the shooter's own body", {0, 1, -3}, {0, 0, 1}, 50, TargetType::Default, nullptr, 2.6f},
      {"an enemy", {0, 1, 2}, {0, 0, 1}, 50, TargetType::Enemy, "Target", 7.5f},
      {"a friend", {5, 1, 2}, {0, 0, 1}, 50, TargetType::Default, "Friend", 7.5f},
      {"out of reach", {0, 1, 2}, {0, 0, 1}, 5, TargetType::None, nullptr, 5},
      {"nothing there", {0, 1, 2}, {0, 1, 0}, 30, TargetType::None, nullptr, 30},
      {"reach 0 is the camera's far plane", {0, 30, 2}, {0, 1, 0}, 0, TargetType::None, nullptr, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CastResult& r = targets->CastWithRay(shooter, engine::Ray(c.from, c.dir), c.reach);
    EXPECT_EQ(r.TargetType, c.type);
    // A missing entity is compared as an empty name. The shooter's own body also reports no
    // entity, although its type is Default and not None.
    EXPECT_EQ(r.HitEntity ? r.HitEntity->gameObject()->name() : std::string(), c.entity ? c.entity : "");
    EXPECT_NEAR(r.RayLength, c.length, 0.01f);
    EXPECT_EQ(r.HitVector, c.dir);
  }
  (void)enemy;
}

TEST_F(WeaponTest, AShotThroughAVehicleHitsTheOneInside) {
  HitEntity* shooter = MakeShooter();
  auto* car = MakeTarget<Game::Vehicle::VehicleStatus>({0, 1, 10}, Faction::Gang, "Car", {2, 2, 1}, "BigDynamic");
  // The fixture's mask covers just Character and Terrain. Without this bit the ray would pass
  // through the car as if it weren't there.
  targets->ShootingLayerMask |= 1 << Layer("BigDynamic");
  HitEntity* driver = MakeTarget({0, 1, 12}, Faction::Gang, "Driver", {0.5f, 1, 0.5f});
  const CastResult& r = targets->CastWithRay(shooter, engine::Ray({0, 1, 2}, {0, 0, 1}), 50);
  EXPECT_EQ(r.TargetType, TargetType::Enemy);
  EXPECT_EQ(r.HitEntity.get(), driver);
  // The reported point lies on the driver, not on the car: the driver is 0.5 deep around z = 12,
  // so the near face is at 11.75. The car's own face is at 9.5.
  EXPECT_NEAR(r.HitPosition.z, 11.75f, 0.01f);
  // Nobody within 4 m behind the hit point: the car takes it.
  driver->transform()->set_position({0, 1, 16});
  // Moving a transform doesn't by itself guarantee that the next ray sees the new place, so the
  // change is pushed to physics first. The driver's near face is now at 15.75, more than 4 m
  // behind the car's face at 9.5.
  engine::Physics::SyncTransforms();
  const CastResult& r2 = targets->CastWithRay(shooter, engine::Ray({0, 1, 2}, {0, 0, 1}), 50);
  EXPECT_EQ(r2.HitEntity.get(), car);
}

TEST_F(WeaponTest, RechargeTimingAndTheCartridgeArithmetic) {
  MakeShooter();
  auto* gun = Hold<RangedWeapon>("Ak74", 10);
  Steps(1);
  // Capacity 30 loaded from a reserve of 10.
  EXPECT_EQ(gun->ammoInCartridgeCount, 10);
  EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 0);
  // With a capacity of 30, a cartridge of 12 has room for 18. A reserve of 10 is used up and gives
  // 22; a reserve of 100 gives 18 and keeps 82. A negative reserve changes neither count, and with
  // infinite ammunition the cartridge fills while the reserve stays at 0.
  struct Case {
    int cartridge, reserve, afterCartridge, afterReserve;
    bool finite;
  } cases[] = {{12, 10, 22, 0, true}, {12, -3, 12, -3, true}, {12, 100, 30, 82, true}, {0, 0, 30, 0, false}};
  for (const auto& c : cases) {
    gun->ammoInCartridgeCount = c.cartridge;
    gun->AmmoOutOfCartridgeCount = c.reserve;
    gun->IsFiniteAmmo = c.finite;
    gun->RechargeFinish();
    EXPECT_EQ(gun->ammoInCartridgeCount, c.afterCartridge);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, c.afterReserve);
  }
  gun->IsFiniteAmmo = true;
  // An empty cartridge starts a recharge of RechargeDelay (1.5 s) at the next query.
  gun->ammoInCartridgeCount = 0;
  gun->AmmoOutOfCartridgeCount = 40;
  gun->lastAttackTime = -100;
  int started = 0, finished = 0;
  gun->RechargeStartedEvent.Add([&](Weapon*) { ++started; });
  gun->RechargeSuccessfullEvent.Add([&](Weapon*) { ++finished; });
  // The query isn't a plain read: asking for the state is what starts the recharge and raises the
  // started event.
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
  EXPECT_EQ(started, 1);
  Steps(70);  // 1.4 s
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
  EXPECT_NEAR(gun->GetRechargeStatus(), 1.4f / 1.5f, 0.03f);
  // Ten more steps bring the time to 1.6 s, past the 1.5 s delay. The full cartridge takes 30 of
  // the 40 in reserve.
  Steps(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(gun->ammoInCartridgeCount, 30);
  EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 10);
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
  // Cooling down after a shot: Idle until the delay (0.1 s) has passed.
  ASSERT_TRUE(gun->PrepareAttack());
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
  // Six steps are 0.12 s, just over the delay.
  Steps(6);
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
  // Disabling the weapon during a recharge completes it at once.
  gun->ammoInCartridgeCount = 0;
  gun->lastAttackTime = -100;
  EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
  // The reserve still holds 10 from the recharge before, so completing this one loads 10, not a
  // full 30.
  gun->gameObject()->SetActive(false);
  EXPECT_FALSE(gun->IsRecharging);
  EXPECT_EQ(gun->ammoInCartridgeCount, 10);
}

TEST_F(WeaponTest, ARocketFliesUnderPhysicsAndHitsWithTheWeaponsDamage) {
  HitEntity* shooter = MakeShooter();
  HitEntity* target = MakeTarget(kTargetPos);
  auto* rpg = Hold<RangeWeaponProjectile>("RPG");
  ASSERT_NE(rpg, nullptr);
  Steps(1);
  controller->Attack();
  controller->AttackWithWeapon();
  // The one round is spent at launch, before the rocket reaches anything.
  EXPECT_EQ(rpg->AmmoInCartridgeCount(), 0);
  EXPECT_FLOAT_EQ(target->Health.Current, 100);  // still in flight
  Steps(40);
  // The rocket carries the weapon's damage of 60, which the next test sets against the template's
  // own 10.
  EXPECT_FLOAT_EQ(target->Health.Current, 40);
  EXPECT_EQ(target->LastHitOwner.get(), shooter);
}

TEST_F(WeaponTest, ARocketAtAWallCloserThanOneMetreHitsAtOnceWithTheTemplatesDamage) {
  MakeShooter();
  // The wall is 0.1 thick around z = 0.75, so its near face is at 0.7, just 0.2 m ahead of the
  // camera placed below.
  HitEntity* wall = MakeTarget({0.7f, 1.5f, 0.75f}, Faction::Gang, "Wall", {6, 4, 0.1f});
  auto* rpg = Hold<RangeWeaponProjectile>("RPG");
  Steps(1);
  rpg->IgnoreMuzzleDirection = true;
  camera->transform()->set_position({0.2f, 1.5f, 0.5f});
  camera->transform()->set_rotation(engine::Quaternion::identity());
  controller->Attack();
  controller->AttackWithWeapon();
  // The template's direct damage (10), not the weapon's 60; no projectile flies.
  EXPECT_FLOAT_EQ(wall->Health.Current, 90);
  EXPECT_EQ(wall->LastHitOwner.get(), controller->Owner.get());
  EXPECT_TRUE(engine::FindObjectsOfType<BallisticProjectile>().empty());
}

TEST_F(WeaponTest, AHomingMissileRisesThenFollowsItsTarget) {
  HitEntity* shooter = MakeShooter();
  HitEntity* target = MakeTarget({4, 1, 12});
  auto* launcher = Hold<RangeWeaponProjectile>("Launcher");
  Steps(1);
  // The launcher is called directly with owner and victim, so no controller request is involved.
  launcher->HomingAttack(shooter, target);
  auto missiles = engine::FindObjectsOfType<HomingProjectile>();
  ASSERT_EQ(missiles.size(), 1u);
  HomingProjectile* m = missiles[0];
  Vector3 start = m->transform()->position();
  // 3 m up at 20 m/s: 0.15 s with the collider off.
  Steps(5);
  EXPECT_NEAR(m->transform()->position().y, start.y + 2, 0.05f);
  EXPECT_FALSE(m->sphereCollider->enabled());
  // Three more steps reach 0.16 s, just past the climb, so the missile must have changed to
  // following with its collider on.
  Steps(3);
  EXPECT_TRUE(m->homingToTarget);
  EXPECT_TRUE(m->sphereCollider->enabled());
  // The target moves; the missile follows it.
  target->transform()->set_position({-4, 1, 12});
  Steps(60);
  EXPECT_FLOAT_EQ(target->Health.Current, 30);
  // Aiming at oneself spends the shot and launches nothing.
  launcher->lastAttackTime = -100;
  launcher->ammoInCartridgeCount = 1;
  launcher->HomingAttack(shooter, shooter);
  EXPECT_EQ(launcher->ammoInCartridgeCount, 0);
  int flying = 0;
  // Missile objects may still exist after their flight, so the count goes by the two flight flags
  // and not by how many objects are found.
  for (auto* h : engine::FindObjectsOfType<HomingProjectile>()) flying += h->homingToFirstPos || h->homingToTarget;
  EXPECT_EQ(flying, 0);
}

TEST_F(WeaponTest, LaserLinesRunFromTheMuzzleToTheHitPoint) {
  MakeShooter();
  auto* laser = Hold<RangedWeapon>("Lasergun");
  auto* tracer = laser->GetComponent<LaserTracer>();
  ASSERT_NE(tracer, nullptr);
  Steps(1);
  // Nothing hit within 60 m: the hit point is the end of the reach, 13 points.
  laser->AttackDistance = 60;
  // The shot goes straight up, where no body stands.
  controller->Attack(Vector3(0, 1, 0));
  controller->AttackWithWeapon();
  // The line object is still there after it fades; what the life time clears is its points, as the
  // check after the steps shows.
  ASSERT_TRUE(tracer->currentLaser);
  EXPECT_EQ(tracer->currentLaser->positionCount(), 13);
  EXPECT_EQ(tracer->currentLaser->GetPosition(0), laser->Muzzle->position());
  // The line is blank after its life time.
  Steps(30);
  EXPECT_EQ(tracer->currentLaser->positionCount(), 0);
  // The two-eyed laser draws two lines.
  auto* eyes = Hold<FireEyes>("FireEyes");
  auto* eyesTracer = eyes->GetComponent<FireEyesTracer>();
  Steps(1);
  controller->Attack(Vector3(0, 1, 0));
  controller->AttackWithWeapon();
  ASSERT_TRUE(eyesTracer->currentLaser);
  ASSERT_TRUE(eyesTracer->secondLaser);
  // The second line must start at the second muzzle, not share the first one's start.
  EXPECT_EQ(eyesTracer->secondLaser->GetPosition(0), eyes->SecondMuzzle->position());
}

// A copy of a live laser gun draws with its own tracer only, also once the original is gone.
TEST_F(WeaponTest, ACopiedLaserGunDrawsWithItsOwnTracerOnly) {
  MakeShooter();
  auto* laser = Hold<RangedWeapon>("Lasergun");
  auto* tracer = laser->GetComponent<LaserTracer>();
  Steps(1);
  engine::GameObject* copyObject = engine::Instantiate(laser->gameObject());
  auto* copy = copyObject->GetComponent<RangedWeapon>();
  auto* copyTracer = copyObject->GetComponent<LaserTracer>();
  Steps(1);
  // Exactly one listener is expected: a second would mean that the copy also took over the
  // original's subscription, and none would mean that its own tracer never subscribed.
  EXPECT_EQ(copy->AfterAttackEvent.size(), 1u);
  // Raising the event by hand runs the tracers without needing a shot, a target or a controller.
  copy->AfterAttackEvent.Invoke(copy);
  EXPECT_FALSE(tracer->currentLaser);
  EXPECT_TRUE(copyTracer->currentLaser);
  EXPECT_EQ(laser->AfterAttackEvent.size(), 1u);
  // Immediate destruction removes the original before the next call, so a leftover link from the
  // copy to the old tracer would show up there.
  engine::Object::DestroyImmediate(laser->gameObject());
  copy->AfterAttackEvent.Invoke(copy);
  EXPECT_EQ(copy->AfterAttackEvent.size(), 1u);
}

TEST_F(WeaponTest, MeleeWindowsOpenAtAFifthAndCloseAtTheEndHittingOnce) {
  HitEntity* shooter = MakeShooter();
  HitEntity* target = MakeTarget({0, 1, 1.2f});
  auto* fists = Hold<MeleeWeapon>("Fists");
  ASSERT_NE(fists, nullptr);
  Steps(1);
  MeleeDamageTrigger* left = fists->MeleeAnimations[0].DamageTrigger.get();
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->IsOpen());
  // The window is timed from this call. The checks at 0.08 s and 0.12 s bracket its opening, and
  // the one at 0.52 s comes after its close.
  controller->MeleeWeaponAttack(static_cast<int>(MeleeAttackState::PunchLeft1));
  EXPECT_TRUE(fists->IsOnCooldown());
  Steps(4);  // 0.08 s
  EXPECT_FALSE(left->IsOpen());
  Steps(2);  // 0.12 s
  EXPECT_TRUE(left->IsOpen());
  Steps(5);
  // One punch takes 10. The trigger stays open over the same body for further steps, so the
  // unchanged value after them shows that a victim is hit once per window.
  EXPECT_FLOAT_EQ(target->Health.Current, 90);
  EXPECT_EQ(target->LastHitOwner.get(), shooter);
  // Still inside the window: no second hit.
  Steps(10);
  EXPECT_FLOAT_EQ(target->Health.Current, 90);
  Steps(10);  // 0.52 s
  EXPECT_FALSE(left->IsOpen());
  // A state without an animation entry opens nothing.
  fists->lastAttackTime = -100;
  controller->MeleeWeaponAttack(static_cast<int>(MeleeAttackState::StabRight1));
  // The cooldown is skipped too, so a request for a missing state doesn't block the next real
  // attack.
  EXPECT_FALSE(fists->IsOnCooldown());
}

TEST_F(WeaponTest, MeleeSparesFriendsAndAttackSpeedOnlyGrows) {
  MakeShooter();
  HitEntity* friendly = MakeTarget({0, 1, 1.2f}, Faction::Player, "Friend");
  auto* bat = Hold<MeleeWeapon>("Bat");
  Steps(1);
  controller->MeleeWeaponAttack(static_cast<int>(MeleeAttackState::DoubleArmHit1));
  // These 0.8 s outlast the 0.6 s swing, so the friend has been through the whole damage window.
  Steps(40);
  EXPECT_FLOAT_EQ(friendly->Health.Current, 100);

  float speed = 1.25f;
  auto stats = std::make_unique<TestPlayerStats>();
  // The lambda captures the speed by reference, so later assignments reach the weapon at its next
  // update without connecting new statistics.
  stats->stat = [&](StatsList s) { return s == StatsList::MeleeWeaponAttackSpeed ? speed : 1.0f; };
  bat->UpdateStats(nullptr);
  // The delay is divided by the speed: 0.8 / 1.25 = 0.64, written as 0.8 x 0.8. The animation
  // length shrinks by the same factor.
  EXPECT_FLOAT_EQ(bat->AttackDelay, 0.8f * 0.8f);
  EXPECT_FLOAT_EQ(bat->MeleeAnimations[0].AnimationLength, 0.6f * 0.8f);
  speed = 1.1f;
  bat->UpdateStats(nullptr);
  // A speed of 1.1 is below the 1.25 already applied, so the shorter delay stays.
  EXPECT_FLOAT_EQ(bat->AttackDelay, 0.8f * 0.8f);
  speed = 2;
  bat->UpdateStats(nullptr);
  // The result is 0.8 / 2, taken from the original delay. Dividing the current 0.64 would give
  // 0.32, so upgrades don't compound.
  EXPECT_FLOAT_EQ(bat->AttackDelay, 0.4f);
  EXPECT_FLOAT_EQ(bat->MeleeAnimations[1].AnimationLength, 0.3f);
  stats.reset();
  // Empty animations answer None.
  bat->MeleeAnimations.clear();
  bat->lastAttackTime = -100;
  EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::None);
}

TEST_F(WeaponTest, TheDamageMeterReportsOncePerWindow) {
  auto* meter = MakeTarget<DPSMeter>({0, 1, 5});
  // Ten hits of 50 add up to 500, far more than the meter's health of 100, yet it must neither die
  // nor lose health.
  for (int i = 0; i < 10; ++i) meter->OnHit(DamageType::Bullet, nullptr, 50, {}, {}, 0);
  EXPECT_FALSE(meter->Dead);
  EXPECT_FLOAT_EQ(meter->Health.Current, 100);
  // The window is 10 s: 499 steps end at 9.98 s, and two more pass the limit. The rate is then 500
  // / 10 = 50.
  Steps(499);
  EXPECT_EQ(meter->reports, 0);
  Steps(2);
  EXPECT_EQ(meter->reports, 1);
  EXPECT_FLOAT_EQ(meter->lastTotal, 500);
  EXPECT_FLOAT_EQ(meter->lastDps, 50);
  // No report again until a new hit starts a window.
  Steps(600);
  EXPECT_EQ(meter->reports, 1);
  meter->OnHit(DamageType::Bullet, nullptr, 1e6f, {}, {}, 0);
  EXPECT_FALSE(meter->Dead);
  Steps(510);
  // The second total holds the new hit alone, so the first window's 500 isn't carried over.
  EXPECT_EQ(meter->reports, 2);
  EXPECT_FLOAT_EQ(meter->lastTotal, 1e6f);
}

// The player's statistics manager feeds the weapons: upgraded attack speed and melee damage, the
// player's stamina as the energy reserve; a statistic the upgrade list lacks reads 1, and without a
// manager nothing is upgraded.
TEST_F(WeaponTest, ThePlayersStatisticsAndStaminaReachTheWeapons) {
  MakeShooter();
  auto* bat = Hold<MeleeWeapon>("Bat");
  Steps(1);
  // The list is declared outside the inner block because the manager keeps a pointer to it and
  // must not outlive it.
  UpgradeList list;
  for (auto [stat, value] : {std::pair{StatsList::MeleeWeaponAttackSpeed, 1.25f}, {StatsList::MeleeWeaponDamage, 2.0f}}) {
    StatsMas m;
    m.stat = stat;
    // All six entries hold the same value, so the result doesn't depend on which one is read.
    m.values = std::vector<float>(6, value);
    list.m_Details.push_back(m);
  }
  {
    // The block limits the manager's life: once it ends, the checks after it see the state without
    // a manager.
    StatsManager stats;
    stats.upgradeValues = &list;
    stats.Init();
    ASSERT_EQ(StatsManager::Instance(), &stats);
    EXPECT_FLOAT_EQ(combat::GetPlayerStat(StatsList::MeleeWeaponDamage), 2);
    EXPECT_FLOAT_EQ(combat::GetPlayerStat(StatsList::ScatterBullets), 1);  // not in the list
    EXPECT_EQ(combat::PlayerStamina(), &stats.stamina);
    bat->UpdateStats(nullptr);
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.8f * 0.8f);
  }
  EXPECT_FLOAT_EQ(combat::GetPlayerStat(StatsList::MeleeWeaponDamage), 1);
  EXPECT_EQ(combat::PlayerStamina(), nullptr);
}
