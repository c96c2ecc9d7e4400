// Navigation components survive a document round trip.
#include "engine/content/engine_types.h"
#include "engine/content/object_document.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace nav_test {
namespace {

using namespace engine;

// Saves one object carrying an agent, an obstacle, a surface and a modifier to a JSON document,
// builds a second object from it and compares the fields set at the start. The asserts between the
// stages stop the test early, so roots[0] is read only after a build that succeeded and gave
// exactly one root.
TEST_F(NavTest, AgentsObstaclesAndSurfacesRoundTrip) {
  RegisterEngineTypes();
  auto* root = GameObject::Create("Police");
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = 12;
  agent->stoppingDistance = 2;
  // A mask with bit 3 (value 8) cleared, whereas the modifier's area below is the plain index 3.
  agent->areaMask = NavMesh::AllAreas & ~(1 << 3);
  agent->autoBraking = false;
  auto* obstacle = root->AddComponent<NavMeshObstacle>();
  obstacle->shape = NavMeshObstacleShape::Capsule;
  obstacle->center = {0, 1, 0};
  obstacle->carving = true;
  obstacle->carveOnlyStationary = false;
  auto* surface = root->AddComponent<NavMeshSurface>();
  surface->collectObjects = CollectObjects::Children;
  surface->voxelSize = 0.5f;
  auto* modifier = root->AddComponent<NavMeshModifier>();
  modifier->overrideArea = true;
  modifier->area = 3;

  std::string error;
  Json doc = SaveObjectDocument(*root, error);
  ASSERT_EQ(error, "");
  ObjectDocumentBuild build("navigation test");
  ASSERT_TRUE(build.AddRoot(doc)) << build.error();
  ASSERT_TRUE(build.ApplyFields()) << build.error();
  auto roots = build.Release();
  ASSERT_EQ(roots.size(), 1u);
  auto* a = roots[0]->GetComponent<NavMeshAgent>();
  EXPECT_EQ(a->speed, 12);
  EXPECT_EQ(a->stoppingDistance, 2);
  EXPECT_EQ(a->areaMask, NavMesh::AllAreas & ~(1 << 3));
  EXPECT_FALSE(a->autoBraking);
  auto* o = roots[0]->GetComponent<NavMeshObstacle>();
  EXPECT_EQ(o->shape, NavMeshObstacleShape::Capsule);
  EXPECT_EQ(o->center, Vector3(0, 1, 0));
  EXPECT_TRUE(o->carving);
  EXPECT_FALSE(o->carveOnlyStationary);
  auto* s = roots[0]->GetComponent<NavMeshSurface>();
  EXPECT_EQ(s->collectObjects, CollectObjects::Children);
  // 0.5 has an exact binary form, so equality needs no tolerance.
  EXPECT_EQ(s->voxelSize, 0.5f);
  auto* m = roots[0]->GetComponent<NavMeshModifier>();
  EXPECT_TRUE(m->overrideArea);
  EXPECT_EQ(m->area, 3);
  // The rebuilt object is separate from root and is destroyed on its own.
  Object::DestroyImmediate(roots[0]);
}

}  // namespace
}  // namespace nav_test
