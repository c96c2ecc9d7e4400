#include <gtest/gtest.h>

#include <cmath>

#include "camera/collision/camera_collision.h"
#include "contracts/ignore_collision.h"
#include "camera/collision/transparency_manager.h"
#include "camera/collision/transparent_collision.h"
#include "camera/config/collision_config.h"
#include "engine/physics/collider.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "tests/camera/camera_scene_fixture.h"

namespace {

using engine::Vector3;
using namespace Game::Character;

class CollisionTest : public CameraSceneTest {
 protected:
  void SetUp() override {
    CameraSceneTest::SetUp();
    auto* go = engine::GameObject::Create("Camera");
    go->SetActive(false);
    camera = go->AddComponent<engine::Camera>();
    auto* multi = go->AddComponent<MultiCamera>();
    multi->unityCameras.emplace_back(camera);
    config = go->AddComponent<CollisionConfig>();
    config->set_enabled(false);
    collision = go->AddComponent<CameraCollision>();
    go->SetActive(true);
    engine::GameObject::Create("TransparencyManager")->AddComponent<TransparencyManager>();
    world().Step(0.02f);  // Start
  }
  engine::GameObject* Wall(Vector3 center, Vector3 size, const char* name = "Wall") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->set_position(center);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    return go;
  }
  float Run(const char* algorithm, Vector3 target, Vector3 dir, float distance) {
    config->SetSelection("Default", "CollisionAlgorithm", algorithm);
    float t = 0, d = 0;
    collision->ProcessCollision(target, target, dir, distance, t, d);
    EXPECT_EQ(t, 1.0f);
    return d;
  }
  engine::Camera* camera = nullptr;
  CollisionConfig* config = nullptr;
  CameraCollision* collision = nullptr;
  const Vector3 head{0, 1.6f, 0};
  const Vector3 forward{0, 0, 1};
};

// A wall across the view 2.9 m behind the look-at point, by each algorithm: the simple ray and the
// sweep stop at the face less the tolerance 0.5; the cone's slanted rays (0.5 to 1 m off the axis
// over 5 m) meet it at 2.9 / 5 of their length, less tolerance and the 0.5 offset.
TEST_F(CollisionTest, WallBehindTheCameraByEachAlgorithm) {
  Wall({0, 1.6f, -3}, {20, 20, 0.2f});
  const float slanted = 2.9f / 5.0f * std::sqrt(25.0f + 0.25f);
  struct Case {
    const char* algorithm;
    float expected;
  } cases[] = {{"Simple", 2.4f}, {"Spherical", 2.4f}, {"Volumetric", slanted - 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(Run(c.algorithm, head, forward, 5), c.expected, 1e-3) << c.algorithm;
}

TEST_F(CollisionTest, FreeViewCloseWallAndFarWall) {
  for (const char* algorithm : {"Simple", "Spherical", "Volumetric"}) {
    EXPECT_NEAR(Run(algorithm, head, forward, 5), 5.0f, 1e-5) << algorithm;
  }
  // Beyond the request (inside the tolerance) the distance is never lengthened.
  auto* far = Wall({0, 1.6f, -5.3f}, {20, 20, 0.2f});
  EXPECT_LE(Run("Simple", head, forward, 5), 5.0f);
  engine::Object::DestroyImmediate(far);
  // Nearer than MinDistance the camera still keeps MinDistance.
  Wall({0, 1.6f, -0.3f}, {20, 20, 0.1f});
  for (const char* algorithm : {"Simple", "Spherical", "Volumetric"}) {
    EXPECT_NEAR(Run(algorithm, head, forward, 5), 0.5f, 1e-5) << algorithm;
  }
}

// Triggers, ignored objects (by tag or marker) and transparent ones never shorten the distance;
// only transparent ones are handed to the fading.
TEST_F(CollisionTest, CollidersThatDoNotBlock) {
  auto* trigger = Wall({0, 1.6f, -1}, {20, 20, 0.1f}, "Trigger");
  trigger->GetComponent<engine::BoxCollider>()->set_isTrigger(true);
  auto* tagged = Wall({0, 1.6f, -1.5f}, {20, 20, 0.1f}, "Hero");
  tagged->set_tag("Player");
  auto* marked = Wall({0, 1.6f, -2}, {20, 20, 0.1f}, "Car");
  marked->AddComponent<IgnoreCollision>();
  auto* glass = Wall({0, 1.6f, -2.5f}, {20, 20, 0.1f}, "Glass");
  glass->AddComponent<TransparentCollision>();
  auto* tree = Wall({0, 1.6f, -3}, {20, 20, 0.1f}, "Tree");
  tree->set_tag("CameraTransparent");
  EXPECT_EQ(collision->GetCollisionClass(trigger->GetComponent<engine::Collider>()),
            ViewCollision::CollisionClass::Trigger);
  EXPECT_EQ(collision->GetCollisionClass(tagged->GetComponent<engine::Collider>()),
            ViewCollision::CollisionClass::Ignore);
  EXPECT_EQ(collision->GetCollisionClass(marked->GetComponent<engine::Collider>()),
            ViewCollision::CollisionClass::Ignore);
  EXPECT_EQ(collision->GetCollisionClass(glass->GetComponent<engine::Collider>()),
            ViewCollision::CollisionClass::IgnoreTransparent);
  for (const char* algorithm : {"Simple", "Spherical", "Volumetric"}) {
    EXPECT_NEAR(Run(algorithm, head, forward, 5), 5.0f, 1e-5) << algorithm;
  }
  auto* fading = TransparencyManager::Instance();
  EXPECT_TRUE(fading->IsTracked(glass));
  EXPECT_TRUE(fading->IsTracked(tree));
  EXPECT_FALSE(fading->IsTracked(trigger));
  EXPECT_FALSE(fading->IsTracked(marked));
}

// Every segment of the cone is cast along its own slanted line: a block only in the path of the
// last of six rays (300 degrees round the axis) is found, and once the cone has fewer segments
// that ray's old line is no longer cast.
TEST_F(CollisionTest, VolumetricCastsEverySegmentItBuilds) {
  config->SetFloat("Default", "ConeSegments", 6);
  config->Advance(10);
  // Ray 5 runs from 0.5 to 1 m off the axis, towards (-cos 300, -sin 300) of the side vector (-1, 0, 0).
  Vector3 side(-0.5f, std::sqrt(3.0f) / 2, 0);
  Wall(head + side * 0.75f + Vector3(0, 0, -2.5f), {0.2f, 0.2f, 0.2f});
  Vector3 w = side * 0.5f + Vector3(0, 0, -5);
  float hit = 2.4f / 5.0f * w.magnitude();
  EXPECT_NEAR(Run("Volumetric", head, forward, 5), hit - 1.0f, 0.01f);
  config->SetFloat("Default", "ConeSegments", 3);
  config->Advance(10);
  EXPECT_NEAR(Run("Volumetric", head, forward, 5), 5.0f, 1e-5);
}

// The target check measures the free share of the whole way from the head to the look-at point,
// also when that way is longer than a unit.
TEST_F(CollisionTest, TargetCheckCoversTheWholeWay) {
  config->SetSelection("Default", "CollisionAlgorithm", "Simple");
  Vector3 lookAt = head + Vector3(3, 0, 0);
  float t = 0, d = 0;
  collision->ProcessCollision(lookAt, head, forward, 5, t, d);
  EXPECT_EQ(t, 1.0f);
  auto* wall = Wall(head + Vector3(2, 0, 0), {0.2f, 20, 20});
  collision->ProcessCollision(lookAt, head, forward, 5, t, d);
  EXPECT_NEAR(t, (1.9f - 0.5f) / 3.0f, 1e-4);
  engine::Object::DestroyImmediate(wall);
  Wall(head + Vector3(0.3f, 0, 0), {0.2f, 20, 20});
  collision->ProcessCollision(lookAt, head, forward, 5, t, d);
  EXPECT_EQ(t, 0.0f);
}

TEST_F(CollisionTest, DisabledServiceAndNearClipPlane) {
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
  Wall({0, 1.6f, -3}, {20, 20, 0.2f});
  collision->Enable(false);
  float t = 0, d = 0;
  collision->ProcessCollision(head + Vector3(0, 0, 0.5f), head, forward, 1.5f, t, d);
  EXPECT_EQ(t, 1.0f);
  EXPECT_EQ(d, 1.5f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
  // Only a change touches the camera.
  camera->nearClipPlane = 0.2f;
  collision->ProcessCollision(head, head, forward, 1.0f, t, d);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.2f);
  collision->ProcessCollision(head, head, forward, 5.0f, t, d);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
  collision->Enable(true);
  EXPECT_NEAR(Run("Simple", head, forward, 5), 2.4f, 1e-3);
  EXPECT_EQ(collision->GetCollisionAlgorithm("Other"), nullptr);
}

// The near plane the collision chose holds when the view distance changes later (quality
// settings) and when the view is split into slices; the slices still get their own near planes.
TEST_F(CollisionTest, NearClipPlaneHoldsThroughFarPlaneChanges) {
  auto* multi = collision->gameObject()->GetComponent<MultiCamera>();
  auto* slice = engine::GameObject::Create("Slice")->AddComponent<engine::Camera>();
  multi->unityCameras.emplace_back(slice);
  MultiCamerasConfig two;
  two.CamerasNumber = 2;
  two.camerasFarClipPlans = {0.3f, 0.7f};
  float t = 0, d = 0;
  collision->ProcessCollision(head, head, forward, 1.0f, t, d);
  ASSERT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
  multi->set_farClipPlane(450);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 450);
  multi->SetMultiCamerasConfig(&two);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.07f);
  EXPECT_FLOAT_EQ(slice->nearClipPlane, 132);
  collision->ProcessCollision(head, head, forward, 5.0f, t, d);
  multi->set_farClipPlane(300);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
  EXPECT_FLOAT_EQ(multi->nearClipPlane(), 0.01f);
}

class FadingTest : public CameraSceneTest {
 protected:
  void SetUp() override {
    CameraSceneTest::SetUp();
    engine::GameObject::Create("TransparencyManager")->AddComponent<TransparencyManager>();
  }
  engine::GameObject* Box(const char* name, engine::Material* m) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(m);
    return go;
  }
  engine::Material* NewMaterial(float alpha) {
    auto* m = engine::RenderModule::Get().Create<engine::Material>(engine::Shader::Find("VertexLit"));
    m->set_color(engine::Color(0.2f, 0.4f, 0.6f, alpha));
    return m;
  }
  void Frames(int n, TransparencyManager* fading, engine::GameObject* keep = nullptr) {
    for (int i = 0; i < n; ++i) {
      if (keep) fading->UpdateObject(keep);
      world().Step(1.0f / 60);
    }
  }
};

// A reported object fades towards 0.5 through its own renderer values while another object with
// the same material stays as it is; 0.1 s after the last report it fades back, and then its
// renderer is as before.
TEST_F(FadingTest, FadesOwnRendererAndRestoresIt) {
  auto* shared = NewMaterial(1.0f);
  auto* wall = Box("Wall", shared);
  auto* other = Box("Other", shared);
  auto* fading = TransparencyManager::Instance();
  Frames(30, fading, wall);
  EXPECT_NEAR(TransparencyManager::GetAlpha(wall), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(shared->color().a, 1.0f);
  EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(other), 1.0f);
  EXPECT_FLOAT_EQ(wall->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color().r, 0.2f);
  Frames(5, fading);  // still within the hold time or just past it
  EXPECT_LT(TransparencyManager::GetAlpha(wall), 0.7f);
  Frames(120, fading);
  EXPECT_FALSE(fading->IsTracked(wall));
  EXPECT_FALSE(wall->GetComponent<engine::MeshRenderer>()->HasPropertyBlock());
  EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(wall), 1.0f);
}

// A renderer's own values survive a fade; objects without a renderer are tracked but read 1; two
// objects finishing together leave in consecutive frames; quitting puts everything back.
TEST_F(FadingTest, OwnValuesBareObjectsAndQuit) {
  auto* shared = NewMaterial(0.8f);
  auto* tinted = Box("Tinted", shared);
  engine::MaterialPropertyBlock own;
  own.SetFloat("_Glossiness", 0.3f);
  tinted->GetComponent<engine::MeshRenderer>()->SetPropertyBlock(own);
  auto* bare = engine::GameObject::Create("Bare");
  auto* fading = TransparencyManager::Instance();
  EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(bare), 1.0f);
  TransparencyManager::SetAlpha(bare, 0.2f);
  EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(bare), 1.0f);
  fading->UpdateObject(tinted);
  fading->UpdateObject(bare);
  EXPECT_EQ(fading->TrackedCount(), 2u);
  world().Step(1.0f / 60);
  EXPECT_LT(TransparencyManager::GetAlpha(tinted), 0.8f);
  // The bare object is already back at its alpha once its hold has passed.
  size_t before = 2;
  for (int i = 0; i < 300 && fading->TrackedCount() > 0; ++i) {
    world().Step(1.0f / 60);
    EXPECT_GE(before - fading->TrackedCount(), 0u);
    EXPECT_LE(before - fading->TrackedCount(), 1u);
    before = fading->TrackedCount();
  }
  EXPECT_EQ(fading->TrackedCount(), 0u);
  engine::MaterialPropertyBlock after;
  tinted->GetComponent<engine::MeshRenderer>()->GetPropertyBlock(after);
  EXPECT_FLOAT_EQ(after.GetFloat("_Glossiness"), 0.3f);
  EXPECT_FALSE(after.HasProperty("_Color"));

  fading->UpdateObject(tinted);
  Frames(10, fading, tinted);
  EXPECT_LT(TransparencyManager::GetAlpha(tinted), 0.75f);
  fading->OnApplicationQuit();
  EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(tinted), 0.8f);
  EXPECT_EQ(fading->TrackedCount(), 0u);
}

}  // namespace
