// Baking, areas and mesh queries.
#include <cmath>
#include <limits>

#include "engine/render/mesh.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace nav_test {
namespace {

using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

constexpr int kWater = 3;
// As an area cost it closes the area to paths, although the area stays in the mesh.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Two banks joined by a water strip (x < 12) and a dry bridge (x > 12).
std::vector<NavMeshBuildSource> River(bool bridge = true) {
  // Without the bridge the water strip is the only link between the banks.
  std::vector<NavMeshBuildSource> s = {Slab(-20, -20, 20, -2), Slab(-20, 2, 20, 20), Slab(-20, -2, 12, 2, kWater)};
  if (bridge) s.push_back(Slab(12, -2, 20, 2));
  return s;
}

TEST_F(NavTest, AreaNamesAndCosts) {
  struct Case {
    const char* name;
    int index;
    float cost;
  } cases[] = {{"Walkable", 0, 1.0f}, {"Not Walkable", 1, 1.0f}, {"Jump", 2, 2.0f}, {"Water", 3, 1.0f}};
  for (auto& c : cases) {
    EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.index) << c.name;
    EXPECT_EQ(NavMesh::GetAreaCost(c.index), c.cost) << c.name;
  }
  // Unknown names give -1, which must be ruled out before the index is used in a shift such as 1
  // << index.
  EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
  EXPECT_EQ(NavMesh::GetAreaFromName(""), -1);

  NavMesh::DefineArea(5, "Road", 0.5f);
  EXPECT_EQ(NavMesh::GetAreaFromName("Road"), 5);
  EXPECT_EQ(NavMesh::GetAreaCost(5), 0.5f);

  Errors errors;
  // Four bad calls follow: a negative cost, NaN, and two indices past the last area. Each must log
  // exactly one error and leave the stored cost alone.
  NavMesh::SetAreaCost(kWater, -1.0f);
  NavMesh::SetAreaCost(kWater, std::nanf(""));
  NavMesh::SetAreaCost(NavMesh::kMaxAreas, 3.0f);
  NavMesh::DefineArea(40, "Far", 1.0f);
  EXPECT_EQ(NavMesh::GetAreaCost(kWater), 1.0f);
  EXPECT_EQ(errors.count(), 4u);
  // Unlike NaN, infinity is a valid cost.
  NavMesh::SetAreaCost(kWater, kInf);
  EXPECT_EQ(NavMesh::GetAreaCost(kWater), kInf);
}

TEST_F(NavTest, BakeRefusesBadInputAndKeepsThePreviousMesh) {
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-10, -10, 10, 10)}, Coarse()));

  NavMeshBuildSource brokenMesh;
  brokenMesh.shape = engine::NavMeshBuildSourceShape::Mesh;
  brokenMesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 5 points past the three vertices.
  brokenMesh.indices = {0, 1, 5};
  NavMeshBuildSource badArea = Slab(-10, -10, 10, 10, 40);
  engine::NavMeshBuildSettings noRadius = Coarse();
  noRadius.agentRadius = 0.0f;

  struct Case {
    const char* what;
    std::vector<NavMeshBuildSource> sources;
    engine::NavMeshBuildSettings settings;
    const char* error;
  } cases[] = {
      {"no sources", {}, Coarse(), "no geometry"},
      {"vertex out of range", {brokenMesh}, Coarse(), "missing vertex"},
      {"area out of range", {badArea}, Coarse(), "outside 0..15"},
      {"zero radius", {Slab(-10, -10, 10, 10)}, noRadius, "radius"},
  };
  for (auto& c : cases) {
    // A new capture for each case, so a message from an earlier case cannot satisfy this one.
    Errors errors;
    EXPECT_FALSE(NavMesh::BuildNavMesh(c.sources, c.settings)) << c.what;
    EXPECT_TRUE(errors.Has(c.error)) << c.what;
    NavMeshHit hit;
    // The origin lies on the slab baked at the top of the test, so finding it shows that the
    // failed bake left that mesh in place.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas)) << c.what << ": old mesh lost";
  }

  // A good source beside a broken one still bakes.
  Errors errors;
  // The new slab lies well away from the old one. That the origin is no longer found afterwards
  // shows that a successful bake replaces the mesh and does not add to it.
  EXPECT_TRUE(NavMesh::BuildNavMesh({brokenMesh, Slab(20, 20, 30, 30)}, Coarse()));
  EXPECT_TRUE(errors.Has("missing vertex"));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({25, 0, 25}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));

  NavMesh::RemoveAllNavMeshData();
  EXPECT_FALSE(NavMesh::hasNavMesh());
  EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 25}, hit, 1.0f, NavMesh::AllAreas));
}

TEST_F(NavTest, SamplePositionFindsTheNearestPointWithinReachAndArea) {
  ASSERT_TRUE(NavMesh::BuildNavMesh(River(), Coarse()));
  const int waterBit = 1 << kWater;
  struct Case {
    Vector3 from;
    float reach;
    int mask;
    bool found;
    Vector3 at;
    int areaBit;
  } cases[] = {
      {{-10, 1, -10}, 2.0f, NavMesh::AllAreas, true, {-10, 0, -10}, 1},
      {{-10, 5, -10}, 2.0f, NavMesh::AllAreas, false, {}, 0},
      {{60, 0, 0}, 5.0f, NavMesh::AllAreas, false, {}, 0},
      {{-10, 0.5f, 0}, 1.0f, NavMesh::AllAreas, true, {-10, 0, 0}, waterBit},
      {{-10, 0, 0}, 1.0f, NavMesh::AllAreas & ~waterBit, false, {}, 0},
      {{-10, 0, -1}, 3.0f, NavMesh::AllAreas & ~waterBit, true, {-10, 0, -2}, 1},
  };
  // The misses each have one cause: 5 m up with a reach of 2, 40 m beyond the edge with a reach of
  // 5, and mid-water with water masked out, where the bank is 2 m away but the reach is 1. In the
  // last case the bank is 1 m away and the reach is 3, so the search skips the water underfoot and
  // lands on the bank.
  for (auto& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.reach, c.mask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit.position.x, c.at.x, 0.3f);
    EXPECT_NEAR(hit.position.y, c.at.y, 0.2f);
    EXPECT_NEAR(hit.position.z, c.at.z, 0.3f);
    // The distance includes height: the first case starts 1 m above the ground and reports about
    // 1.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.from, hit.position), 1e-3f);
    EXPECT_EQ(hit.mask, c.areaBit);
  }
}

TEST_F(NavTest, PathsGoAroundWallsAndNotWalkableSources) {
  struct Case {
    const char* what;
    int blockArea;
    float blockHeight;
    bool detour;
  } cases[] = {
      {"tall wall", 0, 3.0f, true},
      {"kerb low enough to step on", 0, 0.2f, false},
      {"kerb marked Not Walkable", 1, 0.2f, true},
  };
  for (auto& c : cases) {
    // Height and area are baked in, so each case needs its own mesh.
    ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20), Block(-1, -10, 1, 10, c.blockHeight, c.blockArea)}, Coarse()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path)) << c.what;
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete) << c.what;
    const auto& pts = path.corners();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts.front().x, -10, 0.1f);
    EXPECT_NEAR(pts.back().x, 10, 0.1f);
    // The lower limit for a detour comes to about 29.5 m: two legs of about 13.4 m to the corners
    // and 2.8 m along the block's end.
    if (c.detour) {
      // Around an end of the block, keeping the agent radius.
      EXPECT_GT(Length(pts), 2 * std::sqrt(8.4f * 8.4f + 10.4f * 10.4f) + 2.8f) << c.what;
      for (auto& p : pts) {
        if (std::fabs(p.x) < 1.4f) {
          // A corner level with the block must lie beyond its end at z = 10 by at least 0.4.
          EXPECT_GT(std::fabs(p.z), 10.4f) << c.what;
        }
      }
    } else {
      // Stepping over the low kerb adds no corners: the path is just start and goal.
      EXPECT_EQ(pts.size(), 2u) << c.what;
      EXPECT_NEAR(Length(pts), 20.0f, 0.3f) << c.what;
    }
    std::vector<Vector3> buf(1);
    // Only as many corners as the buffer holds are written, and that number is returned, not the
    // full count.
    EXPECT_EQ(path.GetCornersNonAlloc(buf.data(), 1), 1);
    EXPECT_EQ(buf[0], pts.front());
  }
}

TEST_F(NavTest, WaterIsCrossedOrAvoidedByItsCostAndTheAreaMask) {
  ASSERT_TRUE(NavMesh::BuildNavMesh(River(), Coarse()));
  const int all = NavMesh::AllAreas, dry = NavMesh::AllAreas & ~(1 << kWater);
  struct Case {
    float cost;
    int mask;
    bool crosses;
  } cases[] = {{1.0f, all, true}, {2.0f, all, true}, {25.0f, all, false}, {kInf, all, false}, {1.0f, dry, false}};
  for (auto& c : cases) {
    // Costs are read when a path is planned, so one bake serves all cases. The last case sets the
    // cost back to 1, leaving the mask alone to keep the path dry.
    NavMesh::SetAreaCost(kWater, c.cost);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -10}, {-10, 0, 10}, c.mask, path)) << c.cost;
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    float maxX = -100.0f;
    for (auto& p : path.corners()) maxX = std::max(maxX, p.x);
    // With length weighed by cost, crossing 16 m of land and 4 m of water costs 20 at water cost
    // 1, 24 at 2 and 116 at 25. The bridge route is about 51 m, so the choice flips between 2 and
    // 25.
    if (c.crosses) {
      EXPECT_NEAR(Length(path.corners()), 20.0f, 0.3f) << c.cost;
      EXPECT_LT(maxX, -9.5f) << c.cost;
    } else {
      EXPECT_GT(maxX, 11.5f) << "cost " << c.cost << " mask " << c.mask;
      // Every point of the route between the banks lies on the bridge.
      const auto& pts = path.corners();
      // Corners alone would miss a segment that cuts across the water between two dry ends, so
      // each segment is sampled at steps of 2 percent.
      for (size_t i = 1; i < pts.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
          Vector3 p = Vector3::Lerp(pts[i - 1], pts[i], t);
          if (std::fabs(p.z) < 1.9f) {
            EXPECT_GT(p.x, 11.8f);
          }
        }
    }
  }
}

TEST_F(NavTest, ForbiddenWaterWithoutABridgeGivesAPartialPath) {
  ASSERT_TRUE(NavMesh::BuildNavMesh(River(false), Coarse()));
  NavMesh::SetAreaCost(kWater, kInf);
  NavMeshPath path;
  // A partial path also returns true, so callers have to look at the status to know whether the
  // goal is reached.
  ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -10}, {-10, 0, 10}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  // The path ends at the near bank, whose edge is at z = -2.
  EXPECT_LT(path.corners().back().z, -1.5f);

  // No mesh point near the target or the source: no path at all.
  EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, -10}, {-10, 30, 10}, NavMesh::AllAreas, path));
  // The same path object held the partial result; a failed call must clear it and not leave old
  // corners behind.
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners().empty());
  EXPECT_FALSE(NavMesh::CalculatePath({80, 0, 0}, {-10, 0, -10}, NavMesh::AllAreas, path));
}

TEST_F(NavTest, RaycastAndClosestEdge) {
  ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20), Block(-1, -10, 1, 10)}, Coarse()));
  NavMeshHit hit;
  // True means the ray was blocked before reaching its end.
  EXPECT_TRUE(NavMesh::Raycast({-10, 0, 0}, {10, 0, 0}, hit, NavMesh::AllAreas));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -1.5f, 0.3f);
  // The normal points away from the wall, back toward the ray's start.
  EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
  EXPECT_NEAR(hit.distance, 8.5f, 0.3f);

  // At z = -15 the ray passes the wall, which ends at z = -10. Nothing is hit, yet the position
  // and distance are still filled in with the ray's end.
  EXPECT_FALSE(NavMesh::Raycast({-10, 0, -15}, {10, 0, -15}, hit, NavMesh::AllAreas));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.position.x, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 20.0f, 0.05f);

  ASSERT_TRUE(NavMesh::FindClosestEdge({-10, 0, 0}, hit, NavMesh::AllAreas));
  EXPECT_NEAR(hit.distance, 8.5f, 0.3f);
  EXPECT_NEAR(hit.position.x, -1.5f, 0.3f);
  ASSERT_TRUE(NavMesh::FindClosestEdge({-18, 0, -15}, hit, NavMesh::AllAreas));
  // The nearest edge is the outer border at x = -20, 2 m away, less about 0.5 of clearance. The
  // border in z is 5 m away.
  EXPECT_NEAR(hit.distance, 1.5f, 0.3f);
}

TEST_F(NavTest, MeshSourcesBakeInEitherWindingAndSteepFacesAreNotWalked) {
  auto quad = [](Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool flip) {
    NavMeshBuildSource s;
    s.shape = engine::NavMeshBuildSourceShape::Mesh;
    s.vertices = {a, b, c, d};
    // Swapping the last two indices of each triangle turns its winding round while the shape stays
    // the same.
    s.indices = flip ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
    return s;
  };
  for (bool flip : {false, true}) {
    NavMeshBuildSource floor = quad({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, flip);
    // A 60 degree ramp rising along +x beyond the floor.
    NavMeshBuildSource ramp = quad({10, 0, -10}, {10, 0, 10}, {15, 8.66f, 10}, {15, 8.66f, -10}, flip);
    // Lifts both meshes by 1, so the samples below also check that the source transform is applied
    // to the vertices.
    floor.transform = engine::Matrix4x4::Translate({0, 1, 0});
    ramp.transform = floor.transform;
    ASSERT_TRUE(NavMesh::BuildNavMesh({floor, ramp}, Coarse()));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 1, 0}, hit, 0.5f, NavMesh::AllAreas)) << flip;
    EXPECT_NEAR(hit.position.y, 1.0f, 0.2f);
    // The middle of the ramp: half of 8.66 plus the lift of 1 is 5.33. The floor is more than 4 m
    // below, out of the reach of 1, so a hit could only come from the ramp.
    EXPECT_FALSE(NavMesh::SamplePosition({12.5f, 5.33f, 0}, hit, 1.0f, NavMesh::AllAreas)) << flip;
  }
}

TEST_F(NavTest, ClosedSolidsHaveNoFloorInsideButOpenMeshesDo) {
  NavMeshBuildSource ball;
  ball.shape = engine::NavMeshBuildSourceShape::Mesh;
  ball.vertices = engine::Mesh::Primitive(engine::PrimitiveType::Sphere)->vertices();
  ball.indices = engine::Mesh::Primitive(engine::PrimitiveType::Sphere)->triangles();
  // Scaled to a radius of 2.5 around y = 1.5, the ball spans y = -1 to 4, so the ground passes
  // through its inside.
  ball.transform = engine::Matrix4x4::TRS({5, 1.5f, 5}, engine::Quaternion::identity(), {5, 5, 5});
  struct Case {
    const char* what;
    NavMeshBuildSource source;
    bool convex;
    Vector3 inside;
    bool floorInside;
  } cases[] = {
      {"box taller than an agent", Block(-2, -2, 2, 2, 3.0f), false, {0, 0, 0}, false},
      {"convex ball", ball, true, {5, 0, 5}, false},
      {"open mesh", ball, false, {5, 0, 5}, true},
  };
  for (auto& c : cases) {
    // The two ball cases share the same geometry and differ only in this flag, which decides
    // whether the inside counts as solid.
    c.source.convex = c.convex;
    ASSERT_TRUE(NavMesh::BuildNavMesh({Slab(-20, -20, 20, 20), c.source}, Coarse())) << c.what;
    NavMeshHit hit;
    // The reach of 0.3 is too short to find the top or the floor outside, so a hit means there is
    // floor inside the shape.
    EXPECT_EQ(NavMesh::SamplePosition(c.inside, hit, 0.3f, NavMesh::AllAreas), c.floorInside) << c.what;
    // The top is walked on, the floor outside too.
    EXPECT_TRUE(NavMesh::SamplePosition(c.inside + Vector3(0, c.source.shape == engine::NavMeshBuildSourceShape::Box ? 3.0f : 4.0f, 0), hit, 0.5f, NavMesh::AllAreas)) << c.what;
    // 6 m to the side is clear of both shapes: the box ends 2 m from its centre and the ball 2.5
    // m.
    EXPECT_TRUE(NavMesh::SamplePosition(c.inside + Vector3(6, 0, 0), hit, 0.3f, NavMesh::AllAreas)) << c.what;
  }
}

}  // namespace
}  // namespace nav_test
