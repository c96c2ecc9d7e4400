// Meshes, renderer bounds, lines, trails and visibility.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/render_module.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::Bounds;
using engine::GameObject;
using engine::LineRenderer;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::TrailRenderer;

// Checks meshes and renderers against answers that can be worked out by hand: refused indices,
// primitive shapes, world boxes, line and trail points, visibility and the module's renderer list.
// The visibility tests change objects, step the world and then read isVisible, since that answer
// is settled at the end of a frame. The last two tests compare with a second source instead: a
// frustum test made on the spot, and a plain vector kept beside the module's list.
TEST_F(RenderTest, MeshesRefuseIndicesOfMissingVertices) {
  Mesh m;
  m.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 2}});
  // The three calls below each add one error: index 4 is past the last vertex, 3; two indices do
  // not fill a triangle; and -1 is negative. A refused call leaves the mesh without triangles.
  Errors errors;
  m.set_triangles({0, 1, 4});
  m.set_triangles({0, 1});
  m.set_triangles({0, -1, 2});
  EXPECT_TRUE(m.triangles().empty());
  EXPECT_EQ(errors.count(), 3u);

  m.set_triangles({0, 1, 2, 2, 1, 3});
  EXPECT_EQ(m.triangles().size(), 6u);
  // The vertices span x 0 to 1, y 0 to 1 and z 0 to 2, which gives the centre (0.5, 0.5, 1) and
  // the size (1, 1, 2).
  EXPECT_EQ(m.bounds(), Bounds({0.5f, 0.5f, 1}, {1, 1, 2}));  // set with the triangles
  // Fewer vertices than the triangles use: refused.
  m.set_vertices({{0, 0, 0}});
  EXPECT_EQ(m.vertexCount(), 4);
  // One uv does not match four vertices, so it is refused like the short vertex list before it;
  // these are errors four and five.
  m.set_uv({{0, 0}});
  EXPECT_TRUE(m.uv().empty());
  EXPECT_EQ(errors.count(), 5u);

  // Vertex 0 belongs to the first triangle alone, so the second cannot tilt its normal: (0, 1, 0)
  // x (1, 0, 0) = (0, 0, -1).
  m.RecalculateNormals();
  ASSERT_EQ(m.normals().size(), 4u);
  // The first triangle (0, 1, 2) is clockwise seen from -z.
  EXPECT_VEC3_NEAR(m.normals()[0], Vector3(0, 0, -1), 1e-5f);
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_TRUE(m.triangles().empty());
}

// Works from the raw vertices. A triangle faces outwards when the cross product of the two edges
// from its first corner points away from the shape.
TEST_F(RenderTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
  } cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
               {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Cylinder, {1, 2, 1}},
               {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}}};
  for (auto& c : cases) {
    const Mesh* m = Mesh::Primitive(c.type);
    ASSERT_NE(m, nullptr);
    // The same pointer must come back each time: primitive meshes are shared, so a change to one
    // would reach whatever else uses it.
    EXPECT_EQ(Mesh::Primitive(c.type), m);
    EXPECT_VEC3_NEAR(m->bounds().size(), c.size, 1e-4f);
    EXPECT_VEC3_NEAR(m->bounds().center(), Vector3(), 1e-4f);
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    ASSERT_FALSE(t.empty());
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // A triangle with two corners in one place has a zero cross product, and its dot product
      // could not be above 0 whichever way it was wound.
      if (n.sqrMagnitude() < 1e-10f) continue;  // at a pole
      Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      // A solid around the origin has its outward direction in the triangle's own centre. The
      // plane and the quad are flat through the origin, so that dot product would be 0 for them
      // and a fixed side is used: up for the plane, back for the quad.
      Vector3 out = c.type == PrimitiveType::Plane ? Vector3::up()
                    : c.type == PrimitiveType::Quad ? Vector3::back()
                                                    : centre;
      EXPECT_GT(Vector3::Dot(n, out), 0.0f) << static_cast<int>(c.type) << " triangle " << i / 3;
    }
  }
}

// The collider is looked up by its base class and told apart by kind(), which lets one loop serve
// the whole table. The cylinder is the odd row: it carries a capsule collider.
TEST_F(RenderTest, PrimitiveObjectsCarryMeshMaterialAndCollider) {
  struct Case {
    PrimitiveType type;
    const char* name;
    engine::Collider::Kind collider;
  } cases[] = {{PrimitiveType::Sphere, "Sphere", engine::Collider::Kind::Sphere},
               {PrimitiveType::Capsule, "Capsule", engine::Collider::Kind::Capsule},
               {PrimitiveType::Cylinder, "Cylinder", engine::Collider::Kind::Capsule},
               {PrimitiveType::Cube, "Cube", engine::Collider::Kind::Box},
               {PrimitiveType::Plane, "Plane", engine::Collider::Kind::Mesh},
               {PrimitiveType::Quad, "Quad", engine::Collider::Kind::Mesh}};
  for (auto& c : cases) {
    GameObject* go = engine::CreatePrimitive(c.type);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), c.name);
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(c.type));
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial(), engine::DefaultMaterial());
    ASSERT_NE(go->GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(go->GetComponent<engine::Collider>()->kind(), c.collider) << c.name;
  }
  // As the camera's target marker is made: a sphere without its collider, with a new material.
  GameObject* dummy = engine::CreatePrimitive(PrimitiveType::Sphere);
  // Takes effect at once, so the lookup a few lines down finds no collider without a frame in
  // between.
  engine::Object::DestroyImmediate(dummy->GetComponent<engine::Collider>());
  auto* mat = engine::RenderModule::Get().Create<engine::Material>(engine::Shader::Find("Diffuse"));
  mat->set_color({1, 0, 1, 1});
  // The renderer gets a material of its own. Had the colour been set on the shared default
  // instead, the other primitives would have turned magenta too, which the last check rules out.
  dummy->GetComponent<MeshRenderer>()->set_sharedMaterial(mat);
  EXPECT_EQ(dummy->GetComponent<engine::Collider>(), nullptr);
  EXPECT_EQ(engine::DefaultMaterial()->color(), engine::Color::white());
}

TEST_F(RenderTest, RendererBoundsFollowTheirObjects) {
  auto* go = GameObject::Create("Box");
  go->transform()->set_position({10, 0, 0});
  go->transform()->set_localScale({2, 1, 1});
  go->transform()->set_eulerAngles({0, 90, 0});
  auto* filter = go->AddComponent<MeshFilter>();
  auto* r = go->AddComponent<MeshRenderer>();
  // With no mesh set, the box shrinks to a point at the object's position.
  EXPECT_EQ(r->bounds(), Bounds({10, 0, 0}, Vector3::zero()));
  filter->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
  // Turned a quarter: the long side lies along z.
  EXPECT_EQ(r->bounds(), Bounds({10, 0, 0}, {1, 1, 2}));

  // The filter's own mesh is a copy made once.
  Mesh* own = filter->mesh();
  EXPECT_NE(own, Mesh::Primitive(PrimitiveType::Cube));
  EXPECT_EQ(filter->mesh(), own);
  // The order matters: the copied cube's triangles use vertices up to 23, and a mesh refuses fewer
  // vertices than its triangles need. Cutting the triangles to 0, 1, 2 first makes room for a list
  // of three.
  own->set_triangles({0, 1, 2});
  own->set_vertices({{0, 0, 0}, {1, 1, 1}, {0, 1, 0}});
  // set_triangles took the box from the cube's old vertices, so it is worked out again from the
  // new ones.
  own->RecalculateBounds();
  // The shared cube keeps its 24 vertices although the copy was cut down.
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube)->vertexCount(), 24);
  // The new mesh spans 0 to 1 on each axis. Scaling makes x 0 to 2, and the quarter turn lays that
  // along -z, so z runs from -2 to 0 and x from 10 to 11; the centre is (10.5, 0.5, -1).
  EXPECT_EQ(r->bounds(), Bounds({10.5f, 0.5f, -1.0f}, {1, 1, 2}));

  auto* skinGo = GameObject::Create("Body");
  auto* hips = GameObject::Create("Hips");
  hips->transform()->SetParent(skinGo->transform(), false);
  hips->transform()->set_localPosition({0, 1, 0});
  auto* skin = skinGo->AddComponent<engine::SkinnedMeshRenderer>();
  skin->sharedMesh = Mesh::Primitive(PrimitiveType::Capsule);
  skin->rootBone = hips->transform();
  skin->bones = {hips->transform()};
  // The box follows the root bone, not the object: the object stands at the origin, the hips one
  // unit above it.
  EXPECT_EQ(skin->bounds(), Bounds({0, 1, 0}, {1, 2, 1}));
  // A box set by hand takes the place of the mesh's, and is still placed by the root bone.
  skin->set_localBounds(Bounds({0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(skin->bounds(), Bounds({0, 1, 0}, {1, 1, 1}));

  auto* spriteGo = GameObject::Create("Icon");
  auto* sprite = spriteGo->AddComponent<engine::SpriteRenderer>();
  engine::Sprite s;
  s.rect = engine::Rect(0, 0, 200, 100);
  s.pivot = {0, 0};
  sprite->sprite = &s;
  sprite->sortingOrder = 1;
  // 200 by 100 pixels become 2 by 1 units, so 100 pixels make a unit here. The pivot (0, 0) is the
  // lower left corner, which puts the centre at (1, 0.5); flipping mirrors it about the pivot to x
  // -1.
  EXPECT_EQ(sprite->bounds(), Bounds({1, 0.5f, 0}, {2, 1, 0}));
  sprite->flipX = true;
  EXPECT_EQ(sprite->bounds(), Bounds({-1, 0.5f, 0}, {2, 1, 0}));
}

TEST_F(RenderTest, LineRendererPoints) {
  auto* go = GameObject::Create("Rope");
  go->transform()->set_position({0, 10, 0});
  auto* line = go->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 0);
  // Growing the line fills it with zero points: point 0 is not set below and still reads as the
  // origin.
  line->set_positionCount(3);
  line->SetPosition(1, {1, 0, 0});
  line->SetPosition(2, {1, 0, 4});
  EXPECT_EQ(line->GetPosition(2), Vector3(1, 0, 4));
  EXPECT_EQ(line->GetPosition(0), Vector3());
  Errors errors;
  // Three points have the indices 0 to 2. Writing point 3 does not grow the line, and reading
  // point -1 gives a zero vector; both raise an error.
  line->SetPosition(3, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(-1), Vector3());
  EXPECT_EQ(errors.count(), 2u);
  EXPECT_EQ(line->positionCount(), 3);

  line->startWidth = 0.2f;
  line->endWidth = 0.1f;
  // The points span x 0 to 1 and z 0 to 4. The box grows by half the larger width, 0.1, on each
  // side, so the size is (1.2, 0.2, 4.2).
  EXPECT_EQ(line->bounds(), Bounds({0.5f, 0, 2}, {1.2f, 0.2f, 4.2f}));
  // The points now count from the object, which lifts the box by its y of 10; in world space the
  // object's position was ignored.
  line->useWorldSpace = false;
  EXPECT_EQ(line->bounds(), Bounds({0.5f, 10, 2}, {1.2f, 0.2f, 4.2f}));
  line->SetPositions({{0, 0, 0}, {0, 0, 1}});
  EXPECT_EQ(line->positionCount(), 2);
  line->set_positionCount(1);
  EXPECT_EQ(line->GetPositions().size(), 1u);
}

TEST_F(RenderTest, TrailsRecordWhereTheObjectWentForTheirTime) {
  auto* go = GameObject::Create("Missile");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  // 0.2 units a frame: a point every third frame.
  for (int i = 0; i < 20; ++i) {
    go->transform()->set_position({i * 0.2f, 0, 0});
    world().Step(0.05f);
  }
  // The object ends at x 3.8, and half a second is 10 frames or 2 units, so the points left lie
  // between 1.8 and 3.8. At 0.6 apart three or four fit; the range of 3 to 5 allows for rounding
  // at the ends.
  ASSERT_GE(trail->positionCount(), 3);
  EXPECT_LE(trail->positionCount(), 5);
  for (int i = 1; i < trail->positionCount(); ++i)
    EXPECT_GE(Vector3::Distance(trail->GetPosition(i), trail->GetPosition(i - 1)), 0.5f - 1e-5f);
  // Points older than half a second are gone: the oldest was passed in the last 10 frames.
  EXPECT_GE(trail->GetPosition(0).x, 1.8f - 1e-4f);
  EXPECT_EQ(trail->GetPositions().back(), trail->GetPosition(trail->positionCount() - 1));

  // Standing still, the trail runs out.
  world().Run(12, 0.05f);
  // Twelve frames last 0.6 s, longer than the 0.5 s a point lives.
  EXPECT_EQ(trail->positionCount(), 0);

  trail->emitting = false;
  for (int i = 0; i < 5; ++i) {
    // Each move is 1 unit, twice the least distance between points, so it is emitting alone that
    // keeps the trail empty.
    go->transform()->set_position({0, 0, i * 1.0f});
    world().Step(0.05f);
  }
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  // With no earlier point to measure from, the first emitting frame records one even though the
  // object stands still.
  world().Step(0.05f);
  EXPECT_EQ(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderTest, RenderersKnowWhetherACameraSeesThem) {
  auto* cam = MakeCamera();
  cam->farClipPlane = 100;
  auto box = [](Vector3 at, int layer) {
    auto* go = GameObject::Create("Box");
    go->set_layer(layer);
    go->transform()->set_position(at);
    go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    return go->AddComponent<MeshRenderer>();
  };
  MeshRenderer* ahead = box({0, 0, 10}, 0);
  MeshRenderer* behind = box({0, 0, -10}, 0);
  MeshRenderer* far = box({0, 0, 150}, 0);
  MeshRenderer* otherLayer = box({0, 0, 20}, 8);
  EXPECT_FALSE(ahead->isVisible());  // learnt at the end of a frame
  world().Step(0.02f);
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(far->isVisible());
  EXPECT_TRUE(otherLayer->isVisible());

  // Clears bit 8 and leaves the other layers seen.
  cam->cullingMask = ~(1 << 8);
  // Layer 0 is now cut off at 5 units, nearer than the box at 10 though that is well within the
  // far plane.
  cam->layerCullDistances[0] = 5.0f;
  world().Step(0.02f);
  EXPECT_FALSE(otherLayer->isVisible());
  EXPECT_FALSE(ahead->isVisible());
  cam->layerCullDistances[0] = 0.0f;
  ahead->set_enabled(false);
  world().Step(0.02f);
  EXPECT_FALSE(ahead->isVisible());
  // Shown again first, so that the disabled camera is what hides the box in the last step.
  ahead->set_enabled(true);
  cam->set_enabled(false);
  world().Step(0.02f);
  EXPECT_FALSE(ahead->isVisible());
}

// With the camera still, only what changed is looked at again: moves (own or a parent's) and
// layer changes must still reach the answer, and renderers that did not change keep theirs.
TEST_F(RenderTest, AStillCameraFollowsRenderersThatMoveOrChange) {
  auto* cam = MakeCamera();
  cam->farClipPlane = 100;
  cam->cullingMask = ~(1 << 8);
  auto box = [](Vector3 at) {
    auto* go = GameObject::Create("Box");
    go->transform()->set_position(at);
    go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    return go->AddComponent<MeshRenderer>();
  };
  GameObject* parent = GameObject::Create("Parent");
  MeshRenderer* moving = box({0, 0, 10});
  moving->transform()->SetParent(parent->transform());
  MeshRenderer* still = box({0, 0, 20});
  // The rows build on each other and must keep their order. After "moved behind" the box is at z
  // -10, so moving its parent from 0 to 20 brings it to 10, ahead of the camera.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool seen;
  } cases[] = {
      {"placed ahead", [] {}, true},
      {"moved behind", [&] { moving->transform()->set_position({0, 0, -10}); }, false},
      {"nothing changed", [] {}, false},
      {"its parent moved it ahead", [&] { parent->transform()->set_position({0, 0, 20}); }, true},
      {"moved to a culled layer", [&] { moving->gameObject()->set_layer(8); }, false},
      {"moved back to a seen layer", [&] { moving->gameObject()->set_layer(0); }, true},
      {"moved beyond the far plane", [&] { moving->transform()->set_position({0, 0, 150}); }, false},
      {"hidden and shown", [&] {
         // The box comes back from z 150 and is hidden and shown before the next frame, so its
         // answer must come from the new place and not from the one it had when it left.
         moving->transform()->set_position({0, 0, 10});
         moving->gameObject()->SetActive(false);
         moving->gameObject()->SetActive(true);
       }, true},
  };
  for (const Case& c : cases) {
    c.change();
    world().Step(0.02f);
    EXPECT_EQ(moving->isVisible(), c.seen) << c.what;
    // This box is not touched by any row; its answer must last through frames that look at the
    // other one again.
    EXPECT_TRUE(still->isVisible()) << c.what;
  }
}

// With the camera moving every frame, every renderer is tested again: those that did not change
// with the boxes they had, the others with their new ones. Each frame's answers must be the ones
// worked out from scratch.
TEST_F(RenderTest, AMovingCameraSeesEveryRendererWithItsBoxOfNow) {
  auto* cam = MakeCamera();
  // The ring below uses the distances 8, 19, 30 and 41, so the last lies beyond this plane when
  // looked at straight on.
  cam->farClipPlane = 40;
  cam->cullingMask = ~(1 << 8);
  std::vector<engine::Renderer*> all;
  auto box = [&](Vector3 at, bool withMesh) {
    auto* go = GameObject::Create("Box");
    go->transform()->set_position(at);
    auto* filter = go->AddComponent<MeshFilter>();
    if (withMesh) filter->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    auto* r = go->AddComponent<MeshRenderer>();
    all.push_back(r);
    return r;
  };
  // A ring of boxes and points around the camera, some beyond the far plane.
  for (int i = 0; i < 24; ++i) {
    // 0.2618 radians are 15 degrees, so 24 steps close the circle. Even steps get a cube and odd
    // ones no mesh, which tests boxes of no size as well.
    float a = static_cast<float>(i) * 0.2618f;
    float d = 8.0f + static_cast<float>(i % 4) * 11.0f;
    box({std::sin(a) * d, static_cast<float>(i % 3) - 1.0f, std::cos(a) * d}, i % 2 == 0);
  }
  GameObject* parent = GameObject::Create("Parent");
  MeshRenderer* child = box({0, 0, 12}, true);
  child->transform()->SetParent(parent->transform());
  MeshRenderer* point = box({0, 0, 15}, false);
  MeshRenderer* grown = box({30, 0, 0}, true);
  // Asking for the filter's own mesh first keeps the later growth away from the shared cube. Grown
  // to 80 units around x 30, the box reaches from -10 to 70, right across the camera.
  Mesh* own = grown->GetComponent<MeshFilter>()->mesh();
  // Repeats the whole decision from the present state: active and enabled, layer bit in the mask,
  // box against the frustum. It must be called after the frame, with the camera where that frame
  // saw it.
  auto expected = [&](engine::Renderer* r) {
    auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*cam);
    return r->isActiveAndEnabled() && (cam->cullingMask & (1 << r->gameObject()->layer())) &&
           engine::GeometryUtility::TestPlanesAABB(planes, r->bounds());
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the camera alone", [] {}},
      {"a parent carried its child", [&] { parent->transform()->set_position({-20, 0, 0}); }},
      {"a point moved", [&] { point->transform()->set_position({0, 0, -15}); }},
      {"a mesh box grew", [&] { own->set_bounds(Bounds({0, 0, 0}, {80, 1, 1})); }},
      {"a layer turned culled", [&] { all[0]->gameObject()->set_layer(8); }},
      {"a renderer was disabled", [&] { all[2]->set_enabled(false); }},
      {"a renderer was enabled again", [&] { all[2]->set_enabled(true); }},
      {"the camera alone again", [] {}},
      {"the camera moved and a child moved back", [&] {
         // The camera and a renderer change in the same frame: the camera steps back 5 units and
         // the child returns from x -20 to (0, 0, 12).
         cam->transform()->set_position({0, 0, -5});
         parent->transform()->set_position({0, 0, 0});
       }},
  };
  float yaw = 0;
  for (const Case& c : cases) {
    for (int frame = 0; frame < 4; ++frame) {
      // Nine rows of four frames turn the camera by 828 degrees, more than two rounds, and no
      // heading comes twice.
      yaw += 23.0f;
      cam->transform()->set_eulerAngles({0, yaw, 0});
      // The change comes in the second frame, so a row also covers a frame before it and two after
      // it, in which the changed renderer must be right while standing still.
      if (frame == 1) c.change();
      world().Step(0.02f);
      for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->isVisible(), expected(all[i])) << c.what << ", frame " << frame << ", renderer " << i;
    }
  }
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// The module's list keeps the order of adding through any run of hiding, showing, disabling and
// destroying (a renderer shown again goes last), whatever holes and compactions lie between;
// a frame between the changes must see the same answers.
TEST_F(RenderTest, RendererListKeepsTheOrderOfAddingThroughHidingAndShowing) {
  struct Case {
    const char* name;
    int objects;
    int ops;
    // How many changes lie between two comparisons. A large number leaves a long run of changes
    // unobserved, a 1 catches the first wrong step.
    int checkEvery;
    bool frames;
  };
  const Case cases[] = {
      {"few, checked often", 6, 400, 1, false},
      {"many, checked rarely", 300, 6000, 997, false},
      {"many, with frames", 120, 3000, 61, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the renderers of the row before, which would otherwise stand in the list; the
    // camera has to be made again after it.
    engine::World::Reset();
    MakeCamera({0, 0, -10});
    std::vector<GameObject*> objects;
    // The list as it should be: a renderer is appended when it starts to count and erased when it
    // stops, with the others keeping their order.
    std::vector<engine::Renderer*> model;
    for (int i = 0; i < c.objects; ++i) {
      auto* go = GameObject::Create("R" + std::to_string(i));
      // Rows of 20, x from -5 to 4.5, stacked away from the camera. They stay in view, so the
      // visibility check at the end depends on hiding and disabling alone.
      go->transform()->set_position({static_cast<float>(i % 20) * 0.5f - 5.0f, 0, static_cast<float>(i / 20)});
      go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
      model.push_back(go->AddComponent<MeshRenderer>());
      objects.push_back(go);
    }
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
      // The fixed seed makes a run repeatable, and unsigned arithmetic wraps by definition. The
      // low bits of such a generator repeat quickly, so the result is taken from the upper 24.
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % n;
    };
    // The renderer must be in the model, since erasing at end() is undefined; callers check that
    // it is active and enabled first.
    auto drop = [&](engine::Renderer* r) { model.erase(std::find(model.begin(), model.end(), r)); };
    for (int op = 1; op <= c.ops; ++op) {
      GameObject* go = objects[next(static_cast<uint32_t>(objects.size()))];
      if (!go) continue;
      auto* r = go->GetComponent<MeshRenderer>();
      // Out of 100, 45 hide, 45 show, 7 set the enabled flag and 3 destroy.
      const uint32_t what = next(100);
      if (what < 45) {
        // A renderer is listed exactly while its object is active and it is enabled itself. Hiding
        // one that is disabled or hidden already must therefore leave the model alone.
        if (go->activeSelf() && r->enabled()) drop(r);
        go->SetActive(false);
      } else if (what < 90) {
        if (!go->activeSelf() && r->enabled()) model.push_back(r);
        go->SetActive(true);
      } else if (what < 97) {
        // Even numbers enable and odd ones disable. The model changes just when the flag really
        // changes on an active object; on a hidden one the flag is set but the list stays as it
        // is.
        if (go->activeSelf() && r->enabled() != (what % 2 == 0)) {
          if (r->enabled())
            drop(r);
          else
            model.push_back(r);
        }
        r->set_enabled(what % 2 == 0);
      } else {
        if (go->activeSelf() && r->enabled()) drop(r);
        // The slot is emptied before the object dies, so later picks of it are skipped and the
        // pointer is not used again.
        std::replace(objects.begin(), objects.end(), go, static_cast<GameObject*>(nullptr));
        engine::Object::DestroyImmediate(go);
      }
      // 7 and 61 have no common factor, so the comparisons fall at varying distances from the last
      // frame.
      if (c.frames && op % 7 == 0) world().Step(0.02f);
      if (op % c.checkEvery == 0) {
        ASSERT_EQ(engine::RenderModule::Get().renderers(), model) << "after op " << op;
      }
    }
    ASSERT_EQ(engine::RenderModule::Get().renderers(), model);
    // Visibility is learnt in a frame, so one more runs after the last change before the answers
    // are compared.
    world().Step(0.02f);
    for (GameObject* go : objects)
      if (go) {
        auto* r = go->GetComponent<MeshRenderer>();
        EXPECT_EQ(r->isVisible(), go->activeSelf() && r->enabled()) << go->name();
      }
  }
}

}  // namespace
}  // namespace render_test
