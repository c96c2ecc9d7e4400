// The click-to-move controller walking the hero's body along a baked navigation mesh.
#include "camera/input/input_manager.h"
#include "character/ai_controller.h"
#include "character/install.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "tests/character/human_fixture.h"
#include "tests/support/camera_input.h"

namespace {

using engine::Vector3;
using Game::Character::Input::InputManager;

// Plays the tap-to-walk path from input record to body. BuildScene bakes a mesh from the ground,
// then instantiates the hero prefab and gives it an agent, a body and the controller. Tap marks
// the shared waypoint record valid with a point, and a following step lets the controller turn it
// into targetPos. The tests then compare that target and the hero's horizontal distance to it.
class AIControllerTest : public HumanTest {
 protected:
  void BuildScene() override {
    engine::LayerMask::ResetLayerNames();
    engine::RegisterEngineTypes();
    character::Install();
    ASSERT_TRUE(PhysicsSettings::Load());
    HumanTest::BuildScene();
    auto* level = engine::GameObject::Create("Level");
    auto* ground = Ground();
    // The surface collects only the children of its own object, so the ground must hang under
    // Level before BuildNavMesh runs.
    ground->transform()->SetParent(level->transform(), true);
    auto* nav = level->AddComponent<engine::NavMeshSurface>();
    nav->collectObjects = engine::CollectObjects::Children;
    nav->agentRadius = 0.4f;
    nav->voxelSize = 0.2f;
    nav->tileSize = 64;
    ASSERT_TRUE(nav->BuildNavMesh());
    auto* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Hero");
    ASSERT_NE(templ, nullptr);
    input = test_support::AddCameraInput();
    hero = engine::Instantiate(templ, Vector3::zero(), engine::Quaternion::identity());
    // Inactive while components are added, so updatePosition is already off when the agent comes
    // to life.
    hero->SetActive(false);
    auto* agent = hero->AddComponent<engine::NavMeshAgent>();
    agent->updatePosition = false;
    body = hero->AddComponent<Human>();
    ai = hero->AddComponent<AIController>();
    hero->SetActive(true);
    hero->GetComponent<AnimationController>()->Initialization();
    ASSERT_EQ(InputManager::Instance(), input);
  }
  void Tap(Vector3 at) {
    auto& record = input->GetInput(InputType::WaypointPos);
    record.Valid = true;
    record.Value = at;
  }
  float DistanceTo(Vector3 p) const {
    Vector3 d = hero->transform()->position() - p;
    d.y = 0;
    return d.magnitude();
  }
  engine::GameObject* hero = nullptr;
  Human* body = nullptr;
  AIController* ai = nullptr;
  InputManager* input = nullptr;
};

TEST_F(AIControllerTest, ATappedPointIsWalkedToAndTheBodyStopsThere) {
  Steps(5);
  Vector3 goal(12, 0, 9);
  Tap(goal);
  Steps(1);
  EXPECT_EQ(ai->targetPos, goal);
  EXPECT_FALSE(ai->stickMove);
  EXPECT_EQ(ai->enemyTarget.get(), nullptr);
  // The goal is 15 m from the spawn point (12 and 9 along the axes); 1000 steps allow 20 s.
  int steps = 0;
  while (steps < 1000 && DistanceTo(goal) > 1.0f) Steps(1), ++steps;
  EXPECT_LE(DistanceTo(goal), 1.0f) << "after " << steps * 0.02f << " s";
  Steps(60);
  // Within a metre of the destination there is no move input, so the body stops.
  EXPECT_LT(DistanceTo(goal), 1.6f);
  EXPECT_LT(hero->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.3f);
}

TEST_F(AIControllerTest, ATapWithinAMetreOfTheTargetChangesNothing) {
  Steps(5);
  Tap({10, 0, 0});
  Steps(1);
  // Offsets of 0.6 and 0.6 are about 0.85 m from the held target, so it stays; the later tap is
  // 1.5 m away and replaces it.
  Tap({10.6f, 0, 0.6f});
  Steps(1);
  EXPECT_EQ(ai->targetPos, Vector3(10, 0, 0));
  Tap({11.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(ai->targetPos, Vector3(11.5f, 0, 0));
}

}  // namespace
