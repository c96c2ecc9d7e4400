/*
 * Exercises rigid bodies and colliders through their public interface and compares the results
 * with hand-computed numbers after a fixed count of steps. A test sets up a scene with Ground,
 * Box, Sphere or FreeBody, advances it with Steps, then reads transforms, velocities or scene
 * queries. A step is 0.02 s, and the expected velocities and fall distances depend on that. Tests
 * that loop over cases reset the world for each one, so object pointers must not be carried from
 * one case into the next.
 */
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {
// Gravity and angular drag are off, so a velocity read after a push comes from the push alone. The
// explosion test counts on the 0.5 radius, because its distances run to the surface.
Rigidbody* FreeBody(float mass, Vector3 pos = {0, 10, 0}) {
  auto* go = GameObject::Create("Free");
  go->transform()->set_position(pos);
  go->AddComponent<SphereCollider>()->set_radius(0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(mass);
  rb->set_useGravity(false);
  rb->set_angularDrag(0);
  return rb;
}
}  // namespace

TEST_F(PhysicsTest, BoxFallsAndRestsOnGround) {
  Ground();
  GameObject* box = Box("Box", {0, 5, 0}, {1, 1, 1}, 2);
  Steps(10);
  // Free fall for 10 steps of 0.02 s: v = g t.
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.2f, 0.05f);
  // The lower face starts 4.5 m up and needs about 0.96 s, or 48 steps, to land. The remaining
  // steps let it settle with its centre half a box height above the ground.
  Steps(200);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}

// Force and Acceleration are scaled by the step time, Force and Impulse are divided by the mass.
// For a push of 10 on 4 kg that gives 0.05, 0.2, 2.5 and 10 in the order Force, Acceleration,
// Impulse, VelocityChange.
TEST_F(PhysicsTest, ForceModesGiveExpectedVelocityChange) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity after one step for a push of 10 along x
  } cases[] = {
      {ForceMode::Force, 2, 10.0f / 2 * 0.02f},  {ForceMode::Force, 4, 10.0f / 4 * 0.02f},
      {ForceMode::Acceleration, 2, 10 * 0.02f},  {ForceMode::Acceleration, 4, 10 * 0.02f},
      {ForceMode::Impulse, 2, 10.0f / 2},        {ForceMode::Impulse, 4, 10.0f / 4},
      {ForceMode::VelocityChange, 2, 10},        {ForceMode::VelocityChange, 4, 10},
  };
  for (const Case& c : cases) {
    World::Reset();
    Rigidbody* rb = FreeBody(c.mass);
    Steps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    // The tolerance is relative, since the expected values range from 0.05 to 10.
    EXPECT_NEAR(rb->velocity().x, c.expected, c.expected * 1e-3f) << int(c.mode) << " mass " << c.mass;
    // Force and Acceleration last one step only.
    Steps(1);
    // A push still active in the second step would double the value, for instance from 0.05 to 0.1
    // for Force on 4 kg.
    EXPECT_NEAR(rb->velocity().x, c.expected, c.expected * 1e-3f) << int(c.mode) << " mass " << c.mass;
  }
}

TEST_F(PhysicsTest, TorqueModesGiveExpectedAngularVelocityChange) {
  struct Case {
    ForceMode mode;
    float expected;  // about y, inertia 2 about y, torque 4
  } cases[] = {{ForceMode::Force, 4.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 4 * 0.02f},
               {ForceMode::Impulse, 4.0f / 2},
               {ForceMode::VelocityChange, 4}};
  for (const Case& c : cases) {
    World::Reset();
    Rigidbody* rb = FreeBody(3);
    // Three different inertias expose a mixed-up axis: an impulse of 4 about y must give 4 / 2 =
    // 2, while the x or z entry would give 4 or 1.33.
    rb->set_inertiaTensor({1, 2, 3});
    Steps(1);
    rb->AddTorque({0, 4, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, c.expected, c.expected * 1e-3f) << int(c.mode);
    EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-5f);
  }
}

TEST_F(PhysicsTest, ForceAtPositionAndRelativeForce) {
  Rigidbody* rb = FreeBody(1);
  rb->set_inertiaTensor({1, 1, 1});
  // An impulse of 1 along z at one metre to the right: linear 1, and spin about -y... r x F = (1,0,0)x(0,0,1).
  rb->AddForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
  // No step has run since the push, so an impulse has to show in the velocity at once.
  EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
  Vector3 expected = Vector3::Cross({1, 0, 0}, {0, 0, 1});
  EXPECT_NEAR(rb->angularVelocity().y, expected.y, 1e-4f);

  Rigidbody* turned = FreeBody(1, {10, 10, 0});
  turned->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  Steps(1);
  turned->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
  Vector3 v = turned->velocity();
  // A yaw of 90 degrees turns (0, 0, 2) into about (2, 0, 0), so a push applied along world axes
  // would fail both checks.
  Vector3 along = Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 2);
  EXPECT_NEAR(v.x, along.x, 1e-4f);
  EXPECT_NEAR(v.z, along.z, 1e-4f);
}

// Strength falls linearly to zero at the radius, measured to the sphere's surface. At x = 5 the
// surface is 4.5 away, giving 100 * 0.55 = 55; at x = 12 it is 11.5 away, beyond the radius of 10.
TEST_F(PhysicsTest, ExplosionForceFallsOffWithDistance) {
  struct Case {
    Vector3 pos;
    float upwards;
    float expectedSpeed;  // impulse 100 on 1 kg, radius 10, from the nearest bounds point
  } cases[] = {
      {{5, 0, 0}, 0, 100 * (1 - 4.5f / 10)},
      {{9, 0, 0}, 0, 100 * (1 - 8.5f / 10)},
      {{12, 0, 0}, 0, 0},  // out of reach
  };
  for (const Case& c : cases) {
    World::Reset();
    Rigidbody* rb = FreeBody(1, c.pos);
    Steps(1);
    rb->AddExplosionForce(100, {0, 0, 0}, 10, c.upwards, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().magnitude(), c.expectedSpeed, 0.01f) << c.pos.x;
    if (c.expectedSpeed > 0) {
      EXPECT_GT(rb->velocity().x, 0);
    }
  }
  World::Reset();
  Rigidbody* lifted = FreeBody(1, {5, 0, 0});
  Steps(1);
  // Body and explosion centre are at the same height, so only the upwards argument of 2 can give
  // the push a vertical part.
  lifted->AddExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::Impulse);
  EXPECT_GT(lifted->velocity().y, 0.1f);
}

// The three bodies share one world and stand 20 m apart so that they don't touch.
TEST_F(PhysicsTest, DragGravitySwitchAndConstraints) {
  Rigidbody* rb = FreeBody(1);
  rb->set_drag(1);
  rb->set_velocity({10, 0, 0});
  Steps(1);
  // Drag takes the fraction drag * step time off the velocity: 10 becomes 9.8.
  EXPECT_NEAR(rb->velocity().x, 10 * (1 - 1 * 0.02f), 1e-3f);

  Rigidbody* falling = FreeBody(1, {20, 10, 0});
  falling->set_useGravity(true);
  falling->set_constraints(RigidbodyConstraints_FreezePositionY);
  Steps(10);
  EXPECT_NEAR(falling->transform()->position().y, 10, 1e-4f);

  Rigidbody* spinning = FreeBody(1, {40, 10, 0});
  spinning->set_constraints(RigidbodyConstraints_FreezeRotationX | RigidbodyConstraints_FreezeRotationZ);
  spinning->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
  // Frozen axes drop their share of the torque as it is added, before any step.
  EXPECT_NEAR(spinning->angularVelocity().x, 0, 1e-5f);
  EXPECT_NEAR(spinning->angularVelocity().y, 5, 1e-5f);
  spinning->set_maxAngularVelocity(2);
  Steps(1);
  // The limit applies in the next step and cuts the spin about y from 5 to 2.
  EXPECT_NEAR(spinning->angularVelocity().magnitude(), 2, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovesAndPushes) {
  Ground();
  GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 4}, 1);
  auto* krb = pusher->GetComponent<Rigidbody>();
  krb->set_isKinematic(true);
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(5);
  EXPECT_NEAR(pusher->transform()->position().y, 1, 1e-5f);  // no gravity on kinematic bodies
  // 100 moves of 0.05 m carry the pusher from x = -3 to 2. Its front face starts at -2.5, meets
  // the box at -0.5 after about 40 moves and ends at 2.5, so the box must have been carried along.
  for (int i = 0; i < 100; ++i) {
    // Each target builds on the position the last step reached, so every move needs its own step.
    krb->MovePosition(krb->position() + Vector3(0.05f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2, 1e-3f);
  EXPECT_GT(box->transform()->position().x, 2.4f);
}

TEST_F(PhysicsTest, TeleportSleepAndWake) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
  auto* rb = box->GetComponent<Rigidbody>();
  Steps(10);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  Steps(5);
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  // Moved through the transform, not the body: the next step must take over the new place and go
  // on falling from there.
  box->transform()->set_position({10, 3, 0});
  Steps(1);
  EXPECT_NEAR(box->transform()->position().x, 10, 1e-4f);
  EXPECT_LT(box->transform()->position().y, 3);
  // Left alone it falls asleep on the ground after a while.
  Steps(300);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, CompoundBodyFromChildColliders) {
  Ground();
  auto* root = GameObject::Create("Dumbbell");
  root->transform()->set_position({0, 3, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->set_mass(2);
  for (float x : {-1.0f, 1.0f}) {
    auto* part = GameObject::Create("Part");
    part->transform()->SetParent(root->transform(), false);
    part->transform()->set_localPosition({x, 0, 0});
    part->AddComponent<BoxCollider>();
  }
  Steps(1);
  // Two equal cubes at x = -1 and 1 balance at 0.
  EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5f);
  EXPECT_EQ(root->GetComponentsInChildren<Collider>()[0]->attachedRigidbody(), rb);
  Steps(200);
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f);
  // Moving one part outward moves the centre of mass.
  root->transform()->GetChild(1)->set_localPosition({3, 0, 0});
  Steps(1);
  // With the parts at -1 and 3 the centre is (-1 + 3) / 2 = 1.
  EXPECT_NEAR(rb->centerOfMass().x, 1, 1e-3f);
  rb->set_centerOfMass({0, -1, 0});
  EXPECT_NEAR(rb->centerOfMass().y, -1, 1e-6f);
  // Drops the centre set by hand and returns to the one computed from the colliders, without
  // needing a step.
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().x, 1, 1e-3f);
}

TEST_F(PhysicsTest, CollidersAddedRemovedResizedAndEnabledAtRunTime) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(30);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  // Resized: it sits higher.
  box->GetComponent<BoxCollider>()->set_size({1, 3, 1});
  Steps(60);
  // Growing to a height of 3 leaves the box 1 m deep in the ground, so the contact has to push it
  // out until its centre is at 1.5.
  EXPECT_NEAR(box->transform()->position().y, 1.5f, 0.05f);
  // Ground disabled: it falls; enabled again at a lower place: it lands there.
  ground->GetComponent<BoxCollider>()->set_enabled(false);
  Steps(20);
  EXPECT_LT(box->transform()->position().y, 1.0f);
  ground->transform()->set_position({0, -10.5f, 0});
  ground->GetComponent<BoxCollider>()->set_enabled(true);
  Steps(150);
  // The ground's top is now at -10, and half the box height of 3 puts the centre at -8.5.
  EXPECT_NEAR(box->transform()->position().y, -8.5f, 0.05f);
  // A collider added at run time to a body, and the body removed: the collider stays as a static one.
  auto* extra = box->AddComponent<SphereCollider>();
  // The box ends 1.5 above its centre, so the probes at 3 can only find this sphere.
  extra->set_center({0, 3, 0});
  Steps(1);
  EXPECT_EQ(extra->attachedRigidbody(), box->GetComponent<Rigidbody>());
  Object::DestroyImmediate(box->GetComponent<Rigidbody>());
  Steps(1);
  EXPECT_EQ(extra->attachedRigidbody(), nullptr);
  float y = box->transform()->position().y;
  Steps(20);
  // Compared without slack, because an object that lost its body must not move at all.
  EXPECT_FLOAT_EQ(box->transform()->position().y, y);
  EXPECT_TRUE(Physics::CheckSphere(box->transform()->position() + Vector3(0, 3, 0), 0.1f));
  // Deactivating the object takes its colliders out.
  box->SetActive(false);
  EXPECT_FALSE(Physics::CheckSphere(box->transform()->position() + Vector3(0, 3, 0), 0.1f));
}

TEST_F(PhysicsTest, BodiesAddedDisabledAndCopiedAtRunTime) {
  Ground();
  // A static box becomes dynamic when a body is added, and static again when it is disabled.
  GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Steps(10);
  EXPECT_FLOAT_EQ(crate->transform()->position().y, 3);
  auto* rb = crate->AddComponent<Rigidbody>();
  Steps(10);
  EXPECT_LT(crate->transform()->position().y, 3);
  rb->set_enabled(false);
  float y = crate->transform()->position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(crate->transform()->position().y, y);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  rb->set_enabled(true);
  Steps(100);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  // Copies of a template are live bodies with the template's settings.
  GameObject* tpl = GameObject::CreateTemplate("Ball");
  tpl->AddComponent<SphereCollider>()->set_radius(0.5f);
  tpl->AddComponent<Rigidbody>()->set_mass(7);
  GameObject* a = Instantiate(tpl, Vector3(10, 3, 0), Quaternion::identity());
  GameObject* b = Instantiate(tpl, Vector3(20, 3, 0), Quaternion::identity());
  Steps(100);
  EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(a->GetComponent<Rigidbody>()->mass(), 7);
  EXPECT_NEAR(tpl->transform()->position().y, 0, 1e-6f);  // the template itself never moves
  // Deferred destroy takes the body out at the end of the frame.
  Object::Destroy(a);
  Steps(1);
  // The probe spans y 0.4 to 0.6, where the ball rested, and stays clear of the ground.
  EXPECT_FALSE(Physics::CheckSphere({10, 0.5f, 0}, 0.1f));
}

namespace {
// Destroys whatever it touches, at once.
class Crusher : public Behaviour {
 public:
  int hits = 0;
  // Destroys the other object while its contact is still being delivered, so the other side's
  // callbacks may find it gone.
  void OnCollisionEnter(const Collision& c) override {
    ++hits;
    Object::DestroyImmediate(c.gameObject);
  }
  void OnTriggerEnter(Collider& other) override {
    ++hits;
    Object::DestroyImmediate(other.gameObject());
  }
};
}  // namespace

TEST_F(PhysicsTest, CallbacksMayDestroyObjectsAtOnce) {
  GameObject* ground = Ground();
  auto* crusher = ground->AddComponent<Crusher>();
  // The boxes are 2 m apart, so they meet only the ground. They start 0.1 m above it and land
  // after about 7 of the 20 steps.
  for (int i = 0; i < 5; ++i) {
    GameObject* b = Box("Falling", {i * 2.0f, 0.6f, 0}, {1, 1, 1}, 1);
    b->AddComponent<ContactLog>();  // wants callbacks too, after the crusher destroyed it
  }
  GameObject* zone = Box("Zone", {0, 10, 0}, {4, 4, 4});
  zone->GetComponent<Collider>()->set_isTrigger(true);
  auto* zoneCrusher = zone->AddComponent<Crusher>();
  GameObject* visitor = Sphere("Visitor", {0, 10, 0}, 0.5f, 1);
  visitor->GetComponent<Rigidbody>()->set_useGravity(false);
  Steps(20);
  EXPECT_EQ(crusher->hits, 5);
  EXPECT_EQ(zoneCrusher->hits, 1);
  EXPECT_EQ(GameObject::Find("Falling"), nullptr);
  EXPECT_EQ(GameObject::Find("Visitor"), nullptr);
  // The probed volume stays above the ground's top, so only a leftover box could be found.
  EXPECT_FALSE(Physics::CheckBox({4, 0.5f, 0}, {5, 0.4f, 1}));
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
  auto run = [] {
    World::Reset();
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    std::vector<GameObject*> boxes;
    // Offsets that repeat every three and every two boxes make an uneven stack, which gives the
    // solver many contacts to work through.
    for (int i = 0; i < 20; ++i) boxes.push_back(Box("B", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)}, {1, 1, 1}, 1));
    Steps(150);
    // Positions are copied out as plain floats because the next run resets the world and its
    // objects with it.
    std::vector<float> out;
    for (auto* b : boxes) {
      Vector3 p = b->transform()->position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  std::vector<float> first = run();
  // Exact equality on purpose: a tolerance would hide a result that depends on something other
  // than the inputs.
  EXPECT_EQ(run(), first);
}
