// Explosions, effect areas and timed visuals on real physics.
#include <gtest/gtest.h>

#include <memory>

#include "character/install.h"
#include "contracts/base_fx.h"
#include "combat/damage_over_time_area.h"
#include "combat/explosion.h"
#include "combat/spawn_explosion.h"
#include "combat/explosion_sfx.h"
#include "combat/explosive_object.h"
#include "combat/install.h"
#include "core/props/pdo_configuration.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/scene/time.h"
#include "tests/character/human_fixture.h"
#include "vehicles/vehicle_status.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Fixture for blasts on real physics. BuildScene makes one Explosion template, Blast takes copies
// of it from the pool, and the test sets a copy off with Init, which takes the owner, damage and
// radius. Target and Crate build what stands in range. Nothing is hurt until Init runs, so a test
// can also take a copy and call its parts by hand.
class ExplosionTest : public HumanTest {
 protected:
  void BuildScene() override {
    engine::RegisterEngineTypes();
    character::Install();
    combat::Install();
    HumanTest::BuildScene();
    sfx = Make<ExplosionSFX>("ExplosionSFX");
    auto* tpl = GameObject::CreateTemplate("Explosion");
    blastTemplate = tpl->AddComponent<Explosion>();
    blastTemplate->AffectedLayerMask = engine::LayerMask::GetMask({"Character", "SmallDynamic", "BigDynamic", "Ragdoll"});
    // Cover has to be on this layer. It is not among the affected layers, so a wall shields
    // without being a target itself.
    blastTemplate->ExplosionBlockerLayerMask = engine::LayerMask::GetMask({"ComplexStaticObject"});
  }

  // A copy of the template taken from the pool at the point, as projectiles do.
  Explosion* Blast(Vector3 at, bool ragdolls = false) {
    GameObject* go = PoolManager::Instance().GetFromPool(blastTemplate->gameObject(), at, engine::Quaternion::identity());
    auto* e = go->GetComponent<Explosion>();
    // Set on each take, because a reused copy may still carry the value from an earlier blast.
    e->ChangeHumanOnRagdoll = ragdolls;
    return e;
  }

  // Builds a hittable box of the wanted entity type. With the default size the nearest face is 0.5
  // m closer than the position, which the expected damages below count on. Callers run a step
  // before they blast.
  template <typename T = HitEntity>
  T* Target(Vector3 at, Vector3 size = {1, 1, 1}, const char* layer = "Character") {
    auto* go = GameObject::Create("Target");
    go->set_layer(Layer(layer));
    go->transform()->set_position(at);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    T* e = go->AddComponent<T>();
    // Called by hand so that the entity is ready with its health before the first blast.
    e->Initialization(true, false);
    return e;
  }

  engine::Rigidbody* Crate(Vector3 at, float mass) {
    auto* go = GameObject::Create("Crate");
    go->set_layer(Layer("SmallDynamic"));
    go->transform()->set_position(at);
    go->AddComponent<engine::BoxCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->set_mass(mass);
    // There is no floor under the crate, so with gravity on it would fall and its speed would no
    // longer show the push alone.
    body->set_useGravity(false);
    return body;
  }

  ExplosionSFX* sfx = nullptr;
  Explosion* blastTemplate = nullptr;
};

// Damage is full x (1 - distance / radius), measured to the bounds and not to the centre. With 100
// over 10 m, a unit cube at 4.5 m has its near face at 4 m and loses 60. The cube 6 m wide at 12 m
// reaches in to 9 m and loses 10. The one at 11 m starts at 10.5 m and loses nothing.
TEST_F(ExplosionTest, DamageFallsOffLinearlyWithTheDistanceToTheNearestBoundPoint) {
  struct Case {
    const char* name;
    Vector3 centre;
    Vector3 size;
    float damage;
  } cases[] = {
      {"4 m", {4.5f, 0, 0}, {1, 1, 1}, 60},
      {"at the centre", {0, 0, 0}, {1, 1, 1}, 100},
      {"big: centre 12 m, bounds 9 m", {12, 0, 0}, {6, 1, 1}, 10},
      {"out of range", {11, 0, 0}, {1, 1, 1}, 0},
  };
  // Stands 50 m off, outside the 10 m radius, so the blast it owns doesn't touch it.
  HitEntity* owner = Target({0, 0, -50});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitEntity* t = Target(c.centre, c.size);
    Steps(1);
    Explosion* e = Blast({0, 0, 0});
    e->Init(owner, 100, 10);
    EXPECT_NEAR(t->Health.Current, 100 - c.damage, 0.01f);
    if (c.damage > 0) {
      EXPECT_EQ(t->LastHitOwner.get(), owner);
    }
    // No step runs between Init and this check: the whole blast, with its return to the pool,
    // happens inside the call.
    EXPECT_FALSE(e->gameObject()->activeSelf()) << "back in the pool at once";
    // The list must be empty again, or the next user of this copy would pass over entities that an
    // earlier blast had hit.
    EXPECT_TRUE(e->explodedEntities.empty());
    // Takes the target out of the scene so that the next case blasts its own target alone.
    t->gameObject()->SetActive(false);
  }
}

TEST_F(ExplosionTest, AnEntityWithManyCollidersIsHurtOnceAndCoverAndIgnoredObjectsSpareTargets) {
  HitEntity* many = Target({0, 0, 3});
  for (int i = 0; i < 4; ++i) {
    auto* part = GameObject::Create("Part");
    part->set_layer(Layer("Character"));
    // The parts hang under the entity and have no HitEntity of their own, so a hit on one has to
    // be led up to the parent.
    part->transform()->SetParent(many->transform(), false);
    part->transform()->set_localPosition({0, 0.3f * i, 0});
    part->AddComponent<engine::SphereCollider>()->set_radius(0.2f);
  }
  many->gameObject()->AddComponent<engine::SphereCollider>()->set_radius(0.6f);
  HitEntity* covered = Target({0, 0, -4});
  auto* wall = GameObject::Create("Wall");
  wall->set_layer(Layer("ComplexStaticObject"));
  wall->transform()->set_position({0, 0, -2});
  // The wall spans z -2.15 to -1.85 and is 4 m wide and high, so it cuts the line from the blast
  // to the target behind it. Uncovered, that target would be 3.5 m away and lose 65.
  wall->AddComponent<engine::BoxCollider>()->set_size({4, 4, 0.3f});
  HitEntity* ignored = Target({4, 0, 0});
  Steps(1);
  // The last argument lists objects to spare. Without it this target, 3.5 m away, would lose 65 as
  // well.
  Blast({0, 0, 0})->Init(nullptr, 100, 10, {ignored->gameObject()});
  // Six colliders in range, one hit: whichever collider comes first (2.2 to 2.5 m away).
  EXPECT_LT(many->Health.Current, 100);
  EXPECT_GT(many->Health.Current, 100 - 80);
  // A single hit costs between 70 and 80 here. Two hits would be at least 140 and empty the
  // health, so this window tells one hit from several.
  const float once = 100 - many->Health.Current;
  EXPECT_GE(once, 70);
  EXPECT_FLOAT_EQ(covered->Health.Current, 100);
  EXPECT_FLOAT_EQ(ignored->Health.Current, 100);
}

// Three blasts on one human, who is thrown only when the blast allows ragdolls and he isn't immune
// to them.
TEST_F(ExplosionTest, WithoutRagdollsAHumanOnlyLosesHealthWithThemHeIsThrown) {
  Ground();
  Human* calm = MakeBody({3, 0.9f, 0});
  Steps(2);
  Blast({0, 0.9f, 0}, false)->Init(nullptr, 50, 10);
  EXPECT_LT(calm->Health.Current, 100);
  EXPECT_FALSE(KnockedDown(calm));

  // Refills the health so that the damage of the first blast doesn't carry over into the ragdoll
  // checks.
  calm->Health.Setup();
  calm->RDExpInvul(true);
  Blast({0, 0.9f, 0}, true)->Init(nullptr, 10, 10);
  EXPECT_FALSE(KnockedDown(calm)) << "immune to explosion ragdolls";
  calm->RDExpInvul(false);

  // The same blast as the one before. Only the immunity has changed, so the fall must come from
  // lifting it.
  Blast({0, 0.9f, 0}, true)->Init(nullptr, 10, 10);
  ASSERT_TRUE(KnockedDown(calm));
  auto* hips = calm->CurrentRagdoll()->transform()->Find("metarig/hips");
  ASSERT_NE(hips, nullptr);
  // The push shows up as velocity after a physics step.
  Steps(1);
  EXPECT_GT(hips->GetComponent<engine::Rigidbody>()->velocity().x, 1) << "pushed away from the blast";
}

TEST_F(ExplosionTest, LightBodiesStayHeavyOnesAndPropsAreThrownAndVehiclesLifted) {
  engine::Rigidbody* light = Crate({3, 0, 0}, 3);
  engine::Rigidbody* heavy = Crate({-3, 0, 0}, 50);
  auto config = std::make_shared<PdoConfiguration>();
  auto* propGo = GameObject::Create("Bin");
  propGo->set_layer(Layer("SmallDynamic"));
  propGo->transform()->set_position({0, 0, 3});
  propGo->AddComponent<engine::BoxCollider>();
  auto* prop = propGo->AddComponent<PseudoDynamicObject>();
  // The prop gets a plain pointer, so the local shared_ptr has to keep the configuration alive
  // while the prop uses it.
  prop->m_Config = config.get();

  auto* carGo = GameObject::Create("Car");
  carGo->set_layer(Layer("BigDynamic"));
  carGo->transform()->set_position({0, 0, -4});
  // The box is 4 m long, so its near face is 2 m from the blast although the centre is 4 m away.
  carGo->AddComponent<engine::BoxCollider>()->set_size({2, 1, 4});
  auto* carBody = carGo->AddComponent<engine::Rigidbody>();
  carBody->set_mass(1000);
  carBody->set_useGravity(false);
  auto* car = carGo->AddComponent<Game::Vehicle::VehicleStatus>();
  car->Initialization(true, false);
  Steps(1);

  // Bodies take pushes only through the kinds that lead to them; a bare crate is not one.
  Blast({0, 0, 0}, true)->Init(nullptr, 10, 10, 1000);
  Steps(1);
  EXPECT_NEAR(light->velocity().magnitude(), 0, 1e-3f);
  EXPECT_NEAR(heavy->velocity().magnitude(), 0, 1e-3f);
  // The prop was built without a Rigidbody. The blast makes it dynamic, and its push then acts on
  // the new body.
  ASSERT_NE(prop->Body(), nullptr) << "the prop became a body";
  EXPECT_GT(prop->Body()->velocity().z, 0.5f);
  EXPECT_LT(carBody->velocity().z, -0.1f) << "pushed away";
  EXPECT_GT(carBody->velocity().y, 0.1f) << "and lifted";
  EXPECT_GT(carBody->angularVelocity().magnitude(), 0.001f) << "and rolled";
  EXPECT_LT(car->Health.Current, 100);

  // The body push itself keeps light bodies still.
  Explosion* e = Blast({0, 0, 0});
  // Fills in by hand what the push reads, so that the rule for light bodies is tested apart from
  // the search for targets.
  e->currentDirection = {1, 0, 0};
  e->currentForce = 100;
  e->currentTargetPos = {3, 0, 0};
  e->ExplodeRigidbody(light, 1);
  e->ExplodeRigidbody(heavy, 1);
  Steps(1);
  EXPECT_NEAR(light->velocity().magnitude(), 0, 1e-3f);
  // A force of 100 on 50 kg gives 100 / 50 = 2 m/s. The same push would send the 3 kg crate off at
  // about 33 m/s, yet it must stay at rest.
  EXPECT_NEAR(heavy->velocity().x, 2, 0.05f);
}

TEST_F(ExplosionTest, ProjectilesStartTheExplosionTheyLeaveThroughTheHook) {
  HitEntity* t = Target({5.5f, 0, 0});
  Steps(1);
  // The test neither takes a copy from the pool nor calls Init, so the hook must do both. The near
  // face is at 5 m of 10, which halves the 100 damage.
  combat::SpawnExplosion(blastTemplate->gameObject(), {0, 0, 0}, nullptr, 100, 10, -1);
  EXPECT_NEAR(t->Health.Current, 50, 0.01f);
}

TEST_F(ExplosionTest, TheEffectPlayerShowsAPooledCopyForItsTime) {
  GameObject* fx = GameObject::CreateTemplate("Fire");
  sfx->Emit({1, 2, 3}, fx);
  Steps(1);
  // The pooled copy is found by the name of its template with the clone suffix.
  GameObject* copy = GameObject::Find("Fire(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(PoolManager::Instance().IsInUse(copy));
  EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
  // With 0.02 s a step this is 141 steps or 2.82 s, just short of the 3 s after which the copy
  // goes back.
  Steps(140);
  EXPECT_TRUE(PoolManager::Instance().IsInUse(copy));
  Steps(20);  // past 3 s
  EXPECT_FALSE(PoolManager::Instance().IsInUse(copy));
  // A null effect is accepted, and the player still moves to the point.
  sfx->Emit({4, 0, 0}, nullptr);
  EXPECT_EQ(sfx->transform()->position(), Vector3(4, 0, 0));
}

// The district's fuel barrel from its template: a shot that kills it sets off its blast with the
// shooter as the owner, the blast sets off the barrels beside it, and the people around are hurt.
TEST_F(ExplosionTest, AShotBarrelBlowsUpTheRowAndHurtsThePeopleAroundIt) {
  GameObject* tpl = engine::Resources::Load<GameObject>("Prefabs/Props/ExplosiveBarrel");
  ASSERT_NE(tpl, nullptr);
  std::vector<ExplosiveObject*> row;
  for (float x : {6.0f, 7.0f, 8.0f}) {
    GameObject* go = PoolManager::Instance().GetFromPool(tpl, {x, 0, -175}, engine::Quaternion::identity());
    row.push_back(go->GetComponent<ExplosiveObject>());
  }
  // The shooter stands 20 m behind the row and the far target 15 m in front of it, both beyond the
  // reach of the barrels.
  HitEntity* shooter = Target({7, 1, -195});
  HitEntity* left = Target({4, 1, -172}, {0.6f, 1.8f, 0.6f});
  HitEntity* right = Target({10, 1, -172}, {0.6f, 1.8f, 0.6f});
  HitEntity* far = Target({7, 1, -160}, {0.6f, 1.8f, 0.6f});
  Steps(1);
  ASSERT_FLOAT_EQ(row[1]->Health.Current, 30);
  // 20 of 30 health leaves 10, so the first shot must not set the barrel off. The second one kills
  // it.
  row[1]->OnHit(DamageType::Bullet, shooter, 20, {7, 1, -175}, {0, 0, 1}, 0);
  EXPECT_FALSE(row[1]->Dead);
  row[1]->OnHit(DamageType::Bullet, shooter, 20, {7, 1, -175}, {0, 0, 1}, 0);
  // No step has run since the second shot. The chain through the outer barrels finishes inside
  // that one OnHit call.
  for (ExplosiveObject* b : row) {
    EXPECT_TRUE(b->Dead);
    EXPECT_FALSE(PoolManager::Instance().IsInUse(b->gameObject())) << "back in its pool";
  }
  EXPECT_LT(left->Health.Current, 60);
  EXPECT_LT(right->Health.Current, 60);
  // Whichever barrel hurt him last, the owner is handed on from blast to blast and stays the
  // shooter.
  EXPECT_EQ(left->LastHitOwner.get(), shooter) << "the blast is the shooter's";
  EXPECT_FLOAT_EQ(far->Health.Current, 100);
  // A copy taken again is whole.
  GameObject* again = PoolManager::Instance().GetFromPool(tpl, {0, 0, 0}, engine::Quaternion::identity());
  EXPECT_FALSE(again->GetComponent<ExplosiveObject>()->Dead);
  EXPECT_FLOAT_EQ(again->GetComponent<ExplosiveObject>()->Health.Current, 30);
}

// Adds a gas area to the blast fixture. In these tests an area does 100 damage per tick, with
// ticks 50 steps apart.
class AreaTest : public ExplosionTest {
 protected:
  DamageOverTimeArea* Area(Vector3 at, float duration = 0) {
    auto* go = GameObject::Create("Gas");
    // Built inactive because the area reads its settings when it wakes. Added to an active object,
    // it would start with the defaults, and a duration set later would come too late to hold it
    // back.
    go->SetActive(false);
    go->transform()->set_position(at);
    go->AddComponent<engine::SphereCollider>()->set_radius(2);
    auto* area = go->AddComponent<DamageOverTimeArea>();
    area->AffectedLayers = engine::LayerMask::GetMask({"Character"});
    area->EffectDuration = duration;
    // Equal radii that match the collider keep the area at a fixed size.
    area->MinRadius = area->MaxRadius = 2;
    go->SetActive(true);
    return area;
  }
};

TEST_F(AreaTest, AnEntityInsideIsHurtOncePerPeriodAndDroppedWhenKilled) {
  Steps(60);  // past the first period
  HitEntity* inside = Target({0, 0, 1});
  HitEntity* outside = Target({0, 0, 6});
  // Enough for two ticks and a rest: 250, 150, 50, and the third tick kills.
  inside->Health.Max = 250;
  inside->Health.Setup();
  Steps(1);
  DamageOverTimeArea* area = Area({0, 0, 0});
  ASSERT_TRUE(area->IsActive());
  // The entity was there before the area, and it is picked up as the area turns on, before a step
  // has run.
  ASSERT_EQ(area->affectedHitEntities.size(), 1u);
  Steps(1);
  EXPECT_FLOAT_EQ(inside->Health.Current, 150) << "first tick at the first step";
  // Half a period passes without damage, and the next 25 steps complete it. The ticks fall on
  // steps 1, 51 and 101.
  Steps(25);
  EXPECT_FLOAT_EQ(inside->Health.Current, 150);
  Steps(25);
  EXPECT_FLOAT_EQ(inside->Health.Current, 50);
  Steps(50);
  EXPECT_TRUE(inside->Dead);
  EXPECT_TRUE(area->affectedHitEntities.empty());
  EXPECT_FLOAT_EQ(outside->Health.Current, 100);
}

TEST_F(AreaTest, AnAreaWithADurationWaitsForActivationAndEndsOnTime) {
  Steps(60);
  HitEntity* inside = Target({0, 0, 1});
  Steps(1);
  DamageOverTimeArea* area = Area({0, 0, 0}, 2);
  EXPECT_FALSE(area->IsActive());
  // While the area waits its trigger is off, so it gathers nobody and the target inside stays
  // unhurt.
  EXPECT_FALSE(area->TriggerCollider->enabled());
  Steps(5);
  EXPECT_FLOAT_EQ(inside->Health.Current, 100);
  HitEntity* owner = Target({0, 0, -40});
  area->SetIgnorable(std::vector<HitEntity*>{});
  area->Activate(owner);
  EXPECT_TRUE(area->TriggerCollider->enabled());
  Steps(1);
  EXPECT_FLOAT_EQ(inside->Health.Current, 0) << "100 per tick";
  EXPECT_EQ(inside->LastHitOwner.get(), owner);
  // With the step above this makes 102 steps or 2.04 s since the activation, just past the
  // duration of 2 s.
  Steps(101);
  EXPECT_FALSE(area->IsActive());
  // Ending also clears the colliders it had gathered, so that a later activation starts with none.
  EXPECT_TRUE(area->affectedColliders.empty());
}

// Three starts at 5 s each add up to 15 s when the visual stacks. When it doesn't, the later
// starts add nothing and it ends after 5 s. There is no fixture here, so the test resets the world
// and sets the step itself.
TEST(TimedVisualTest, AStackableVisualEndsOneDurationPerStartAfterItsFirstStart) {
  engine::World::Reset();
  engine::Time::set_fixedDeltaTime(0.02f);
  struct Case {
    bool stackable;
    float endsAfter;
  } cases[] = {{true, 15}, {false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stackable);
    auto* fx = GameObject::Create("Fx")->AddComponent<BaseFX>();
    fx->StackableDuration = c.stackable;
    // The second case runs on in the same world, so the end time is measured from the clock as it
    // stands now.
    const float start = engine::Time::time();
    fx->StartEffect();
    fx->StartEffect();
    fx->StartEffect();
    EXPECT_NEAR(fx->timeToStop, start + c.endsAfter, 1e-4f);
    // Stops 5 steps early, for example 745 of 750, and the next 10 steps pass the end. The margin
    // also absorbs rounding in the division.
    engine::World::Current().Run(static_cast<int>(c.endsAfter / 0.02f) - 5, 0.02f);
    EXPECT_TRUE(fx->IsActive());
    engine::World::Current().Run(10, 0.02f);
    EXPECT_FALSE(fx->IsActive());
    EXPECT_FLOAT_EQ(fx->timeToStop, 0);
  }
  engine::World::Reset();
}

}  // namespace
