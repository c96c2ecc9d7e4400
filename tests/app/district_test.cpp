// The Game scene's test district as later features rely on it: walkable, connected, swimmable.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/src/boot.h"
#include "camera/camera_manager.h"
#include "camera/modes/camera_mode.h"
#include "camera/multi_camera/multi_camera.h"
#include "character/human.h"
#include "core/physics_settings.h"
#include "core/sector_manager.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "quests/game_event_manager.h"

namespace {

using engine::Vector3;

class DistrictTest : public ::testing::Test {
 protected:
  // Loads the scene and bakes the mesh once for the whole suite, since every test here only reads
  // the district. A test that moved or destroyed something would change what the later ones see.
  static void SetUpTestSuite() {
    engine::World::Reset();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    app::InstallLibraries();
    PhysicsSettings::Load();
    engine::SceneManager::LoadScene("Game");
    engine::World::Current().Step(1.0f / 60.0f);
    auto* surface = engine::FindObjectOfType<engine::NavMeshSurface>();
    // Stays false both when the scene has no surface and when the bake fails; the mesh test
    // asserts it before asking for paths.
    baked_ = surface && surface->BuildNavMesh();
  }
  static void TearDownTestSuite() {
    engine::NavMesh::RemoveAllNavMeshData();
    engine::World::Reset();
  }
  // Takes the first entry of that mode whose start point is set. Without one it records a failure
  // and returns the origin, so the calling test goes on but is already failed.
  static Vector3 Start(GameMode mode) {
    for (const auto& s : GameEventManager::Instance()->gameModeSettings)
      if (s.mode == mode && s.playerPosition) return s.playerPosition->position();
    ADD_FAILURE() << "no start point";
    return {};
  }
  // A complete path alone is not enough, as the target may have been matched to a mesh point some
  // way off. The last corner must be within 1 unit of it: for the car-park roof at height 15, a
  // path ending on the street below would be 15 off and is rejected. The order of the conditions
  // matters too, because the corners are read only once the path is known to be complete.
  static bool Walkable(Vector3 from, Vector3 to) {
    engine::NavMeshPath path;
    return engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path) &&
           path.status() == engine::NavMeshPathStatus::PathComplete &&
           (path.corners().back() - to).magnitude() < 1.0f;
  }
  static inline bool baked_ = false;
};

TEST_F(DistrictTest, TheBakedMeshJoinsBothStartPointsTheFarBlocksAndTheCarParkRoof) {
  ASSERT_TRUE(baked_);
  ASSERT_NE(GameEventManager::Instance(), nullptr);
  ASSERT_EQ(GameEventManager::Instance()->gameModeSettings.size(), 2u);
  Vector3 crime = Start(GameMode::CRIME);
  struct Case {
    const char* what;
    Vector3 to;
  } cases[] = {
      {"the racing start", Start(GameMode::RACING)},
      {"the north-east corner", {195, 0, 195}},
      {"the north-west corner", {-195, 0, 195}},
      {"the pool's edge", {0, 0, -20}},
      {"the car-park roof, up the ramp", {0, 15, -88}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Walkable(crime, c.to)) << c.what;
  // Building roofs are not reached from the street.
  EXPECT_FALSE(Walkable(crime, {-100, 6, -110})) << "a roof";
}

TEST_F(DistrictTest, ThePoolIsDeeperThanABodySwimsAndItsWaterSitsAtTheVolumesOrigin) {
  const int water = engine::LayerMask::NameToLayer("Water");
  const int terrain = engine::LayerMask::NameToLayer("Terrain");
  ASSERT_GE(water, 0);
  engine::RaycastHit surface, floor;
  // Both rays fall from the same point, y 5, and reach down to y -15. Each mask holds a single
  // layer, so the second ray passes through the water and finds the bottom; the difference of the
  // two hits is the depth.
  ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 5, -10), Vector3::down(), surface, 20, 1 << water));
  ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 5, -10), Vector3::down(), floor, 20, 1 << terrain));
  EXPECT_TRUE(surface.collider->isTrigger());
  EXPECT_NEAR(surface.point.y, surface.collider->transform()->position().y, 1e-3);
  // Deeper than the swimming depth and than a standing body (1.8 m) is tall.
  EXPECT_GT(surface.point.y - floor.point.y, std::max(-Human().SwimOffset, 1.8f));
}

TEST_F(DistrictTest, BuildingsStandAtSeveralHeightsInsideTheSectorGrid) {
  const int buildings = engine::LayerMask::NameToLayer("ComplexStaticObject");
  std::set<int> heights;
  SectorManager& grid = SectorManager::Instance();
  for (auto* c : engine::FindObjectsOfType<engine::BoxCollider>()) {
    if (c->gameObject()->layer() != buildings) continue;
    Vector3 p = c->transform()->position();
    // Heights are rounded to half metres so that tiny differences do not count as separate ones:
    // 6.2 gives 12.9 and is cut to 12, the same as 6.0, while 30 gives 60.
    heights.insert(static_cast<int>(p.y * 2 + 0.5f));
    EXPECT_GE(grid.GetSector(p), 0) << c->gameObject()->name();
  }
  EXPECT_GE(heights.size(), 5u);
  // The set is sorted, so its last element is the tallest; 60 half metres are 30 m.
  EXPECT_GE(*heights.rbegin(), 60);  // 30 m and more to fall from
  // Two opposite corners, just inside 200 on each axis, must also belong to a sector.
  EXPECT_GE(grid.GetSector({199, 0, 199}), 0);
  EXPECT_GE(grid.GetSector({-199, 0, -199}), 0);
}

// The camera's mode measures its distance once the hero stands at the start point, so the view
// starts close behind the hero, not swept in from where the hero's template stood (which took it
// out of the sector grid for its first seconds).
TEST_F(DistrictTest, TheCameraStartsCloseBehindTheHeroAtTheStart) {
  auto* cameras = Game::Character::CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  Game::Character::CameraMode* mode = cameras->GetCurrentCameraMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_LT(mode->distance(), 10.0f);
  Vector3 crime = Start(GameMode::CRIME);
  Vector3 camera = cameras->ViewCamera ? cameras->ViewCamera->transform()->position() : Vector3();
  // Height is set to 0 on both sides, so only the horizontal distance to the start point counts.
  EXPECT_LT((Vector3(camera.x, 0, camera.z) - Vector3(crime.x, 0, crime.z)).magnitude(), 10.0f);
}

}  // namespace
