#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& s : log)
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  return out;
}
int Count(const std::vector<std::string>& log, const std::string& s) {
  return static_cast<int>(std::count(log.begin(), log.end(), s));
}
// A body sent through the trigger "Zone" at 0.1 m per step, over 60 steps: one enter, a stay on
// every step it overlaps (also while wholly inside), one exit; 2.5 m of overlap along the path.
// Triggers do not push.
template <typename Step>
void ExpectOneCrossing(std::vector<std::string>& log, const std::string& mover, Rigidbody* rb, Step step) {
  std::vector<std::string> sequence;
  for (int i = 0; i < 60; ++i) {
    log.clear();
    step();
    for (auto& s : Only(log, "Zone.")) sequence.push_back(s);
  }
  ASSERT_GE(sequence.size(), 3u);
  EXPECT_EQ(sequence.front(), "Zone.TriggerEnter:" + mover);
  EXPECT_EQ(sequence.back(), "Zone.TriggerExit:" + mover);
  for (size_t i = 1; i + 1 < sequence.size(); ++i) EXPECT_EQ(sequence[i], "Zone.TriggerStay:" + mover);
  EXPECT_NEAR(static_cast<int>(sequence.size()) - 2, 24, 2);
  EXPECT_NEAR(rb->velocity().x, 5, 1e-3f);
}
}  // namespace

TEST_F(PhysicsTest, CollisionEnterStayExitOverSteps) {
  std::vector<std::string> log;
  GameObject* ground = Ground();
  ground->AddComponent<ContactLog>()->out = &log;
  GameObject* ball = Sphere("Ball", {0, 1.0f, 0}, 0.5f, 1);
  auto* ballLog = ball->AddComponent<ContactLog>();
  ballLog->out = &log;
  ball->GetComponent<Rigidbody>()->set_velocity({0, -5, 0});
  Steps(1);
  ASSERT_EQ(log, (std::vector<std::string>{}));  // still in the air
  for (int i = 0; i < 20 && log.empty(); ++i) Steps(1);
  // Both sides hear the enter in the same step.
  ASSERT_EQ(log, (std::vector<std::string>{"Ground.CollisionEnter:Ball", "Ball.CollisionEnter:Ground"}));
  const Collision& hit = ballLog->collisions.front();
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);           // from the ground towards the ball
  EXPECT_GT(Vector3::Dot(hit.relativeVelocity, hit.GetContact(0).normal), 4.0f);  // approaching: positive
  EXPECT_GT(hit.impulse.y, 0);
  EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, ground->transform());
  // Then a stay on every step while resting.
  log.clear();
  Steps(3);
  EXPECT_EQ(Count(log, "Ball.CollisionStay:Ground"), 3);
  EXPECT_EQ(Count(log, "Ground.CollisionStay:Ball"), 3);
  // Lifted away: one exit each.
  log.clear();
  ball->transform()->set_position({0, 5, 0});
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Ground.CollisionExit:Ball", "Ball.CollisionExit:Ground"}));
  log.clear();
  Steps(2);
  EXPECT_TRUE(Only(log, "Ball.CollisionExit").empty());
}

TEST_F(PhysicsTest, TriggerEnterStayExitOverSteps) {
  std::vector<std::string> log;
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->set_isTrigger(true);
  zone->AddComponent<ContactLog>()->out = &log;
  GameObject* ball = Sphere("Ball", {-3, 0, 0}, 0.25f, 1);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->set_useGravity(false);
  ball->AddComponent<ContactLog>()->out = &log;
  rb->set_velocity({5, 0, 0});  // 0.1 m per step: reaches the zone after ~18 steps, leaves after ~30
  ExpectOneCrossing(log, "Ball", rb, [&] { Steps(1); });
}

// A body crossing a trigger at 0.1 m per step: one enter, a stay on every step it overlaps (also
// while it is wholly inside), one exit, whatever the two shapes are.
TEST_F(PhysicsTest, TriggerEnterStayExitForEachShapePair) {
  enum class Shape { Box, Capsule, OffsetCapsule, Sphere };
  auto add = [](GameObject* go, Shape shape, float size) {
    switch (shape) {
      case Shape::Box: go->AddComponent<BoxCollider>()->set_size({size, size, size}); break;
      case Shape::Sphere: go->AddComponent<SphereCollider>()->set_radius(size * 0.5f); break;
      case Shape::Capsule:
      case Shape::OffsetCapsule: {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->set_radius(size * 0.5f);
        c->set_height(size * 2);
        if (shape == Shape::OffsetCapsule) c->set_center({0, 0.3f, 0});  // a compound body
        break;
      }
    }
  };
  struct Case {
    Shape mover, zone;
  } cases[] = {{Shape::Capsule, Shape::Box},         {Shape::OffsetCapsule, Shape::Box},
               {Shape::Box, Shape::Capsule},         {Shape::Capsule, Shape::Sphere},
               {Shape::OffsetCapsule, Shape::Capsule}, {Shape::Sphere, Shape::Box}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mover) * 10 + static_cast<int>(c.zone));
    World::Reset();
    std::vector<std::string> log;
    GameObject* zone = GameObject::Create("Zone");
    add(zone, c.zone, 2);
    zone->GetComponent<Collider>()->set_isTrigger(true);
    zone->AddComponent<ContactLog>()->out = &log;
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->set_position({-3, 0, 0});
    add(mover, c.mover, 0.5f);
    auto* rb = mover->AddComponent<Rigidbody>();
    rb->set_useGravity(false);
    rb->set_velocity({5, 0, 0});
    ExpectOneCrossing(log, "Mover", rb, [&] { Steps(1); });
  }
}

TEST_F(PhysicsTest, TriggerEnabledWhileOverlappingReportsEnter) {
  std::vector<std::string> log;
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(200);  // settled, asleep
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  GameObject* zone = Box("Zone", {0, 0.5f, 0}, {3, 3, 3});
  auto* trigger = zone->GetComponent<BoxCollider>();
  trigger->set_isTrigger(true);
  trigger->set_enabled(false);
  zone->AddComponent<ContactLog>()->out = &log;
  Steps(2);
  EXPECT_TRUE(log.empty());
  trigger->set_enabled(true);
  Steps(1);
  EXPECT_EQ(Only(log, "Zone."), (std::vector<std::string>{"Zone.TriggerEnter:Box"}));
  log.clear();
  Steps(2);
  EXPECT_EQ(Count(log, "Zone.TriggerStay:Box"), 2);
  // Disabled and enabled again: a fresh enter, and no exit in between.
  trigger->set_enabled(false);
  Steps(1);
  trigger->set_enabled(true);
  log.clear();
  Steps(1);
  EXPECT_EQ(Only(log, "Zone."), (std::vector<std::string>{"Zone.TriggerEnter:Box"}));
}

TEST_F(PhysicsTest, ChildTriggerOfMovingBodyIgnoresItsOwnBody) {
  std::vector<std::string> log;
  Ground();
  GameObject* car = Box("Car", {0, 0.5f, 0}, {2, 1, 4}, 1000);
  auto* sensor = GameObject::Create("Sensor");
  sensor->transform()->SetParent(car->transform(), false);
  sensor->transform()->set_localPosition({0, 0, 3});
  auto* box = sensor->AddComponent<BoxCollider>();
  box->set_isTrigger(true);
  box->set_size({2, 1, 3});  // reaches back into the car's own box
  auto* relay = sensor->AddComponent<ContactLog>();
  relay->out = &log;
  car->AddComponent<ContactLog>()->out = &log;
  GameObject* cone = Box("Cone", {0, 0.5f, 8}, {0.5f, 1, 0.5f});
  Steps(5);
  // Only the ground is inside; never the car itself.
  for (auto& s : log) {
    EXPECT_EQ(s.find(":Car"), std::string::npos) << s;
  }
  EXPECT_GT(Count(log, "Sensor.TriggerStay:Ground"), 0);
  // The trigger also reports to the body's object, and follows the body when it moves.
  EXPECT_GT(Count(log, "Car.TriggerStay:Ground"), 0);
  log.clear();
  car->GetComponent<Rigidbody>()->set_velocity({0, 0, 10});
  for (int i = 0; i < 40 && Count(log, "Sensor.TriggerEnter:Cone") == 0; ++i) Steps(1);
  EXPECT_EQ(Count(log, "Sensor.TriggerEnter:Cone"), 1);
  EXPECT_EQ(Count(log, "Car.TriggerEnter:Cone"), 1);
  EXPECT_EQ(Count(log, "Cone.TriggerEnter:Sensor"), 0);  // the cone has no listener
  (void)cone;
  // Resized at run time to nothing ahead: the cone leaves.
  box->set_size({0.1f, 0.1f, 0.1f});
  box->set_center({0, 3, -3});
  log.clear();
  Steps(1);
  EXPECT_EQ(Count(log, "Sensor.TriggerExit:Cone"), 1);
}

TEST_F(PhysicsTest, ContactsReachTheColliderObjectAndTheBodyObject) {
  std::vector<std::string> log;
  Ground();
  auto* root = GameObject::Create("Root");
  root->transform()->set_position({0, 2, 0});
  root->AddComponent<Rigidbody>();
  root->AddComponent<ContactLog>()->out = &log;
  auto* part = GameObject::Create("Part");
  part->transform()->SetParent(root->transform(), false);
  part->AddComponent<BoxCollider>();
  part->AddComponent<ContactLog>()->out = &log;
  for (int i = 0; i < 100 && log.empty(); ++i) Steps(1);
  EXPECT_EQ(Count(log, "Part.CollisionEnter:Ground"), 1);
  EXPECT_EQ(Count(log, "Root.CollisionEnter:Ground"), 1);
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairs) {
  LayerMask::SetLayerName(8, "Ghost");
  Physics::IgnoreLayerCollision(8, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
  Ground();
  GameObject* ghost = Box("Ghost", {0, 1, 0}, {1, 1, 1}, 1, 8);
  GameObject* solid = Box("Solid", {5, 1, 0}, {1, 1, 1}, 1);
  GameObject* pass = Box("Pass", {10, 1, 0}, {1, 1, 1}, 1);
  Steps(1);
  Physics::IgnoreCollision(pass->GetComponent<Collider>(), GameObject::Find("Ground")->GetComponent<Collider>());
  EXPECT_TRUE(Physics::GetIgnoreCollision(GameObject::Find("Ground")->GetComponent<Collider>(),
                                          pass->GetComponent<Collider>()));
  Steps(60);
  EXPECT_LT(ghost->transform()->position().y, -1);
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.03f);
  EXPECT_LT(pass->transform()->position().y, -1);
  // Allowed again: a ghost dropped from above lands.
  Physics::IgnoreLayerCollision(8, 0, false);
  ghost->transform()->set_position({0, 1, 0});
  ghost->GetComponent<Rigidbody>()->set_velocity({});
  Steps(60);
  EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.03f);
  // A layer changed at run time is picked up.
  solid->set_layer(8);
  Physics::IgnoreLayerCollision(8, 0);
  Steps(30);
  EXPECT_LT(solid->transform()->position().y, 0);
}

TEST_F(PhysicsTest, MaterialFrictionAndBounce) {
  GameObject* ground = Ground();
  auto ice = std::make_shared<PhysicMaterial>("Ice");
  ice->dynamicFriction = ice->staticFriction = 0;
  ice->frictionCombine = PhysicMaterialCombine::Minimum;
  GameObject* slider = Box("Slider", {0, 0.5f, 0}, {1, 1, 1}, 1);
  GameObject* sticky = Box("Sticky", {5, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(5);
  slider->GetComponent<Collider>()->set_sharedMaterial(ice);
  slider->GetComponent<Rigidbody>()->set_velocity({0, 0, 3});
  sticky->GetComponent<Rigidbody>()->set_velocity({0, 0, 3});
  Steps(25);
  EXPECT_NEAR(slider->GetComponent<Rigidbody>()->velocity().z, 3, 0.05f);
  EXPECT_LT(sticky->GetComponent<Rigidbody>()->velocity().z, 0.1f);
  // A collider's own material copy leaves the shared one alone.
  sticky->GetComponent<Collider>()->set_sharedMaterial(ice);
  sticky->GetComponent<Collider>()->material()->dynamicFriction = 0.9f;
  EXPECT_FLOAT_EQ(ice->dynamicFriction, 0);
  EXPECT_EQ(slider->GetComponent<Collider>()->sharedMaterial(), ice);
  // Switched back mid-slide: the same contact brakes from the next step on.
  slider->GetComponent<Collider>()->set_sharedMaterial(nullptr);
  Steps(10);
  EXPECT_LT(slider->GetComponent<Rigidbody>()->velocity().z, 3 - 0.6f * 9.81f * 0.2f + 0.1f);
  auto bouncy = std::make_shared<PhysicMaterial>("Bouncy");
  bouncy->bounciness = 1;
  bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
  GameObject* ball = Sphere("Ball", {20, 3, 0}, 0.5f, 1);
  ball->GetComponent<Collider>()->set_sharedMaterial(bouncy);
  float top = 0;
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    float y = ball->transform()->position().y;
    if (y < 0.7f) landed = true;
    if (landed) top = std::max(top, y);
  }
  EXPECT_GT(top, 2.0f);
  (void)ground;
}

namespace {
// On its first collision enter, adds a fresh log to each target object and notes how far that
// object's own log had got by then.
class AddLogsOnEnter : public Behaviour {
 public:
  struct Target {
    GameObject* go;
    std::vector<std::string>* own;
    std::vector<std::string> fresh;
    size_t mark = 0;
  };
  std::vector<Target>* targets = nullptr;
  void OnCollisionEnter(const Collision&) override {
    if (done_) return;
    done_ = true;
    for (Target& t : *targets) {
      t.mark = t.own->size();
      t.go->AddComponent<ContactLog>()->out = &t.fresh;
    }
  }

 private:
  bool done_ = false;
};

// On its first collision enter, destroys one behaviour of its object and disables another.
class Meddler : public Behaviour {
 public:
  Behaviour* destroy = nullptr;
  Behaviour* disable = nullptr;
  void OnCollisionEnter(const Collision&) override {
    if (destroy) Object::DestroyImmediate(destroy);
    if (disable) disable->set_enabled(false);
    destroy = disable = nullptr;
  }
};

// A script deriving from an engine collider: it hears its own contacts.
class NoisyBox : public BoxCollider {
 public:
  std::vector<std::string>* out = nullptr;
  void OnCollisionEnter(const Collision& c) override { out->push_back("Enter:" + c.gameObject->name()); }
  void OnCollisionStay(const Collision& c) override { out->push_back("Stay:" + c.gameObject->name()); }
};

std::vector<std::string> From(const std::vector<std::string>& log, size_t mark) {
  return {log.begin() + static_cast<std::ptrdiff_t>(std::min(mark, log.size())), log.end()};
}
}  // namespace

// A behaviour added by a contact callback hears every later delivery to its object: on the
// callback's own object from the next event on (the current one has its list), on another part of
// the same body, on the body's object and on the other side from this very event on.
TEST_F(PhysicsTest, BehavioursAddedByCallbacksHearTheNextContacts) {
  GameObject* ground = Ground();
  std::vector<std::string> groundLog, rootLog, aLog, bLog;
  ground->AddComponent<ContactLog>()->out = &groundLog;
  auto* root = GameObject::Create("Root");
  root->transform()->set_position({0, 0.7f, 0});
  root->AddComponent<Rigidbody>();
  root->AddComponent<ContactLog>()->out = &rootLog;
  auto part = [&](const char* name, float x, std::vector<std::string>* log) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    go->transform()->set_localPosition({x, 0, 0});
    go->AddComponent<BoxCollider>();
    go->AddComponent<ContactLog>()->out = log;
    return go;
  };
  GameObject* a = part("PartA", -1, &aLog);
  GameObject* b = part("PartB", 1, &bLog);
  std::vector<AddLogsOnEnter::Target> targets{
      {a, &aLog, {}, 0}, {b, &bLog, {}, 0}, {root, &rootLog, {}, 0}, {ground, &groundLog, {}, 0}};
  a->AddComponent<AddLogsOnEnter>()->targets = &targets;
  for (int i = 0; i < 50 && aLog.empty(); ++i) Steps(1);
  ASSERT_FALSE(aLog.empty());
  Steps(3);
  for (const auto& t : targets) {
    SCOPED_TRACE(t.go->name());
    EXPECT_FALSE(t.fresh.empty());
    EXPECT_EQ(t.fresh, From(*t.own, t.mark));
  }
  // The callback's own object heard the enter only through the log it already had.
  EXPECT_EQ(Count(targets[0].fresh, "PartA.CollisionEnter:Ground"), 0);
  EXPECT_EQ(Count(aLog, "PartA.CollisionEnter:Ground"), 1);
}

// Destroyed by an earlier callback: no more calls. Disabled: still called (a disabled script can
// react). Either takes effect within the delivery that caused it.
TEST_F(PhysicsTest, CallbacksDestroyingAndDisablingLaterReceivers) {
  GameObject* ground = Ground();
  std::vector<std::string> victimLog, sleeperLog, ballLog;
  auto* meddler = ground->AddComponent<Meddler>();
  auto* victim = ground->AddComponent<ContactLog>();
  victim->out = &victimLog;
  auto* sleeper = ground->AddComponent<ContactLog>();
  sleeper->out = &sleeperLog;
  meddler->destroy = victim;
  meddler->disable = sleeper;
  GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f, 1);
  ball->AddComponent<ContactLog>()->out = &ballLog;
  for (int i = 0; i < 50 && ballLog.empty(); ++i) Steps(1);
  Steps(2);
  EXPECT_TRUE(victimLog.empty());
  EXPECT_FALSE(sleeper->enabled());
  EXPECT_EQ(sleeperLog, (std::vector<std::string>{"Ground.CollisionEnter:Ball", "Ground.CollisionStay:Ball",
                                                   "Ground.CollisionStay:Ball"}));
  EXPECT_EQ(ballLog.size(), 3u);
}

// A collider moved under another body reports to that body's object and names it to the other
// side; the first body's object hears no more.
TEST_F(PhysicsTest, ContactsFollowAColliderMovedToAnotherBody) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  std::vector<std::string> log;
  auto body = [&](const char* name, float x) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position({x, 0.5f, 0});
    go->AddComponent<Rigidbody>();
    go->AddComponent<ContactLog>()->out = &log;
    return go;
  };
  auto child = [](const char* name, GameObject* parent) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<BoxCollider>();
    return go;
  };
  GameObject* first = body("First", -5);
  GameObject* second = body("Second", 5);
  GameObject* part = child("Part", first);
  child("Seat", second);
  Steps(5);
  ASSERT_GT(Count(log, "First.CollisionStay:Ground"), 0);
  part->transform()->SetParent(second->transform(), false);
  part->transform()->set_localPosition({0, 0, 2});
  Steps(1);
  log.clear();
  groundLog->collisions.clear();
  Steps(2);
  EXPECT_TRUE(Only(log, "First.").empty());
  EXPECT_EQ(Only(log, "Second.Collision").size(), 4u);  // the seat's and the part's, twice
  int fromPart = 0;
  for (const Collision& c : groundLog->collisions) {
    EXPECT_EQ(c.rigidbody, second->GetComponent<Rigidbody>());
    if (c.collider == part->GetComponent<Collider>()) ++fromPart;
  }
  EXPECT_EQ(fromPart, 2);
}

// Only the engine's own physics types are left out of the receivers, not scripts deriving from them.
TEST_F(PhysicsTest, ScriptDerivedFromAColliderHearsItsContacts) {
  GameObject* ground = Ground();
  ground->AddComponent<ContactLog>();  // someone listens on the pair
  std::vector<std::string> log;
  auto* go = GameObject::Create("Crate");
  go->transform()->set_position({0, 0.5f, 0});
  go->AddComponent<NoisyBox>()->out = &log;
  go->AddComponent<Rigidbody>();
  for (int i = 0; i < 50 && log.empty(); ++i) Steps(1);
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Enter:Ground", "Stay:Ground"}));
}
