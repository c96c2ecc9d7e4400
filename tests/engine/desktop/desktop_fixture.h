#pragma once
// A window under the tests' own Xvfb over a fresh world, with helpers that build a known scene
// and read back the drawn frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/desktop/front_end.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/engine/desktop/xvfb.h"

struct Rgb {
  int r, g, b;
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class DesktopTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    REQUIRE_XVFB();
    engine::World::Reset();
    engine::desktop::DesktopOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.audio = false;
    std::string why;
    ASSERT_TRUE(front.Open(o, &why)) << why;
  }
  void TearDown() override {
    front.Close();
    engine::World::Reset();
  }

  // A camera at z = -5 looking along +z with a solid background.
  engine::Camera* MakeCamera(engine::Color background = {0, 0, 1, 1}) {
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->set_position({0, 0, -5});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }
  // A light shining along +z, straight at the faces the camera sees.
  engine::Light* MakeLight() {
    auto* go = engine::GameObject::Create("Sun");
    auto* l = go->AddComponent<engine::Light>();
    l->type = engine::LightType::Directional;
    return l;
  }
  engine::GameObject* MakeCube(engine::Color color, engine::Vector3 at = {0, 0, 0}) {
    auto* go = engine::GameObject::Create("Cube");
    go->transform()->set_position(at);
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(engine::Mesh::Primitive(engine::PrimitiveType::Cube));
    auto* mat = engine::RenderModule::Get().Create<engine::Material>(engine::Shader::Find("Standard"));
    mat->set_color(color);
    go->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(mat);
    return go;
  }
  engine::GameObject* MakeCanvas() {
    auto* go = engine::CreateUIObject("Canvas");
    go->AddComponent<engine::Canvas>();
    return go;
  }
  // A UI object of the canvas placed by its lower-left corner in screen pixels.
  engine::GameObject* MakeUI(engine::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    auto* go = engine::CreateUIObject(name, parent->transform());
    auto* rt = engine::RectTransform::Ensure(go);
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({w, h});
    rt->set_anchoredPosition({x, y});
    return go;
  }

  // Steps one frame (which draws it) and reads it back.
  void Frame() {
    engine::World::Current().Step(1.0f / 60.0f);
    ASSERT_TRUE(front.ReadFrame(pixels, width, height));
  }
  // A pixel of the last frame, x from the left, y from the top.
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  static bool NearBy(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  static bool Near(Rgb a, Rgb b) { return NearBy(a, b, 12); }

  engine::desktop::DesktopFrontEnd front;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};
