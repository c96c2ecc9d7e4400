/*
 * Adds resource loading from the data/test folder to the scene fixture, along with a lookup of
 * objects by a path separated with slashes.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "tests/engine/content/test_types.h"
#include "tests/support/log_capture.h"
#include "tests/engine/scene/scene_fixture.h"
#include "game_paths.h"

// A fresh world whose content folder is data/test, with the test types registered.
class ContentTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    content_test::RegisterTestTypes();
    // The journal is shared between tests, so entries from an earlier one are dropped.
    content_test::Journal().clear();
    engine::Resources::SetDataRoot(GAME_DATA_DIR "/test");
  }
  void TearDown() override {
    SceneTest::TearDown();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
  }
  engine::GameObject* Find(const std::string& path) {
    std::vector<engine::GameObject*> roots;
    world().CollectRoots(roots);
    std::string first = path.substr(0, path.find('/'));
    // For "Enemies/Boss" the root must be named Enemies, and Boss is then looked up below it. If
    // that fails the loop goes on, as another root may have the same name.
    for (auto* r : roots) {
      if (r->name() != first) continue;
      if (path.find('/') == std::string::npos) return r;
      if (auto* t = r->transform()->Find(path.substr(path.find('/') + 1))) return t->gameObject();
    }
    return nullptr;
  }
};
