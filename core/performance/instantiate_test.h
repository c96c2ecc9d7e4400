#pragma once
// Object creation under load: InstantiateObjectsCount copies of random templates at random places
// spread over DetectingTime, at most MaxObjectOnScene kept; each failed creation costs 10 points
// of the Result set in the scene.
#include <vector>

#include "core/performance/performance_test.h"

class InstantiateTest : public PerformanceTest {
 public:
  std::vector<engine::Handle<engine::GameObject>> InstantiateObjects;
  std::vector<engine::Handle<engine::Transform>> InstantiatePoints;
  float MaxObjectOnScene = 10.0f;
  float InstantiateObjectsCount = 10.0f;

  void Init() override;
  void EndTesting() override;
  void FixedUpdate() override;

  int created() const { return created_; }
  size_t alive() const { return objects_.size(); }

  static void Bind();

 private:
  void CreateOne();
  bool running_ = false;
  float interval_ = 0.0f;
  float batch_ = 1.0f;
  float timer_ = 0.0f;
  int created_ = 0;
  std::vector<engine::Handle<engine::GameObject>> objects_;
};
