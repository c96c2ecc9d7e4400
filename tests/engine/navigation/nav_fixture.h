#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace nav_test {

using engine::NavMesh;
using engine::NavMeshBuildSource;
using engine::Vector3;

// A flat slab whose top face lies at height top.
inline NavMeshBuildSource Slab(float x0, float z0, float x1, float z1, int area = 0, float top = 0.0f) {
  NavMeshBuildSource s;
  s.size = Vector3(x1 - x0, 1.0f, z1 - z0);
  s.transform = engine::Matrix4x4::Translate(Vector3((x0 + x1) * 0.5f, top - 0.5f, (z0 + z1) * 0.5f));
  s.area = area;
  return s;
}

// A box standing on the ground (a building or a wall).
inline NavMeshBuildSource Block(float x0, float z0, float x1, float z1, float height = 3.0f, int area = 0) {
  NavMeshBuildSource s;
  s.size = Vector3(x1 - x0, height, z1 - z0);
  s.transform = engine::Matrix4x4::Translate(Vector3((x0 + x1) * 0.5f, height * 0.5f, (z0 + z1) * 0.5f));
  s.area = area;
  return s;
}

inline engine::NavMeshBuildSettings Coarse() {
  engine::NavMeshBuildSettings s;
  s.voxelSize = 0.25f;
  s.tileSize = 64;
  return s;
}

// Length of a polyline.
inline float Length(const std::vector<Vector3>& pts) {
  float d = 0.0f;
  for (size_t i = 1; i < pts.size(); ++i) d += Vector3::Distance(pts[i - 1], pts[i]);
  return d;
}

// Collects the error lines logged while it lives.
class Errors {
 public:
  bool Has(const std::string& part) const { return log_.Count(engine::LogLevel::Error, part) > 0; }
  size_t count() const { return static_cast<size_t>(log_.Count(engine::LogLevel::Error, "")); }

 private:
  test_support::LogCapture log_;
};

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
  engine::World& world() { return engine::World::Current(); }

  engine::NavMeshAgent* Agent(Vector3 at, const char* name = "Agent") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->set_position(at);
    return go->AddComponent<engine::NavMeshAgent>();
  }
  // Steps frames until pred holds (at most n frames); returns the frames used or -1.
  template <typename P>
  int RunUntil(P pred, int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) {
      if (pred()) return i;
      world().Step(dt);
    }
    return pred() ? n : -1;
  }
};

}  // namespace nav_test
