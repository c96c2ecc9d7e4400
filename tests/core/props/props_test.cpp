// Physics props, respawn points and the small body helpers on real physics.
#include <gtest/gtest.h>

#include <memory>

#include "core/pool_manager.h"
#include "core/props/controlable_object_respawner.h"
#include "core/props/dont_go_through_things.h"
#include "core/props/object_respawner.h"
#include "core/props/pdo_configuration.h"
#include "core/props/pdo_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "core/props/rigid_body_slow_down.h"
#include "core/props/transform_mover.h"
#include "core/seams.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/core/core_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Runs the props on a fixed step of 0.02 s with physics settings reset for each test, so frame
// counts can be read as time: 50 frames make one second.
class PropsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Physics::ResetSettings();
    engine::Time::set_fixedDeltaTime(0.02f);
    config = std::make_shared<PdoConfiguration>();
    config->OnEnable();
  }

  PseudoDynamicObject* MakeProp(Vector3 at) {
    auto* go = GameObject::Create("Bench");
    go->transform()->set_position(at);
    go->AddComponent<engine::BoxCollider>()->set_size({2, 1, 1});
    auto* prop = go->AddComponent<PseudoDynamicObject>();
    prop->m_Config = config.get();
    prop->OnEnable();  // registered with the configuration set after the component woke
    return prop;
  }

  // Props are given its raw pointer, so it must live as long as they are in use.
  std::shared_ptr<PdoConfiguration> config;
};

TEST_F(PropsTest, APropWakesAtTheImpulseThresholdAndTheHitterKeepsItsRelativeVelocity) {
  // 9000 is the edge and counts as enough: 8999 leaves the prop static.
  struct Case {
    float impulse;
    bool dynamic;
  } cases[] = {{8999, false}, {9000, true}, {20000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impulse);
    // No frame runs in this test. The hit is passed to OnCollisionEnter by hand, so the props of
    // earlier cases at the same place cannot push one another.
    PseudoDynamicObject* prop = MakeProp({0, 0, 0});
    auto* car = GameObject::Create("Car")->AddComponent<engine::Rigidbody>();
    car->set_mass(1000);
    car->set_velocity({0, 0, 3});
    engine::Collision hit;
    hit.rigidbody = car;
    hit.impulse = {0, 0, c.impulse};
    // Chosen to differ from the car's own 3, so the speed afterwards tells whether the car's
    // velocity was replaced.
    hit.relativeVelocity = {0, 0, 12};
    prop->OnCollisionEnter(hit);
    EXPECT_EQ(prop->alreadyDynamic, c.dynamic);
    // Ends the test on a mismatch, since the body is used right below.
    ASSERT_EQ(prop->Body() != nullptr, c.dynamic);
    if (c.dynamic) {
      EXPECT_FLOAT_EQ(prop->Body()->mass(), 190);
      EXPECT_FLOAT_EQ(car->velocity().z, 12);
    } else {
      EXPECT_FLOAT_EQ(car->velocity().z, 3);
    }
  }
  // A hit without a body never wakes it.
  PseudoDynamicObject* prop = MakeProp({5, 0, 0});
  engine::Collision wall;
  // Far above the threshold, so the missing rigidbody is the one reason left for the prop to stay
  // static.
  wall.impulse = {0, 0, 50000};
  prop->OnCollisionEnter(wall);
  EXPECT_FALSE(prop->alreadyDynamic);
}

TEST_F(PropsTest, TheManagerClampsTheSpeedOfDynamicPropsEachStep) {
  auto* manager = GameObject::Create("PDOManager")->AddComponent<PDOManager>();
  manager->m_PdoConfigs.emplace_back(config.get());
  PseudoDynamicObject* fast = MakeProp({0, 0, 0});
  // The props stand 20 apart, so they cannot touch and change each other's speed.
  PseudoDynamicObject* slow = MakeProp({0, 0, 20});
  PseudoDynamicObject* still = MakeProp({0, 0, 40});
  fast->ReplaceOnDynamic({}, {});
  slow->ReplaceOnDynamic({}, {});
  still->ReplaceOnDynamic({}, {});
  // Without gravity nothing but the clamp should alter the speeds set below.
  for (auto* p : {fast, slow, still}) p->Body()->set_useGravity(false);
  fast->Body()->set_velocity({120, 0, 0});
  slow->Body()->set_velocity({0, 50, 0});
  Frames(1);
  // 120 comes down to 75 within one frame. The magnitude and x both being 75 shows that the
  // direction is kept; 50 is under the limit and passes unchanged.
  EXPECT_NEAR(fast->Body()->velocity().magnitude(), 75, 0.01f);
  EXPECT_NEAR(fast->Body()->velocity().x, 75, 0.01f);
  EXPECT_NEAR(slow->Body()->velocity().y, 50, 0.01f);
  EXPECT_NEAR(still->Body()->velocity().magnitude(), 0, 1e-4f);
}

TEST_F(PropsTest, APropThrownAndPutToSleepWithItsSectorComesBackWhole) {
  PseudoDynamicObject* prop = MakeProp({3, 0, 4});
  prop->ReplaceOnDynamic({0, 2000, 500}, {0, 300, 0});
  ASSERT_NE(prop->Body(), nullptr);
  Frames(20);
  // Proves that the prop really left its place, without which the position check after the sleep
  // would mean nothing.
  EXPECT_GT(prop->transform()->position().y, 0.5f);
  // Disabling only the component keeps the body.
  prop->set_enabled(false);
  EXPECT_NE(prop->Body(), nullptr);
  prop->set_enabled(true);
  // Switching off the whole object, unlike the component alone, removes the body and clears
  // alreadyDynamic. The prop must be static again before it wakes.
  prop->gameObject()->SetActive(false);
  EXPECT_EQ(prop->Body(), nullptr);
  EXPECT_EQ(prop->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(prop->alreadyDynamic);
  prop->gameObject()->SetActive(true);
  // The place given to MakeProp, not the one where the throw had carried it.
  EXPECT_EQ(prop->transform()->position(), Vector3(3, 0, 4));
  EXPECT_EQ(prop->transform()->rotation(), engine::Quaternion::identity());
  // The prop has been enabled several times by now and must still be listed once.
  EXPECT_EQ(config->m_UpdateList.size(), 1u);
  // It can be thrown again.
  prop->ReplaceOnDynamic({0, 10, 0}, {});
  EXPECT_NE(prop->Body(), nullptr);
}

// What the respawn points spawn, with the answers the test gives.
class FakeObjects final : public core::IRespawnedObjects {
 public:
  // Every object has a transform, so this gives a component that is not null without adding one to
  // the template.
  engine::Component* FindPickup(GameObject* copy) override { return copy->transform(); }
  // The answer is the same for all copies, so a test sets the flag before it returns a copy to the
  // pool.
  bool PickupWasTaked(engine::Component*) override { return taken; }
  engine::Component* FindEntity(GameObject* copy) override { return copy->transform(); }
  bool EntityWasKilled(engine::Component*) override { return killed; }
  void SetUpNpc(GameObject*, bool guard, bool maniac) override {
    ++npcSetUps;
    lastGuard = guard;
    lastManiac = maniac;
  }
  bool IsCollectionItem(const GameObject*) override { return false; }
  void OnCollectionPickupCreate(ObjectRespawner*, GameObject*) override { ++collectionReports; }
  bool taken = false, killed = false, lastGuard = false, lastManiac = false;
  int npcSetUps = 0, collectionReports = 0;
};

// Points hang under a common sector, and switching that sector off and on is how the tests enable
// them again. The fake and the pool are set up before any point, because a point spawns its copy
// as soon as it is activated.
class RespawnTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    core::Seam<core::IRespawnedObjects>::Connect(&objects);
    GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    prefab = GameObject::Create("Coin");
    prefab->SetActive(false);
    sector = GameObject::Create("Sector");
  }
  void TearDown() override {
    // The seam holds the address of a member of this fixture, so it must be cleared before the
    // fixture is destroyed.
    core::Seam<core::IRespawnedObjects>::Connect(nullptr);
    PropsTest::TearDown();
  }
  // Adds the respawner to an inactive object, so that template, type and position are in place
  // before its first enable. Activating it at the end spawns the first copy, which callers can use
  // at once. R allows a derived respawner.
  template <typename R = ObjectRespawner>
  R* MakePoint(RespawnedObjectType type) {
    auto* go = GameObject::Create("Point");
    go->SetActive(false);
    go->transform()->SetParent(sector->transform());
    go->transform()->set_position({7, 0, 2});
    auto* r = go->AddComponent<R>();
    r->ObjectPrefab = prefab;
    r->ObjectType = type;
    go->SetActive(true);
    return r;
  }
  // Returns the live copy to the pool, as taking or killing it does.
  void ReturnCopy(ObjectRespawner* r) { PoolManager::Instance().ReturnToPool(r->ControlledObject()); }
  // Runs until game time reaches t.
  void RunUntil(float t) {
    while (engine::Time::time() < t) Frames(1, 0.25f);
  }

  FakeObjects objects;
  GameObject* prefab = nullptr;
  GameObject* sector = nullptr;
};

TEST_F(RespawnTest, ATakenPickupComesBackOnlyAtTheFirstEnableAfterItsDelay) {
  ObjectRespawner* r = MakePoint(RespawnedObjectType::Pickup);
  GameObject* copy = r->ControlledObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform()->position(), Vector3(7, 0, 2));
  EXPECT_EQ(copy->transform()->parent(), sector->transform());

  RunUntil(100);
  // Must be set before the copy goes back, as the point asks about it at that moment. A pickup
  // taken at 100 s gets the deadline 160 s.
  objects.taken = true;
  const float takenAt = engine::Time::time();
  ReturnCopy(r);
  EXPECT_EQ(r->ControlledObject(), nullptr);
  EXPECT_FLOAT_EQ(r->lostControllTime, takenAt + 60);
  objects.taken = false;

  // Time advances in steps of 0.25 s, so this stops less than one step past 59 s and still short
  // of the deadline.
  RunUntil(takenAt + 59);
  sector->SetActive(false);
  sector->SetActive(true);
  EXPECT_EQ(r->ControlledObject(), nullptr) << "too early";
  RunUntil(takenAt + 60);
  // Reaching the deadline is followed by another off and on, since the spawn belongs to the
  // enable.
  sector->SetActive(false);
  sector->SetActive(true);
  ASSERT_NE(r->ControlledObject(), nullptr);
  EXPECT_TRUE(r->ControlledObject()->activeInHierarchy());
}

TEST_F(RespawnTest, APickupSentBackWithItsSectorComesBackAtTheNextEnable) {
  ObjectRespawner* r = MakePoint(RespawnedObjectType::Pickup);
  RunUntil(5);
  ReturnCopy(r);  // not taken
  EXPECT_EQ(r->ControlledObject(), nullptr);
  // taken is still false, so the 60 s wait does not apply and this enable spawns straight away.
  sector->SetActive(false);
  sector->SetActive(true);
  EXPECT_NE(r->ControlledObject(), nullptr);
  // A live copy is kept, not doubled.
  GameObject* copy = r->ControlledObject();
  sector->SetActive(false);
  sector->SetActive(true);
  EXPECT_EQ(r->ControlledObject(), copy);
  // The pool must agree that the kept copy is still out.
  EXPECT_EQ(PoolManager::Instance().IsInUse(copy), true);
}

TEST_F(RespawnTest, AKilledEntityWaitsAndTheNpcSetUpFollowsThePoint) {
  auto* r = MakePoint(RespawnedObjectType::Entity);
  // MakePoint has already spawned once, so the count starts at one.
  EXPECT_EQ(objects.npcSetUps, 1);
  EXPECT_FALSE(objects.lastGuard);
  // Changed after the first spawn, so it can only show in the set-up of the next copy.
  r->SpawnGuardNpc = true;
  objects.killed = true;
  RunUntil(1);
  ReturnCopy(r);
  EXPECT_FLOAT_EQ(r->lostControllTime, engine::Time::time() + 60);
  // Delay and deadline are both cleared to let the next enable spawn without running the clock for
  // a minute.
  r->RespawnTime = 0;
  r->lostControllTime = 0;
  sector->SetActive(false);
  sector->SetActive(true);
  EXPECT_EQ(objects.npcSetUps, 2);
  EXPECT_TRUE(objects.lastGuard);
}

TEST_F(RespawnTest, APointWithoutTemplateDoesNothingAndAPlaceholderIsRemoved) {
  auto* go = GameObject::Create("Point");
  go->SetActive(false);
  GameObject::Create("Placeholder")->transform()->SetParent(go->transform());
  auto* r = go->AddComponent<ObjectRespawner>();
  go->SetActive(true);
  EXPECT_EQ(r->ControlledObject(), nullptr);
  EXPECT_EQ(go->transform()->childCount(), 1) << "kept without a template";

  auto* withTemplate = MakePoint(RespawnedObjectType::Pickup);
  (void)withTemplate;
  auto* go2 = GameObject::Create("Point2");
  go2->SetActive(false);
  GameObject::Create("Placeholder")->transform()->SetParent(go2->transform());
  auto* r2 = go2->AddComponent<ObjectRespawner>();
  r2->ObjectPrefab = prefab;
  r2->ObjectType = RespawnedObjectType::Pickup;
  go2->SetActive(true);
  Frames(1);
  ASSERT_NE(r2->ControlledObject(), nullptr);
  // Zero although a copy is live: the placeholder is gone, and the copy is not a child of its
  // point.
  EXPECT_EQ(go2->transform()->childCount(), 0);
}

TEST_F(RespawnTest, SwappingTheTemplateWithInstantReturnReplacesTheCopyAtOnce) {
  auto* r = MakePoint<ControlableObjectRespawner>(RespawnedObjectType::Entity);
  GameObject* first = r->GetControlledObject();
  ASSERT_NE(first, nullptr);
  Frames(50);  // spawned a second ago
  GameObject* other = GameObject::Create("Truck");
  other->SetActive(false);
  r->SetNewObject(other, RespawnedObjectType::None, true);
  EXPECT_FALSE(PoolManager::Instance().IsInUse(first));
  ASSERT_NE(r->GetControlledObject(), nullptr);
  EXPECT_NE(r->GetControlledObject(), first);
  // rfind from position 0 tests the start of the name, which leaves room for anything the pool
  // adds behind it.
  EXPECT_EQ(r->GetControlledObject()->name().rfind("Truck", 0), 0u);
  // None was passed as the type, and it left the old type in place.
  EXPECT_EQ(r->ObjectType, RespawnedObjectType::Entity);
  // Without instantReturn the live copy stays.
  GameObject* truck = r->GetControlledObject();
  // The new type is taken over at once even though the copy of the old template stays.
  r->SetNewObject(prefab, RespawnedObjectType::Pickup, false);
  EXPECT_EQ(r->GetControlledObject(), truck);
  EXPECT_EQ(r->ObjectType, RespawnedObjectType::Pickup);
  // A null template makes the whole call a no-op: neither the type nor, despite the instant
  // return, anything else is taken from it.
  r->SetNewObject(nullptr, RespawnedObjectType::Entity, true);
  EXPECT_EQ(r->ObjectType, RespawnedObjectType::Pickup);
}

// A wall 0.2 thick at z = 5, with faces at 4.9 and 5.1, and a weightless sphere of radius 0.4 at
// the origin that the tests send along z.
class TunnelTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    auto* wall = GameObject::Create("Wall");
    wall->transform()->set_position({0, 1, 5});
    wall->AddComponent<engine::BoxCollider>()->set_size({10, 10, 0.2f});
    auto* go = GameObject::Create("Hero");
    go->AddComponent<engine::SphereCollider>()->set_radius(0.4f);
    body = go->AddComponent<engine::Rigidbody>();
    body->set_useGravity(false);
    guard = go->AddComponent<DontGoThroughThings>();
    // The guard gets one step with the body at rest before a test changes anything.
    Frames(1);
  }
  engine::Rigidbody* body = nullptr;
  DontGoThroughThings* guard = nullptr;
};

TEST_F(TunnelTest, ABodyThatCrossedAThinWallInOneStepIsPutBackBeforeIt) {
  // Nine tenths of the sphere's radius of 0.4.
  EXPECT_NEAR(guard->partialExtent, 0.36f, 1e-4f);
  body->set_velocity({0, 0, 150});  // 3 units per step
  // Left alone, the body would go from z = 3 to z = 6 in one step. The sphere ends at 3.4 before
  // the jump and begins at 5.6 after it, so it touches the wall at neither stop and only a sweep
  // between them can find it.
  for (int i = 0; i < 3; ++i) Frames(1);
  EXPECT_LT(body->position().z, 4.9f);
  EXPECT_GT(body->position().z, 4.0f);
  // The crossing also costs speed: at most 5 is left of the 150.
  EXPECT_LE(body->velocity().magnitude(), 5.0001f);
  EXPECT_NEAR(body->position().y, 0, 0.01f) << "kept at its own height";
}

TEST_F(TunnelTest, AStepGapOfAtLeastTheMinimumSkipsTheSweep) {
  body->set_velocity({0, 0, 150});
  // One frame of 0.32 s: the fixed steps within it are swept one by one, so move the body by
  // hand instead and let the time since the last sweep reach 0.3 s.
  guard->previousTime = engine::Time::fixedTime() - 0.3f;
  // Beyond the wall. A sweep from the origin to here would meet it and put the body back in front.
  body->set_position({0, 0, 8});
  Frames(1);
  EXPECT_GT(body->position().z, 7.9f) << "no sweep across the jump";
}

TEST_F(PropsTest, AMoverMovesAlongItsTargetsAxesAndSpins) {
  auto* go = GameObject::Create("Fan");
  go->transform()->set_rotation(engine::Quaternion::Euler(0, 90, 0));
  auto* mover = go->AddComponent<TransformMover>();
  mover->Speed = {0, 0, 2};
  mover->Rotation = {0, 0, 90};
  mover->MoveInFixedUpdate = true;
  Frames(50);  // 1 s of fixed steps
  // Turned by 90 degrees about y, the object's z axis points along world x, so a speed of 2 for
  // one second gives x = 2 and z = 0. The spin is about that same z axis and does not bend the
  // path.
  EXPECT_NEAR(go->transform()->position().x, 2, 1e-3f);
  EXPECT_NEAR(go->transform()->position().z, 0, 1e-3f);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 0.05f);
}

TEST_F(PropsTest, ALooseChildIsPulledBackAndSlowedToItsReference) {
  auto* parent = GameObject::Create("Parent");
  auto* reference = parent->AddComponent<engine::Rigidbody>();
  reference->set_useGravity(false);
  // A kinematic body without velocity stays where it is, so the child has a fixed reference with
  // zero speed.
  reference->set_isKinematic(true);
  auto* child = GameObject::Create("Chain");
  child->transform()->SetParent(parent->transform());
  child->transform()->set_localPosition({0, -2, 0});
  auto* body = child->AddComponent<engine::Rigidbody>();
  body->set_useGravity(false);
  auto* slow = child->AddComponent<RigidBodySlowDown>();
  slow->MainRigidbody = reference;
  // The first frame records the starting distance, here 2 from the local offset, which later
  // frames measure against.
  Frames(1);
  EXPECT_FLOAT_EQ(slow->StartDistanceToParant, 2);
  // One step at this speed would take the child 0.2 further out, past its starting distance of 2.
  body->set_velocity({0, -10, 0});
  Frames(1);
  EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-4f) << "took the reference's velocity";
  // Transform and body are both moved, so they agree on the position when the step begins. At 3.5
  // the child is 1.5 too far away and must return to 2.
  child->transform()->set_position({0, -3.5f, 0});
  body->set_position({0, -3.5f, 0});
  Frames(1);
  EXPECT_NEAR(child->transform()->position().y, -2, 1e-3f);
}

}  // namespace
