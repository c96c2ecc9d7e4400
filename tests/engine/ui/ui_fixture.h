/*
 * Gives UI tests a fresh world with one canvas and one event system, plus helpers that place
 * elements, step frames and compare rectangles. SetUp discards what an earlier test left in the
 * world before building its own objects. TearDown empties the world again and sets the resolution
 * to 1920 x 1080, because the screen is shared by the whole process.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

// A 1000 x 800 screen with an overlay canvas at scale 1, a raycaster and an event system.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Screen::SetResolution(1000, 800);
    engine::Screen::set_dpi(96);
    canvasGo = engine::CreateUIObject("Canvas");
    canvas = canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Canvas::ForceUpdateCanvases();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Screen::SetResolution(1920, 1080);
  }
  engine::RectTransform* Rt(engine::GameObject* go) { return engine::RectTransform::Ensure(go); }
  // An element with an image, placed by its lower-left corner and size in canvas units.
  engine::GameObject* Box(const std::string& name, engine::Rect r, engine::Transform* parent = nullptr) {
    auto* go = engine::CreateUIObject(name, parent ? parent : canvasGo->transform());
    auto* rt = Rt(go);
    // With both anchors and the pivot at the parent's lower-left corner, sizeDelta is the plain
    // size and anchoredPosition the offset of the lower-left corner: {100, 100, 400, 300} spans
    // 100 to 500 across and 100 to 400 up.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta(r.size());
    rt->set_anchoredPosition(r.position());
    go->AddComponent<engine::Image>();
    return go;
  }
  void Frame(float dt = 0.02f) { engine::World::Current().Step(dt); }
  // Each number may differ by 0.001, as positions are worked out in floats.
  void ExpectRect(engine::Rect actual, engine::Rect expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
  }

  engine::GameObject* canvasGo = nullptr;
  engine::Canvas* canvas = nullptr;
};
