/*
 * Loads joints step by step and checks when they give way and where the bodies end up. Most tests
 * hang a joint on a sphere made by Weight, push it, run fixed steps and compare positions, angles
 * or distances with values worked out by hand. In the breaking tests a ContactLog writes to a
 * local vector, and its first entry tells the loop which step broke the joint. Steady loads are
 * applied again before each step, because a plain AddForce acts for one step only.
 */
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {
// Gravity is off by default and angular drag is zero, so the load on a joint comes from the test's
// own pushes.
GameObject* Weight(const std::string& name, Vector3 pos, float mass = 1, bool gravity = false) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(pos);
  go->AddComponent<SphereCollider>()->set_radius(0.25f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(mass);
  rb->set_useGravity(gravity);
  rb->set_angularDrag(0);
  return go;
}
}  // namespace

TEST_F(PhysicsTest, JointsBreakAtTheirForceThreshold) {
  // The push grows by 10 N a step, so the joint goes at the first multiple of 10 above its limit:
  // 55 holds at 50 N and breaks at 60 N, step 6.
  struct Case {
    float breakForce;
    int breaksAtStep;  // force of 10 N times the step number
  } cases[] = {{55, 6}, {25, 3}, {95, 10}};
  for (const Case& c : cases) {
    World::Reset();
    std::vector<std::string> log;
    GameObject* w = Weight("W", {0, 5, 0});
    auto* joint = w->AddComponent<FixedJoint>();
    joint->set_breakForce(c.breakForce);
    auto* listener = w->AddComponent<ContactLog>();
    listener->out = &log;
    Handle<FixedJoint> handle(joint);
    int brokeAt = 0;
    // Stops at the first break; brokeAt stays 0 if none comes. Twelve steps leave room past the
    // latest expected break, at step 10.
    for (int k = 1; k <= 12 && !brokeAt; ++k) {
      w->GetComponent<Rigidbody>()->AddForce({10.0f * k, 0, 0});
      Steps(1);
      if (!log.empty()) brokeAt = k;
    }
    EXPECT_EQ(brokeAt, c.breaksAtStep) << c.breakForce;
    EXPECT_EQ(log, (std::vector<std::string>{"W.JointBreak"}));
    // The callback reports the load that broke the joint, not the limit: about 60 for the limit of
    // 55.
    EXPECT_NEAR(listener->breakForce, 10.0f * c.breaksAtStep, 1.0f);
    EXPECT_FALSE(handle);  // the joint component is gone
    // Free now: the next push moves it.
    w->GetComponent<Rigidbody>()->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    // 10 m/s over 5 steps of 0.02 s is about 1 m, well past the 0.5 checked.
    Steps(5);
    EXPECT_GT(w->transform()->position().x, 0.5f);
  }
}

TEST_F(PhysicsTest, JointBreaksAtItsTorqueThreshold) {
  std::vector<std::string> log;
  GameObject* w = Weight("W", {0, 5, 0});
  w->GetComponent<Rigidbody>()->set_inertiaTensor({1, 1, 1});
  auto* joint = w->AddComponent<FixedJoint>();
  joint->set_breakTorque(12);
  w->AddComponent<ContactLog>()->out = &log;
  int brokeAt = 0;
  // Torques run 5, 10, 15, so the limit of 12 is first passed at step 3.
  for (int k = 1; k <= 6 && !brokeAt; ++k) {
    w->GetComponent<Rigidbody>()->AddTorque({0, 5.0f * k, 0});
    Steps(1);
    if (!log.empty()) brokeAt = k;
  }
  EXPECT_EQ(brokeAt, 3);
}

TEST_F(PhysicsTest, FixedJointHoldsBodiesTogether) {
  GameObject* a = Weight("A", {0, 5, 0});
  GameObject* b = Weight("B", {1, 5, 0});
  a->AddComponent<FixedJoint>()->set_connectedBody(b->GetComponent<Rigidbody>());
  Steps(1);
  // Only A is pushed, so B can move only through the joint. The push is off the pair's centre and
  // turns it too, hence the check on distance rather than on separate positions.
  a->GetComponent<Rigidbody>()->AddForce({0, 0, 4}, ForceMode::VelocityChange);
  Steps(25);
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), b->transform()->position()), 1, 0.02f);
  EXPECT_GT(b->transform()->position().z, 0.5f);
}

TEST_F(PhysicsTest, HingeTurnsOnlyAboutItsAxisWithinLimits) {
  struct Case {
    bool limited;
    float maxAngle;  // largest |angle| while pushed: the limit plus at most one step of travel
  } cases[] = {{true, 35}, {false, 360}};
  for (const Case& c : cases) {
    World::Reset();
    GameObject* door = Box("Door", {0.5f, 1, 0}, {1, 2, 0.1f}, 10);
    door->GetComponent<Rigidbody>()->set_useGravity(false);
    auto* hinge = door->AddComponent<HingeJoint>();
    // Half the door's width to the left of its centre at x = 0.5, which puts the hinge line at
    // world x = 0.
    hinge->set_anchor({-0.5f, 0, 0});
    hinge->set_axis({0, 1, 0});
    // Set in both cases; useLimits alone decides whether they act.
    hinge->set_limits({-30, 30, 0});
    hinge->set_useLimits(c.limited);
    Steps(1);
    float largest = 0;
    for (int i = 0; i < 50; ++i) {
      // The point of attack follows the free edge as the door turns, while the force keeps
      // pointing along world +z.
      door->GetComponent<Rigidbody>()->AddForceAtPosition({0, 0, 40}, door->transform()->TransformPoint({0.5f, 0, 0}));
      Steps(1);
      largest = std::max(largest, std::fabs(hinge->angle()));
      // The hinge point stays put and the door stays upright.
      Vector3 edge = door->transform()->TransformPoint({-0.5f, 0, 0});
      EXPECT_NEAR(Vector3::Distance(edge, {0, 1, 0}), 0, 0.02f);
      EXPECT_NEAR(door->transform()->up().y, 1, 1e-3f);
    }
    if (c.limited) {
      EXPECT_LE(largest, c.maxAngle);
      EXPECT_NEAR(std::fabs(hinge->angle()), 30, 0.5f);  // settled against the limit
    } else {
      // Twice the 30 degree limit, so the stored limits clearly had no effect.
      EXPECT_GT(largest, 60);
    }
  }
}

TEST_F(PhysicsTest, CharacterJointLimitsSwing) {
  GameObject* arm = Weight("Arm", {0, 4, 0}, 1, true);
  auto* joint = arm->AddComponent<CharacterJoint>();
  joint->set_anchor({0, 1, 0});  // hangs one metre below the anchor
  joint->set_axis({0, 1, 0});
  joint->set_swingAxis({1, 0, 0});
  joint->set_swing1Limit({20, 0});
  joint->set_swing2Limit({20, 0});
  Steps(1);
  float largest = 0;
  for (int i = 0; i < 100; ++i) {
    // 15 N sideways against a weight of 9.81 N would balance near 57 degrees, so it is the 20
    // degree limit that stops the arm.
    arm->GetComponent<Rigidbody>()->AddForce({15, 0, 0});
    Steps(1);
    Vector3 d = arm->transform()->position() - Vector3(0, 5, 0);
    largest = std::max(largest, Vector3::Angle(d, Vector3::down()));
    EXPECT_NEAR(d.magnitude(), 1, 0.03f);
  }
  EXPECT_LT(largest, 27);  // the limit plus the overshoot of one step
  Vector3 d = arm->transform()->position() - Vector3(0, 5, 0);
  EXPECT_NEAR(Vector3::Angle(d, Vector3::down()), 20, 1.5f);  // settled against the limit
}

TEST_F(PhysicsTest, SpringJointPullsBackAndBreaks) {
  GameObject* w = Weight("W", {0, 5, 0});
  auto* spring = w->AddComponent<SpringJoint>();
  spring->set_spring(100);
  spring->set_damper(5);
  spring->set_maxDistance(0.5f);
  Steps(1);
  // Inside the slack distance nothing pulls.
  w->transform()->set_position({0.3f, 5, 0});
  Steps(5);
  EXPECT_NEAR(w->transform()->position().x, 0.3f, 1e-4f);
  // Past it the spring pulls it back towards the anchor.
  w->transform()->set_position({2, 5, 0});
  Steps(100);
  EXPECT_LT(w->transform()->position().x, 0.7f);
  std::vector<std::string> log;
  w->AddComponent<ContactLog>()->out = &log;
  // Set only now: the earlier pull at x = 2 was (2 - 0.5) * 100 = 150 N and would have broken the
  // joint already.
  spring->set_breakForce(50);
  // The spring counts only the stretch beyond the slack: (1.5 - 0.5) * 100 = 100 N, twice the
  // limit.
  w->transform()->set_position({1.5f, 5, 0});  // 100 N
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"W.JointBreak"}));
}
