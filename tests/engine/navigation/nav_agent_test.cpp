// Agents: planning, steering, stopping, following their object, path sampling by area.
#include <cmath>

#include "engine/scene/transform.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace nav_test {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

// Area index given to the water slabs. Masks use it as a bit: 1 << 3 = 8.
constexpr int kWater = 3;

class AgentTest : public NavTest {
 protected:
  // 40 x 40 ground with a wall across x = 0 from z = -10 to 10.
  void WalledGround() {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20), Block(-1, -10, 1, 10)}, Coarse()));
  }
  // Uses the block's bare footprint, without the clearance agents keep, and ignores height. A
  // point exactly on a face does not count as inside.
  static bool InWall(Vector3 p) { return std::fabs(p.x) < 1.0f && std::fabs(p.z) < 10.0f; }
};

TEST_F(AgentTest, ReachesItsGoalAroundAWall) {
  WalledGround();
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  EXPECT_TRUE(a->hasPath());
  EXPECT_FALSE(a->pathPending());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(a->destination().x, 10.0f, 0.05f);
  // Heads for a corner at one end of the wall first.
  EXPECT_NEAR(std::fabs(a->steeringTarget().x), 1.5f, 0.3f);
  // The wall's half size of 1 x 10 plus about 0.5 of clearance puts the corner near (1.5, 10.5).
  // Signs are dropped because both ends of the wall give equally long routes.
  EXPECT_NEAR(std::fabs(a->steeringTarget().z), 10.5f, 0.3f);
  float start = a->remainingDistance();
  // Two legs of about 13.5 m to and from the corners plus 3 m along the wall's end make about 30
  // m; the straight line would be only 20.
  EXPECT_GT(start, 29.0f);

  bool enteredWall = false;
  // RunUntil calls the predicate before each step and once after the last, so the lambda also
  // records the position on every frame. Both conditions are needed: the agent must be at the goal
  // and at rest. 400 frames are 20 seconds.
  int frames = RunUntil([&] {
    enteredWall |= InWall(a->transform()->position());
    return a->remainingDistance() < 1e-3f && a->velocity().magnitude() < 1e-3f;
  }, 400);
  ASSERT_GE(frames, 0) << "still " << a->remainingDistance() << " to go";
  EXPECT_FALSE(enteredWall);
  Vector3 p = a->transform()->position();
  EXPECT_NEAR(p.x, 10.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_NEAR(p.y, 0.0f, 0.2f);
  // About speed 3.5 along 31 m, with braking at the end.
  EXPECT_GT(frames * 0.05f, start / a->speed);
  EXPECT_LT(frames * 0.05f, start / a->speed + 3.0f);
  // Arriving does not drop the path; only the desired velocity falls to zero.
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->desiredVelocity(), Vector3());
}

TEST_F(AgentTest, StopsAtTheStoppingDistanceAndWhenStopped) {
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20)}, Coarse()));
  struct Case {
    float stopping;
    bool braking;
  } cases[] = {{2.0f, true}, {2.0f, false}, {0.0f, false}};
  for (auto& c : cases) {
    NavMeshAgent* a = Agent({-10, 0, 0});
    a->stoppingDistance = c.stopping;
    a->autoBraking = c.braking;
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    // The velocity is also zero before the first step, so the distance check keeps the wait from
    // ending at the start, where 20 m remain.
    ASSERT_GE(RunUntil([&] { return a->velocity().magnitude() < 1e-4f && a->remainingDistance() < 19.0f; }, 300), 0);
    Vector3 p = a->transform()->position();
    float left = Vector3::Distance({p.x, 0, p.z}, {10, 0, 0});
    EXPECT_LE(left, c.stopping + 0.05f) << c.stopping << " " << c.braking;
    // With a stopping distance of 0 this limit is negative, so only the upper one has effect
    // there.
    EXPECT_GE(left, c.stopping - (c.braking ? 0.5f : 0.6f)) << c.stopping << " " << c.braking;
    // Removed before the next case creates its agent at the same start point.
    engine::Object::DestroyImmediate(a->gameObject());
  }

  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  // Stopping pauses the agent but keeps its path, so clearing the flag resumes the walk without a
  // new SetDestination.
  a->set_isStopped(true);
  world().Run(20, 0.05f);
  EXPECT_NEAR(a->transform()->position().x, -10.0f, 1e-3f);
  EXPECT_EQ(a->desiredVelocity(), Vector3());
  EXPECT_TRUE(a->hasPath());
  a->set_isStopped(false);
  world().Run(20, 0.05f);
  // One second of walking, including the speeding up from rest, must cover more than 2 m.
  EXPECT_GT(a->transform()->position().x, -8.0f);

  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  // Without a path the destination reads as the agent's own position.
  EXPECT_EQ(a->destination(), a->nextPosition());
  // Two seconds let leftover motion die out; after that the position is compared exactly, so any
  // drift fails.
  world().Run(40, 0.05f);
  float x = a->transform()->position().x;
  world().Run(10, 0.05f);
  EXPECT_EQ(a->transform()->position().x, x);
}

TEST_F(AgentTest, OffTheMeshNothingIsPlanned) {
  WalledGround();
  // Captures only what is logged while it lives, so it has to exist before the calls expected to
  // report an error.
  Errors errors;
  NavMeshAgent* off = Agent({100, 0, 100});
  EXPECT_FALSE(off->isOnNavMesh());
  EXPECT_FALSE(off->SetDestination({10, 0, 0}));
  EXPECT_TRUE(errors.Has("placed on a NavMesh"));
  // An agent that is not on a mesh reports an infinite destination, not its own position.
  EXPECT_TRUE(std::isinf(off->destination().x));
  NavMeshPath p;
  EXPECT_FALSE(off->CalculatePath({10, 0, 0}, p));
  NavMeshHit hit;
  EXPECT_FALSE(off->SamplePathPosition(NavMesh::AllAreas, 10, hit));
  world().Run(5, 0.05f);
  EXPECT_EQ(off->transform()->position(), Vector3(100, 0, 100));

  // A disabled agent plans nothing either.
  NavMeshAgent* a = Agent({-10, 0, 0});
  a->set_enabled(false);
  EXPECT_FALSE(a->SetDestination({10, 0, 0}));
  // A goal far from any surface.
  a->set_enabled(true);
  // The goal is above walkable ground but 40 m up, so height alone puts it out of reach.
  EXPECT_FALSE(a->SetDestination({10, 40, 0}));
  EXPECT_FALSE(a->hasPath());

  // Warp places it on the mesh, or refuses a point away from it.
  EXPECT_TRUE(off->Warp({5, 0, 5}));
  EXPECT_TRUE(off->isOnNavMesh());
  EXPECT_EQ(off->transform()->position(), off->nextPosition());
  EXPECT_NEAR(off->transform()->position().x, 5.0f, 0.05f);
  // A refused warp leaves the agent where the last good one put it.
  EXPECT_FALSE(off->Warp({300, 0, 300}));
  EXPECT_NEAR(off->transform()->position().x, 5.0f, 0.05f);

  // Move slides along the surface and stops at the wall's edge.
  ASSERT_TRUE(a->Warp({-10, 0, 0}));
  a->Move({3, 0, 0});
  EXPECT_NEAR(a->transform()->position().x, -7.0f, 0.05f);
  // From -7 the full move would end at x = 3, beyond the wall. It is cut off about 0.5 short of
  // the face at x = -1.
  a->Move({10, 0, 0});
  EXPECT_NEAR(a->transform()->position().x, -1.5f, 0.3f);
  // From here the agent's own position and its object part: the move takes nextPosition to about
  // -3.5 while the transform stays near -1.5.
  a->updatePosition = false;
  a->Move({-2, 0, 0});
  EXPECT_NEAR(a->nextPosition().x, -3.5f, 0.3f);
  EXPECT_NEAR(a->transform()->position().x, -1.5f, 0.3f);
}

TEST_F(AgentTest, CalculatedPathsAreFollowedOnlyWhenSet) {
  WalledGround();
  NavMeshAgent* a = Agent({-10, 0, 0});
  NavMeshPath p;
  ASSERT_TRUE(a->CalculatePath({10, 0, 0}, p));
  EXPECT_EQ(p.status(), NavMeshPathStatus::PathComplete);
  // At least the start, one turn at the wall's end and the goal.
  EXPECT_GE(p.corners().size(), 3u);
  world().Run(10, 0.05f);
  EXPECT_FALSE(a->hasPath());
  // Calculating a path only fills p; the agent neither adopts it nor moves, hence the exact
  // comparison.
  EXPECT_EQ(a->transform()->position().x, -10.0f);

  ASSERT_TRUE(a->SetPath(p));
  EXPECT_TRUE(a->hasPath());
  NavMeshPath copy = a->path();
  ASSERT_EQ(copy.corners().size(), p.corners().size());
  for (size_t i = 0; i < p.corners().size(); ++i) EXPECT_EQ(copy.corners()[i], p.corners()[i]);
  ASSERT_GE(RunUntil([&] { return a->remainingDistance() < 1e-3f; }, 400), 0);
  EXPECT_NEAR(a->transform()->position().x, 10.0f, 0.05f);

  // A path baked on an older mesh is replanned to its end.
  ASSERT_TRUE(a->CalculatePath({-10, 0, 5}, p));
  // Baking the same geometry again is enough to make p belong to an older mesh.
  WalledGround();
  world().Step(0.05f);
  ASSERT_TRUE(a->SetPath(p));
  EXPECT_NEAR(a->destination().z, 5.0f, 0.05f);
  // An empty path is refused, and the path the agent had is dropped as well.
  EXPECT_FALSE(a->SetPath(NavMeshPath{}));
  EXPECT_FALSE(a->hasPath());
}

TEST_F(AgentTest, FollowsItsObjectWhenItDoesNotMoveIt) {
  WalledGround();
  NavMeshAgent* a = Agent({-10, 0, 0});
  // With both flags off the agent still simulates and advances nextPosition, but leaves moving and
  // turning the object to other code.
  a->updatePosition = false;
  a->updateRotation = false;
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  world().Run(10, 0.05f);
  engine::Transform* t = a->transform();
  // Set on the mesh when enabled, then left alone.
  EXPECT_EQ(t->position().x, -10.0f);
  EXPECT_EQ(t->position().z, 0.0f);
  EXPECT_EQ(t->rotation(), engine::Quaternion::identity());
  Vector3 dv = a->desiredVelocity();
  EXPECT_NEAR(dv.magnitude(), a->speed, 1e-3f);
  Vector3 toCorner = (a->steeringTarget() - t->position()).normalized();
  EXPECT_GT(Vector3::Dot(dv.normalized(), toCorner), 0.99f);
  // The simulated position has moved ahead while the object stood still.
  EXPECT_GT(Vector3::Distance(a->nextPosition(), t->position()), 0.01f);

  // Other code moves the object along the desired velocity; the agent keeps up with it.
  float before = a->remainingDistance();
  bool enteredWall = false;
  int frames = RunUntil([&] {
    // The object is moved before RunUntil steps the world, so in each frame the agent sees the new
    // position and then updates the velocity used by the next pass.
    Vector3 v = a->desiredVelocity();
    t->set_position(t->position() + v * 0.05f);
    enteredWall |= InWall(t->position());
    return Vector3::Distance(t->position(), {10, 0, 0}) < 0.2f;
  }, 600);
  ASSERT_GE(frames, 0) << a->remainingDistance();
  EXPECT_FALSE(enteredWall);
  EXPECT_LT(a->remainingDistance(), 0.3f);
  EXPECT_LT(a->remainingDistance(), before);

  // A jump of the object (a teleport) is followed too, with a new plan from there.
  t->set_position({-10, 0, 15});
  world().Step(0.05f);
  EXPECT_NEAR(a->nextPosition().z, 15.0f, 0.5f);
  // The straight line is 25 m but would clip the wall's end, passing x = -1.5 at z of about 8.6.
  // Bending round the corner gives about 25.9 m, within the tolerance of 1.
  EXPECT_NEAR(a->remainingDistance(), Vector3::Distance({-10, 0, 15}, {10, 0, 0}), 1.0f);
}

TEST_F(AgentTest, AMovingAgentFollowsItsObjectMovedByOthersAndTurnsToItsHeading) {
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20)}, Coarse()));
  auto* car = engine::GameObject::Create("Car");
  car->transform()->set_position({-10, 0, 0});
  NavMeshAgent* a = Agent({-10, 0, 0});
  a->transform()->SetParent(car->transform(), true);
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  // One second at 120 degrees a second is enough for the quarter turn.
  world().Run(20, 0.05f);
  // Turned from +z towards +x at 120 degrees a second.
  EXPECT_GT(Vector3::Dot(a->transform()->forward(), Vector3::right()), 0.99f);
  // The car carries the agent; each frame the agent is put back on the car's origin.
  for (int i = 0; i < 20; ++i) {
    car->transform()->set_position(car->transform()->position() + Vector3(0.4f, 0, 0));
    // Undoes the agent's own step of the last frame, so only the car's motion adds up.
    a->transform()->set_localPosition({0, 0, 0});
    world().Step(0.05f);
  }
  // The car goes from -10 by 20 x 0.4 to -2, which leaves 12 m to the goal. The tolerance leaves
  // room for the step the agent takes itself after the last reset.
  EXPECT_NEAR(a->nextPosition().x, -2.0f, 0.3f);
  EXPECT_NEAR(a->remainingDistance(), 12.0f, 0.3f);
}

TEST_F(AgentTest, SamplePathPositionStopsAtTheFirstAreaOutsideTheMask) {
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, -2), Slab(-20, 2, 20, 20), Slab(-20, -2, 20, 2, kWater)}, Coarse()));
  const int waterBit = 1 << NavMesh::GetAreaFromName("Water");
  NavMeshAgent* a = Agent({-10, 0, -10});
  ASSERT_TRUE(a->SetDestination({-10, 0, 10}));
  struct Case {
    int mask;
    float reach;
    bool stopped;
    float distance;
    int areaBit;
  } cases[] = {
      {NavMesh::AllAreas & ~waterBit, 50.0f, true, 8.0f, waterBit},  // reaches the water
      {NavMesh::AllAreas, 50.0f, true, 20.0f, 1},                    // the path ends first
      {NavMesh::AllAreas, 5.0f, false, 5.0f, 1},                     // walked the whole reach
      {NavMesh::AllAreas, 10.0f, false, 10.0f, waterBit},            // in the water at 10
  };
  for (auto& c : cases) {
    NavMeshHit hit;
    // True means the walk was cut short, by a masked-out area or by the end of the path; false
    // means the whole reach was used. Starting at z = -10, the water edge at z = -2 is 8 m along,
    // and 10 m along is z = 0, in mid-water.
    EXPECT_EQ(a->SamplePathPosition(c.mask, c.reach, hit), c.stopped) << c.reach;
    EXPECT_NEAR(hit.distance, c.distance, 0.3f) << c.reach;
    EXPECT_NEAR(hit.position.z, -10.0f + c.distance, 0.3f) << c.reach;
    EXPECT_EQ(hit.mask, c.areaBit) << c.reach;
  }
  a->ResetPath();
  NavMeshHit hit;
  // With no path the sample ends at once at the agent, and that counts as stopped.
  EXPECT_TRUE(a->SamplePathPosition(NavMesh::AllAreas, 50.0f, hit));
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.mask, 1);
}

TEST_F(AgentTest, ChangingTheAreaMaskReplansAroundWater) {
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, -2), Slab(-20, 2, 20, 20), Slab(-20, -2, 12, 2, kWater),
                                     Slab(12, -2, 20, 2)},
                                    Coarse()));
  NavMeshAgent* a = Agent({-10, 0, -10});
  ASSERT_TRUE(a->SetDestination({-10, 0, 10}));
  EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.3f);
  // Only the mask changes; the next step must notice and replan to the same goal without another
  // SetDestination.
  a->areaMask = NavMesh::AllAreas & ~(1 << kWater);
  world().Step(0.05f);
  // Over the bridge each leg is more than 23 m, plus 4 m across, so about 51 m replaces the
  // straight 20.
  EXPECT_GT(a->remainingDistance(), 40.0f);
  bool wet = false;
  ASSERT_GE(RunUntil([&] {
    Vector3 p = a->transform()->position();
    // The limits lie slightly inside the water strip, so walking along its border does not count
    // as wet.
    wet |= std::fabs(p.z) < 1.9f && p.x < 11.8f;
    return a->remainingDistance() < 1e-3f;
  }, 600), 0);
  EXPECT_FALSE(wet);
}

TEST_F(AgentTest, CopiesAndDestroyedAgentsKeepTheirOwnState) {
  WalledGround();
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  a->speed = 5.0f;
  // The copy takes the settings, such as the changed speed, but not the path in progress.
  NavMeshAgent* b = engine::Instantiate(a);
  ASSERT_NE(b, a);
  EXPECT_EQ(b->speed, 5.0f);
  EXPECT_FALSE(b->hasPath());
  EXPECT_TRUE(b->isOnNavMesh());
  // The original goes away first, so the copy must plan and walk without it.
  engine::Object::Destroy(a->gameObject());
  world().Run(3, 0.05f);
  ASSERT_TRUE(b->SetDestination({-10, 0, 15}));
  world().Run(10, 0.05f);
  EXPECT_GT(b->transform()->position().z, 0.5f);
}

}  // namespace
}  // namespace nav_test
