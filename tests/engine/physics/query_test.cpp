#include <algorithm>
#include <array>
#include <functional>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {
// Three boxes in a row along +x: "Near" (layer 0) at 5, "Mid" (layer 9) at 10, "Far" (a trigger,
// layer 0) at 15, and "Hidden" on the Ignore Raycast layer at 20.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("Near", {5, 0, 0}, {1, 1, 1});
    Box("Mid", {10, 0, 0}, {1, 1, 1}, 0, 9);
    Box("Far", {15, 0, 0}, {1, 1, 1})->GetComponent<Collider>()->set_isTrigger(true);
    Box("Hidden", {20, 0, 0}, {1, 1, 1}, 0, 2);
  }
  static std::vector<std::string> Names(std::vector<RaycastHit> hits) {
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(QueryTest, RaycastFirstHitAndMasks) {
  struct Case {
    int mask;
    QueryTriggerInteraction q;
    const char* first;
    float distance;
  } cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Near", 4.5f},
      {1 << 9, QueryTriggerInteraction::UseGlobal, "Mid", 9.5f},
      {~((1 << 0) | (1 << 2) | (1 << 9)), QueryTriggerInteraction::UseGlobal, nullptr, 0},
      {1 << 0, QueryTriggerInteraction::Ignore, "Near", 4.5f},
      {1 << 2, QueryTriggerInteraction::UseGlobal, "Hidden", 19.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Mathf::Infinity, c.mask, c.q);
    ASSERT_EQ(got, c.first != nullptr) << c.mask;
    if (!got) continue;
    EXPECT_EQ(hit.collider->name(), c.first);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  }
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.0f));
  EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), 4.6f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
  // The trigger Far, cast at from past Near and Mid, is found only when triggers are asked for.
  EXPECT_TRUE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, 5, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
  EXPECT_FALSE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, 5, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  Physics::set_queriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, 5));
}

TEST_F(QueryTest, RaycastAllNonAllocAndLinecast) {
  Ray ray({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(Names(Physics::RaycastAll(ray)), (std::vector<std::string>{"Near", "Mid", "Far"}));
  EXPECT_EQ(Names(Physics::RaycastAll(ray, 100, Physics::AllLayers)),
            (std::vector<std::string>{"Near", "Mid", "Far", "Hidden"}));
  EXPECT_EQ(Names(Physics::RaycastAll(ray, 12)), (std::vector<std::string>{"Near", "Mid"}));
  EXPECT_EQ(Names(Physics::RaycastAll(ray, 100, Physics::DefaultRaycastLayers & ~(1 << 9), QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Near"}));
  // Into a caller buffer: extra hits are dropped, the count says how many were written.
  std::array<RaycastHit, 2> small;
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, small), 2);
  for (auto& h : small) EXPECT_NE(h.collider, nullptr);
  std::array<RaycastHit, 10> big;
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, big), 3);
  EXPECT_EQ(big[3].collider, nullptr);
  std::vector<RaycastHit> found(big.begin(), big.begin() + 3);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"Near", "Mid", "Far"}));

  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast({7, 0, 0}, {12, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Mid");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_FALSE(Physics::Linecast({6, 0, 0}, {9, 0, 0}));
  EXPECT_FALSE(Physics::Linecast({7, 0, 0}, {12, 0, 0}, 1 << 0));
}

TEST_F(QueryTest, HitsOnCompoundBodiesReportTheChildAndTheBody) {
  auto* root = GameObject::Create("Vehicle");
  root->transform()->set_position({0, 0, 10});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->set_useGravity(false);
  auto* shell = GameObject::Create("Shell");
  shell->set_layer(9);
  shell->transform()->SetParent(root->transform(), false);
  shell->transform()->set_localPosition({0, 0, -1});
  shell->AddComponent<BoxCollider>();
  auto* core = GameObject::Create("Core");
  core->transform()->SetParent(root->transform(), false);
  core->transform()->set_localPosition({0, 0, 1});
  core->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Shell");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, root->transform());
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  // Masking the shell's layer off: the ray passes it and hits the core behind.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1 << 9)));
  EXPECT_EQ(hit.collider->name(), "Core");
  EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Shell", "Core"}));
}

TEST_F(QueryTest, SphereCastFirstAndAll) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Near");
  // Touches the top edge region of Near: further than a ray to the face would be.
  EXPECT_GT(hit.distance, 4.0f);
  EXPECT_LT(hit.distance, 5.0f);
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.0f, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
  EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1, 0.02f);
  EXPECT_TRUE(Physics::SphereCast(Ray({0, 0, 0}, {1, 0, 0}), 1.0f, hit, 20, 1 << 9));
  EXPECT_EQ(hit.collider->name(), "Mid");
  // A sphere that misses the row entirely.
  EXPECT_FALSE(Physics::SphereCast(Ray({0, 3, 0}, {1, 0, 0}), 1.0f));
  auto all = Physics::SphereCastAll({0, 0, 0}, 0.3f, {1, 0, 0}, 100, Physics::AllLayers);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Near", "Mid", "Far", "Hidden"}));
  // Colliders overlapping the start are not reported.
  auto fromInside = Physics::SphereCastAll({5, 0, 0}, 0.3f, {1, 0, 0}, 7);
  EXPECT_EQ(Names(fromInside), (std::vector<std::string>{"Mid"}));
}

TEST_F(QueryTest, OverlapsAndChecks) {
  EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), (std::vector<std::string>{"Near"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({7.5f, 0, 0}, 2.1f)), (std::vector<std::string>{"Mid", "Near"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({7.5f, 0, 0}, 1.9f)), (std::vector<std::string>{}));
  EXPECT_EQ(Names(Physics::OverlapSphere({7.5f, 0, 0}, 2.1f, 1 << 9)), (std::vector<std::string>{"Mid"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({15, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{}));
  // A long thin box between Near and Mid reaches them only when turned along x.
  Vector3 half{2.4f, 0.1f, 0.1f};
  EXPECT_EQ(Names(Physics::OverlapBox({7.5f, 0, 0}, half)), (std::vector<std::string>{"Mid", "Near"}));
  Quaternion turned = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Names(Physics::OverlapBox({7.5f, 0, 0}, half, turned)), (std::vector<std::string>{}));
  EXPECT_TRUE(Physics::CheckBox({7.5f, 0, 0}, half));
  EXPECT_FALSE(Physics::CheckBox({7.5f, 0, 0}, half, turned));
  // Capsule between end-sphere centres.
  EXPECT_EQ(Names(Physics::OverlapCapsule({5, 2, 0}, {10, 2, 0}, 1.6f)), (std::vector<std::string>{"Mid", "Near"}));
  EXPECT_EQ(Names(Physics::OverlapCapsule({5, 2, 0}, {10, 2, 0}, 1.4f)), (std::vector<std::string>{}));
  EXPECT_TRUE(Physics::CheckCapsule({5, 0, -3}, {5, 0, 3}, 0.2f));
  EXPECT_TRUE(Physics::CheckSphere({10, 0.6f, 0}, 0.2f));
  EXPECT_FALSE(Physics::CheckSphere({10, 0.6f, 0}, 0.2f, 1 << 0));
  EXPECT_FALSE(Physics::CheckSphere({20, 0, 0}, 0.2f));  // Ignore Raycast layer is not in the default mask
}

TEST_F(QueryTest, ClosestPointAndBounds) {
  auto* near = GameObject::Find("Near")->GetComponent<Collider>();
  EXPECT_EQ(near->ClosestPoint({0, 0, 0}), Vector3(4.5f, 0, 0));
  EXPECT_EQ(near->ClosestPoint({5.1f, 0.1f, 0}), Vector3(5.1f, 0.1f, 0));  // inside
  EXPECT_EQ(near->ClosestPoint({8, 3, 0}), Vector3(5.5f, 0.5f, 0));
  GameObject* ball = Sphere("Ball", {0, 10, 0}, 2);
  EXPECT_EQ(ball->GetComponent<Collider>()->ClosestPoint({0, 0, 0}), Vector3(0, 8, 0));
  auto* capObj = GameObject::Create("Capsule");
  capObj->transform()->set_position({0, 0, 30});
  auto* cap = capObj->AddComponent<CapsuleCollider>();
  cap->set_direction(2);
  cap->set_height(4);
  cap->set_radius(0.5f);
  EXPECT_EQ(cap->ClosestPoint({0, 0, 40}), Vector3(0, 0, 32));
  EXPECT_EQ(cap->ClosestPoint({3, 0, 31}), Vector3(0.5f, 0, 31));
  Bounds capBounds = cap->bounds();
  EXPECT_EQ(capBounds.min(), Vector3(-0.5f, -0.5f, 28));
  EXPECT_EQ(capBounds.max(), Vector3(0.5f, 0.5f, 32));
  // A box turned 45 degrees about y: wider bounds, and ClosestPointOnBounds uses them.
  GameObject* turned = Box("Turned", {0, 0, -20}, {2, 2, 2});
  turned->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
  Bounds b = turned->GetComponent<Collider>()->bounds();
  EXPECT_NEAR(b.extents().x, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.extents().y, 1, 1e-4f);
  Vector3 onBounds = turned->GetComponent<Collider>()->ClosestPointOnBounds({10, 0, -20});
  EXPECT_NEAR(onBounds.x, std::sqrt(2.0f), 1e-4f);
  Vector3 onBox = turned->GetComponent<Collider>()->ClosestPoint({10, 0, -20});
  EXPECT_NEAR(onBox.x, std::sqrt(2.0f), 1e-4f);  // the corner points at +x
  EXPECT_NEAR(Physics::ClosestPoint({10, 0, 0}, near, {0, 0, 0}, Quaternion::identity()).x, 0.5f, 1e-5f);
  // A convex mesh: a unit tetrahedron.
  auto* meshObj = GameObject::Create("Mesh");
  meshObj->transform()->set_position({0, 0, 50});
  auto* mc = meshObj->AddComponent<MeshCollider>();
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh->triangles = {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3};
  mc->set_sharedMesh(mesh);
  mc->set_convex(true);
  Vector3 p = mc->ClosestPoint({-5, 0.2f, 50.2f});
  EXPECT_NEAR(p.x, 0, 0.02f);
  EXPECT_NEAR(p.y, 0.2f, 0.02f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0.2f, 5, 50.2f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mc);
}

TEST_F(QueryTest, TriangleMeshColliderIsHitOnItsFaces) {
  auto* floor = GameObject::Create("Floor");
  floor->transform()->set_position({0, -5, 0});
  auto* mc = floor->AddComponent<MeshCollider>();
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  mc->set_sharedMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mc);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  // A body lands on it.
  GameObject* box = Box("Drop", {2, -3, 2}, {1, 1, 1}, 1);
  Steps(100);
  EXPECT_NEAR(box->transform()->position().y, -4.5f, 0.05f);
}

// A ray passing just above a box reports nothing there: the default narrow-phase cast reported a
// false hit on the box's top plane beside it.
TEST_F(QueryTest, ARayPassingCloseAboveABoxDoesNotHitIt) {
  Box("Body", {0, 1, 30}, {0.8f, 1.8f, 0.8f}, 0, 11);
  Box("Wall", {0, 1, 40}, {3, 3, 1}, 0, 11);
  for (float x : {0.0f, -0.04f, -0.05f, 0.3f}) {
    SCOPED_TRACE(x);
    Vector3 from(x, 2, 30);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, (Vector3(0, 1, 39.5f) - from).normalized(), hit, 60, 1 << 11));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_NEAR(hit.point.z, 39.5f, 1e-3f);
  }
}

// A change to the scene, and where the ray along +z from the origin then hits (< 0: no hit).
namespace {
struct RayCase {
  const char* what;
  std::function<void()> change;
  float distance;
};
}  // namespace

// A static collider is looked at again only when its transform moves: its own moves, its
// parent's and its layer changes all reach the queries after a step.
TEST_F(QueryTest, MovedStaticCollidersAreFoundWhereTheyAre) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* moving = Box("Moving", {0, 0, 30}, {1, 1, 1});
  moving->transform()->SetParent(holder->transform());
  RayCase cases[] = {
      {"placed", [] {}, 29.5f},
      {"still", [] {}, 29.5f},
      {"moved itself", [&] { moving->transform()->set_position({0, 0, 40}); }, 39.5f},
      {"moved with its parent", [&] { holder->transform()->set_position({0, 0, -20}); }, 19.5f},
      {"turned with its parent", [&] { holder->transform()->set_eulerAngles({0, 90, 0}); }, -1},
      {"turned back", [&] { holder->transform()->set_eulerAngles({0, 0, 0}); }, 19.5f},
      {"moved to a masked layer", [&] { moving->set_layer(2); }, -1},
      {"moved back to the default layer", [&] { moving->set_layer(0); }, 19.5f},
  };
  for (const RayCase& c : cases) {
    c.change();
    Steps(1);
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, ~(1 << 2));
    ASSERT_EQ(got, c.distance >= 0) << c.what;
    if (got) {
      EXPECT_EQ(hit.collider->name(), "Moving") << c.what;
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
  }
}

// The same ray cast again and again sees a static collider changed in place (its shape, centre,
// trigger flag, or the collider itself replaced), right after the change and after a step.
TEST_F(QueryTest, ARepeatedRaySeesStaticCollidersChangedInPlace) {
  GameObject* target = Box("Target", {0, 0, 30}, {1, 1, 1});
  auto box = [&] { return target->GetComponent<BoxCollider>(); };
  RayCase cases[] = {
      {"placed", [] {}, 29.5f},
      {"still", [] {}, 29.5f},
      {"made deeper", [&] { box()->set_size({1, 1, 3}); }, 28.5f},
      {"centre moved towards the ray", [&] { box()->set_center({0, 0, -1}); }, 27.5f},
      {"made a trigger", [&] { box()->set_isTrigger(true); }, -1},
      {"solid again", [&] { box()->set_isTrigger(false); }, 27.5f},
      {"replaced by a longer box",
       [&] {
         Object::DestroyImmediate(box());
         target->AddComponent<BoxCollider>()->set_size({1, 1, 7});
       },
       26.5f},
      {"replaced by a sphere",
       [&] {
         Object::DestroyImmediate(box());
         target->AddComponent<SphereCollider>()->set_radius(2);
       },
       28.0f},
  };
  for (const RayCase& c : cases) {
    c.change();
    for (int step = 0; step < 2; ++step) {
      SCOPED_TRACE(testing::Message() << c.what << (step ? " after a step" : ""));
      RaycastHit hit;
      bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore);
      ASSERT_EQ(got, c.distance >= 0);
      if (got) {
        EXPECT_EQ(hit.collider->name(), "Target");
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
      }
      Steps(1);
    }
  }
}

// A ray that starts inside a collider does not hit it: a shot leaving from inside the shooter's
// own capsule reaches what lies beyond, every time. The convex cast reported the capsule at the
// start for some start points and not for others.
TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
  auto* body = engine::GameObject::Create("Body");
  body->set_layer(11);
  body->transform()->set_position({0, 0.9f, 30});
  auto* capsule = body->AddComponent<engine::CapsuleCollider>();
  capsule->set_radius(0.4f);
  capsule->set_height(1.8f);
  body->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  Box("Inner", {0, 1, 50}, {2, 2, 2}, 0, 11);
  Box("Wall", {0, 1, 40}, {3, 3, 1}, 0, 11);
  Steps(1);
  const Vector3 starts[] = {{0, 1, 30}, {0.25f, 1.01f, 30}, {-0.2f, 0.5f, 30.1f}, {0.1f, 1.5f, 29.9f}, {0, 1, 50}};
  for (Vector3 from : starts) {
    SCOPED_TRACE(testing::Message() << from.x << " " << from.y << " " << from.z);
    Vector3 dir = from.z > 40 ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, dir, hit, 60, 1 << 11));
    EXPECT_EQ(hit.collider->name(), "Wall");
    auto all = Physics::RaycastAll(Ray(from, dir), 60, 1 << 11);
    for (const RaycastHit& h : all) EXPECT_NE(h.collider->name(), from.z > 40 ? "Inner" : "Body");
  }
}
