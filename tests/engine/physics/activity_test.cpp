// Objects hidden and shown again: their colliders leave every query and contact while hidden and
// come back where their objects are then.
#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

enum class WhileHidden { Nothing, Moved, Destroyed };

struct Case {
  const char* name;
  bool trigger;
  WhileHidden action;
};

bool Has(const std::vector<std::string>& log, const std::string& prefix) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

}  // namespace

// A block with a ball touching it (resting on it, or inside it when the block is a trigger), hidden
// while they touch, then shown again.
TEST_F(PhysicsTest, HiddenObjectsLeaveQueriesAndContactsAndComeBackWhereTheyAre) {
  const Case cases[] = {
      {"solid", false, WhileHidden::Nothing},
      {"trigger", true, WhileHidden::Nothing},
      {"solid moved while hidden", false, WhileHidden::Moved},
      {"trigger moved while hidden", true, WhileHidden::Moved},
      {"solid destroyed while hidden", false, WhileHidden::Destroyed},
      {"trigger destroyed while hidden", true, WhileHidden::Destroyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    Physics::ResetSettings();
    std::vector<std::string> log;
    GameObject* block = Box("Block", {0, 0, 0}, {4, 1, 4});
    block->GetComponent<BoxCollider>()->set_isTrigger(c.trigger);
    block->AddComponent<ContactLog>()->out = &log;
    GameObject* ball = Sphere("Ball", {0, c.trigger ? 0.7f : 1.0f, 0}, 0.5f, 1);
    ball->GetComponent<Rigidbody>()->set_useGravity(!c.trigger);
    ball->AddComponent<ContactLog>()->out = &log;
    const char* stay = c.trigger ? "Block.TriggerStay:Ball" : "Block.CollisionStay:Ball";
    const char* enter = c.trigger ? "Block.TriggerEnter:Ball" : "Block.CollisionEnter:Ball";
    Steps(5);
    ASSERT_TRUE(Has(log, stay));
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right(), 100));
    ASSERT_TRUE(Physics::CheckSphere({1, 0, 1}, 0.2f));
    ASSERT_EQ(Physics::OverlapBox({0, 0, 1.5f}, {1, 0.4f, 0.3f}).size(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 1.5f}, 0.3f, Vector3::right(), hit, 100));

    // Hidden while touching: nothing finds it at once, and no callback of any kind follows.
    block->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, Vector3::right(), 100));
    EXPECT_FALSE(Physics::CheckSphere({1, 0, 1}, 0.2f));
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 1.5f}, {1, 0.4f, 0.3f}).empty());
    EXPECT_FALSE(Physics::SphereCast({-10, 0, 1.5f}, 0.3f, Vector3::right(), hit, 100));
    log.clear();
    Steps(2);
    EXPECT_FALSE(Has(log, "Block.")) << (log.empty() ? "" : log.front());
    EXPECT_FALSE(Has(log, "Ball.")) << (log.empty() ? "" : log.front());

    if (c.action == WhileHidden::Destroyed) {
      Object::DestroyImmediate(block);
      Steps(3);
      EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, Vector3::right(), 100));
      EXPECT_FALSE(Physics::CheckSphere({1, 0, 1}, 0.2f));
      EXPECT_FALSE(Has(log, "Ball."));
      continue;
    }
    if (c.action == WhileHidden::Moved) block->transform()->set_position({20, 0, 0});
    if (!c.trigger) ball->transform()->set_position({0, 1.0f, 0});  // it fell a little meanwhile
    block->SetActive(true);
    const float face = c.action == WhileHidden::Moved ? 18.0f : -2.0f;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, Vector3::right(), hit, 100));
    EXPECT_NEAR(hit.point.x, face, 1e-3f);
    EXPECT_EQ(hit.collider, block->GetComponent<Collider>());
    EXPECT_EQ(Physics::CheckSphere({1, 0, 1}, 0.2f), c.action == WhileHidden::Nothing);
    EXPECT_EQ(Physics::CheckSphere({21, 0, 1}, 0.2f), c.action == WhileHidden::Moved);
    log.clear();
    Steps(2);
    if (c.action == WhileHidden::Nothing) {
      // Touching again: a fresh enter, then stays.
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(std::count(log.begin(), log.end(), enter), 1);
      EXPECT_TRUE(Has(log, stay));
    } else {
      EXPECT_FALSE(Has(log, "Block.")) << log.front();
    }
  }
}
