// Rendering components survive a document round trip.
#include "engine/content/engine_types.h"
#include "engine/content/object_document.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

// Sends one object with a camera, a light, a line and a trail through a saved document and checks
// the values on the copy that comes out. The engine types are registered before the base set-up
// runs. RoundTrip then saves, builds and instantiates in that order, and the test compares the
// copy with the values it wrote.
class RenderTypesTest : public RenderTest {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RenderTest::SetUp();
  }
  // Gives null unless the build yields exactly one root, so the caller must check the result.
  // Errors are reported with EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  GameObject* RoundTrip(GameObject* root) {
    std::string error;
    Json doc = SaveObjectDocument(*root, error);
    EXPECT_EQ(error, "");
    ObjectDocumentBuild build("render test");
    EXPECT_TRUE(build.AddRoot(doc)) << build.error();
    EXPECT_TRUE(build.ApplyFields()) << build.error();
    auto roots = build.Release();
    if (roots.size() != 1u) return nullptr;
    GameObject* copy = Instantiate(roots[0]);
    // The copy has to be made before its source goes; roots[0] is dead after this line.
    Object::DestroyImmediate(roots[0]);
    return copy;
  }
};

TEST_F(RenderTypesTest, CamerasLightsAndRenderersRoundTrip) {
  Camera* cam = MakeCamera({0, 5, 0});
  cam->fieldOfView = 45;
  cam->farClipPlane = 450;
  cam->orthographic = true;
  cam->orthographicSize = 120;
  cam->rect = Rect(0, 0, 0.5f, 1);
  cam->depth = -1;
  // A single high bit, 2097152, would be lost if the mask were cut to 16 bits on the way.
  cam->cullingMask = 1 << 21;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
  GameObject* root = cam->gameObject();
  auto* light = root->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 0.5f;
  light->shadows = LightShadows::Soft;
  auto* line = root->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 1, 0}});
  line->useWorldSpace = false;
  line->startWidth = 0.25f;
  line->sortingOrder = 3;
  auto* trail = root->AddComponent<TrailRenderer>();
  trail->time = 0.75f;
  // The enabled state must survive as well, so the trail is saved switched off.
  trail->set_enabled(false);

  GameObject* copy = RoundTrip(root);
  ASSERT_NE(copy, nullptr);
  auto* c = copy->GetComponent<Camera>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->fieldOfView, 45);
  EXPECT_EQ(c->farClipPlane, 450);
  EXPECT_TRUE(c->orthographic);
  EXPECT_EQ(c->orthographicSize, 120);
  EXPECT_EQ(c->rect, Rect(0, 0, 0.5f, 1));
  EXPECT_EQ(c->depth, -1);
  EXPECT_EQ(c->cullingMask, 1 << 21);
  EXPECT_EQ(c->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(c->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
  auto* l = copy->GetComponent<Light>();
  EXPECT_EQ(l->type, LightType::Directional);
  EXPECT_EQ(l->intensity, 0.5f);
  EXPECT_EQ(l->shadows, LightShadows::Soft);
  auto* ln = copy->GetComponent<LineRenderer>();
  EXPECT_EQ(ln->positionCount(), 2);
  EXPECT_EQ(ln->GetPosition(1), Vector3(0, 1, 0));
  EXPECT_FALSE(ln->useWorldSpace);
  EXPECT_EQ(ln->startWidth, 0.25f);
  EXPECT_EQ(ln->sortingOrder, 3);
  auto* tr = copy->GetComponent<TrailRenderer>();
  EXPECT_EQ(tr->time, 0.75f);
  EXPECT_FALSE(tr->enabled());
}

}  // namespace
}  // namespace render_test
