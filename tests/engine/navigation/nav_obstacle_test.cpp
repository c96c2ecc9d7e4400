// Obstacles carving the mesh at run time.
#include <cmath>

#include "engine/scene/transform.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace nav_test {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshObstacle;
using engine::NavMeshObstacleShape;
using engine::NavMeshPath;

class ObstacleTest : public NavTest {
 protected:
  void Ground() { ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20)}, Coarse())); }
  // A parked box 2 wide and 12 long across the straight route from x = -10 to x = 10.
  NavMeshObstacle* Barrier(Vector3 at = {0, 1, 0}) {
    auto* go = engine::GameObject::Create("Barrier");
    go->transform()->set_position(at);
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->size = {2, 2, 12};
    o->carving = true;
    o->carveOnlyStationary = false;
    return o;
  }
  static size_t StraightCorners() {
    NavMeshPath p;
    EXPECT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, p));
    return p.corners().size();
  }
  static bool Walkable(Vector3 p) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.2f, NavMesh::AllAreas);
  }
};

TEST_F(ObstacleTest, AgentsReachTheirGoalAroundAnObstacleAddedAndRemovedAtRunTime) {
  Ground();
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  EXPECT_EQ(a->path().corners().size(), 2u);
  world().Step(0.05f);

  NavMeshObstacle* o = Barrier();
  EXPECT_TRUE(Walkable({0, 0, 0}));  // cut at the next step
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({0, 0, 0}));
  EXPECT_FALSE(Walkable({0, 0, 5.9f}));
  EXPECT_TRUE(Walkable({0, 0, 7.0f}));
  EXPECT_GT(StraightCorners(), 2u);
  // The moving agent was replanned around it.
  EXPECT_GT(a->path().corners().size(), 2u);

  bool crossed = false;
  ASSERT_GE(RunUntil([&] {
    Vector3 p = a->transform()->position();
    crossed |= std::fabs(p.x) < 1.0f && std::fabs(p.z) < 6.0f;
    return a->remainingDistance() < 1e-3f;
  }, 600), 0);
  EXPECT_FALSE(crossed);
  EXPECT_NEAR(a->transform()->position().x, 10.0f, 0.05f);

  // Removing the obstacle restores the mesh.
  engine::Object::Destroy(o->gameObject());
  world().Step(0.05f);
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_EQ(StraightCorners(), 2u);
  ASSERT_TRUE(a->SetDestination({-10, 0, 0}));
  EXPECT_EQ(a->path().corners().size(), 2u);
}

TEST_F(ObstacleTest, CarvingFollowsSwitchesPoseAndShape) {
  Ground();
  NavMeshObstacle* o = Barrier();
  o->carving = false;
  world().Step(0.05f);
  EXPECT_TRUE(Walkable({0, 0, 0}));

  o->carving = true;
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({0, 0, 0}));

  // Disabled: gone; enabled again: back.
  o->set_enabled(false);
  EXPECT_TRUE(Walkable({0, 0, 0}));
  o->set_enabled(true);
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({0, 0, 0}));

  // Moved and turned by 90 degrees: the cut follows.
  o->transform()->set_position({8, 1, 8});
  o->transform()->set_eulerAngles({0, 90, 0});
  world().Step(0.05f);
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_FALSE(Walkable({13, 0, 8}));
  EXPECT_TRUE(Walkable({8, 0, 12}));

  // A capsule cuts a round footprint (radius 2 grown by the agent radius).
  o->shape = NavMeshObstacleShape::Capsule;
  o->radius = 2.0f;
  o->height = 2.0f;
  o->transform()->set_position({-8, 1, -8});
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({-8, 0, -8}));
  EXPECT_FALSE(Walkable({-8, 0, -5.8f}));
  EXPECT_TRUE(Walkable({-8, 0, -4.5f}));
  EXPECT_TRUE(Walkable({8, 0, 8}));

  // Size and centre changed after adding (as game code does right after AddComponent).
  o->shape = NavMeshObstacleShape::Box;
  o->transform()->set_eulerAngles({0, 0, 0});
  o->size = {1, 2, 1};
  o->center = {0, 0, 5};
  world().Step(0.05f);
  EXPECT_TRUE(Walkable({-8, 0, -8}));
  EXPECT_FALSE(Walkable({-8, 0, -3}));
}

TEST_F(ObstacleTest, CarveOnlyStationaryWaitsUntilTheObstacleRests) {
  Ground();
  NavMeshObstacle* o = Barrier({-15, 1, 0});
  o->carveOnlyStationary = true;
  o->carvingTimeToStationary = 0.5f;
  for (int i = 0; i < 10; ++i) {
    o->transform()->set_position({-15.0f + i * 1.0f, 1, 0});
    world().Step(0.05f);
    EXPECT_TRUE(Walkable(o->transform()->position() - Vector3(0, 1, 0))) << i;
  }
  // Resting: cut after half a second.
  world().Run(5, 0.05f);
  EXPECT_TRUE(Walkable({-6, 0, 0}));
  world().Run(7, 0.05f);
  EXPECT_FALSE(Walkable({-6, 0, 0}));
  // Moving again lifts the cut.
  o->transform()->set_position({10, 1, 0});
  world().Step(0.05f);
  EXPECT_TRUE(Walkable({-6, 0, 0}));
  EXPECT_TRUE(Walkable({10, 0, 0}));
}

TEST_F(ObstacleTest, ObstaclesOutliveMeshRebuildsAndCopiesCutOnTheirOwn) {
  NavMeshObstacle* o = Barrier();
  world().Step(0.05f);  // no mesh yet
  Ground();
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({0, 0, 0}));
  Ground();  // a new bake: the cut is made again
  EXPECT_TRUE(Walkable({0, 0, 0}));
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({0, 0, 0}));

  auto* copy = engine::Instantiate(o->gameObject(), Vector3(0, 1, 14), engine::Quaternion::identity());
  world().Step(0.05f);
  EXPECT_FALSE(Walkable({0, 0, 14}));
  engine::Object::DestroyImmediate(o->gameObject());
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_FALSE(Walkable({0, 0, 14}));
  ASSERT_NE(copy, nullptr);
}

TEST_F(ObstacleTest, ManyObstaclesAtOnceAndMoreThanTheMeshTakes) {
  engine::NavMeshBuildSettings settings = Coarse();
  settings.maxObstacles = 100;
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-40, -40, 40, 40)}, settings));
  // 81 cuts queued in one step (more than the tile cache takes in one request batch).
  std::vector<NavMeshObstacle*> posts;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      auto* o = Barrier({-32.0f + i * 8, 1, -32.0f + j * 8});
      o->size = {1, 2, 1};
      posts.push_back(o);
    }
  world().Step(0.05f);
  for (auto* o : posts) EXPECT_FALSE(Walkable(o->transform()->position() - Vector3(0, 1, 0)));
  for (auto* o : posts) engine::Object::Destroy(o->gameObject());
  world().Step(0.05f);
  world().Step(0.05f);
  EXPECT_TRUE(Walkable({-32, 0, -32}));

  // Past the mesh's limit: the extra cuts are refused, said once, and made once there is room.
  settings.maxObstacles = 4;
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-40, -40, 40, 40)}, settings));
  std::vector<NavMeshObstacle*> six;
  for (int i = 0; i < 6; ++i) {
    six.push_back(Barrier({-30.0f + i * 10, 1, 0}));
    six.back()->size = {1, 2, 1};
  }
  Errors errors;
  world().Run(5, 0.05f);
  int cut = 0;
  for (auto* o : six) cut += Walkable(o->transform()->position() - Vector3(0, 1, 0)) ? 0 : 1;
  EXPECT_EQ(cut, 4);
  EXPECT_EQ(errors.count(), 2u);
  engine::Object::DestroyImmediate(six[0]->gameObject());
  engine::Object::DestroyImmediate(six[1]->gameObject());
  world().Run(2, 0.05f);
  for (size_t i = 2; i < six.size(); ++i) EXPECT_FALSE(Walkable(six[i]->transform()->position() - Vector3(0, 1, 0))) << i;
}

}  // namespace
}  // namespace nav_test
