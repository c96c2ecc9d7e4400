// Baking from the scene's static colliders.
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace nav_test {
namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::NavMeshHit;
using engine::NavMeshModifier;
using engine::NavMeshPath;
using engine::NavMeshSurface;

// Bakes a navigation mesh from colliders placed in the scene and checks what the bake takes in and
// leaves out. Each test first places its shapes, then adds a NavMeshSurface, then asks about
// single points and path lengths. The questions go to the static NavMesh calls, not to the
// surface, so colliders and surface settings have to be in place before the bake.
class SurfaceTest : public NavTest {
 protected:
  // The top face lies at centre.y + size.y / 2: the ground, centred at -0.5 and 1 high, has its
  // floor at y 0.
  GameObject* Box(const char* name, Vector3 centre, Vector3 size) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(centre);
    go->AddComponent<BoxCollider>()->set_size(size);
    return go;
  }
  NavMeshSurface* Surface() {
    auto* s = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    s->voxelSize = 0.25f;
    s->tileSize = 64;
    return s;
  }
  // The short reach keeps other levels from answering: from the wall's foot, its top 3 units up is
  // too far away.
  static bool Walkable(Vector3 p, int mask = NavMesh::AllAreas) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.3f, mask);
  }
  static float PathLength(Vector3 a, Vector3 b) {
    NavMeshPath p;
    EXPECT_TRUE(NavMesh::CalculatePath(a, b, NavMesh::AllAreas, p));
    return Length(p.corners());
  }
};

TEST_F(SurfaceTest, BakesStaticCollidersWithTheirAreas) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Box("Wall", {0, 1.5f, 0}, {2, 3, 20});
  Box("Pond", {-10, 0.05f, 15}, {6, 0.1f, 6})->AddComponent<NavMeshModifier>()->overrideArea = true;
  // The chained assignment above yields a bool, not the modifier, so the modifier is fetched again
  // by name.
  GameObject::Find("Pond")->GetComponent<NavMeshModifier>()->area = NavMesh::GetAreaFromName("Water");
  // Not baked: a body, a trigger, an ignored object, a disabled collider.
  Box("Crate", {10, 0.5f, 10}, {2, 1, 2})->AddComponent<engine::Rigidbody>();
  Box("Zone", {10, 0.5f, -10}, {2, 1, 2})->GetComponent<BoxCollider>()->set_isTrigger(true);
  Box("Hedge", {-10, 1.5f, -10}, {2, 3, 2})->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
  Box("Gate", {10, 1.5f, 0}, {2, 3, 2})->GetComponent<BoxCollider>()->set_enabled(false);

  NavMeshSurface* s = Surface();
  EXPECT_TRUE(NavMesh::hasNavMesh());  // baked when first needed
  EXPECT_TRUE(Walkable({5, 0, 5}));
  EXPECT_FALSE(Walkable({0, 0, 0}));  // no floor inside the wall
  EXPECT_TRUE(Walkable({0, 3, 5}));  // the wall's top
  // The straight line is 10 long, but the wall spans z -10 to 10. Going round an end takes two
  // legs of about 10.8 plus 2 across: about 23.5.
  EXPECT_GT(PathLength({-5, 0, 0}, {5, 0, 0}), 20.0f);
  const int water = 1 << NavMesh::GetAreaFromName("Water");
  EXPECT_TRUE(Walkable({-10, 0.1f, 15}, water));
  // The point is 3 units from the pond's edges, so the ground around it cannot answer in its
  // place.
  EXPECT_FALSE(Walkable({-10, 0.1f, 15}, NavMesh::AllAreas & ~water));
  for (Vector3 p : {Vector3(10, 0, 10), Vector3(10, 0, -10), Vector3(-10, 0, -10), Vector3(10, 0, 0)})
    EXPECT_TRUE(Walkable(p)) << p.x << " " << p.z;

  // Disabling the surface removes its mesh.
  s->set_enabled(false);
  EXPECT_FALSE(NavMesh::hasNavMesh());
  s->set_enabled(true);
  EXPECT_TRUE(NavMesh::hasNavMesh());
}

TEST_F(SurfaceTest, LayerMaskChildrenAndShapes) {
  auto* level = GameObject::Create("Level");
  auto* ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  ground->transform()->SetParent(level->transform(), true);
  auto* wall = Box("Wall", {0, 1.5f, 0}, {2, 3, 20});
  wall->set_layer(9);
  wall->transform()->SetParent(level->transform(), true);
  Box("Outside", {0, -0.5f, 60}, {10, 1, 10});
  // A round pillar and a turned ramp of mesh triangles.
  auto* pillar = GameObject::Create("Pillar");
  pillar->transform()->SetParent(level->transform(), false);
  pillar->transform()->set_position({-10, 1, -10});
  pillar->AddComponent<engine::CapsuleCollider>()->set_radius(1.5f);
  auto* ramp = GameObject::Create("Ramp");
  ramp->transform()->SetParent(level->transform(), false);
  ramp->transform()->set_position({10, 1, 10});
  auto mesh = std::make_shared<engine::CollisionMesh>();
  // All corners share one height, so the quad lies flat at world y 1 once its object is placed.
  mesh->vertices = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  ramp->AddComponent<engine::MeshCollider>()->set_sharedMesh(mesh);

  auto* s = level->AddComponent<NavMeshSurface>();
  s->voxelSize = 0.25f;
  s->tileSize = 64;
  s->collectObjects = engine::CollectObjects::Children;
  // Clears only bit 9, the wall's layer; as a child of the level the wall would otherwise be
  // collected.
  s->layerMask = ~(1 << 9);
  ASSERT_TRUE(s->BuildNavMesh());
  EXPECT_TRUE(Walkable({0, 0, 0}));  // the wall's layer is left out
  EXPECT_FALSE(Walkable({0, 0, 60}));  // not under the level
  EXPECT_FALSE(Walkable({-10, 0, -10}));  // nor inside the pillar
  EXPECT_TRUE(Walkable({-10, 0, -7.5f}));
  EXPECT_TRUE(Walkable({10, 1, 10}));
  // The ground, the pillar and the ramp; the wall is masked out and Outside is no child.
  EXPECT_EQ(s->CollectSources().size(), 3u);
}

}  // namespace
}  // namespace nav_test
