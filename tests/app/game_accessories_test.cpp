// The Game scene's player carries its accessory points and vehicle action lists, and the scene's
// ground marker answers the AI character controller.
#include <gtest/gtest.h>

#include "app/src/boot.h"
#include "character/ai_controller.h"
#include "character/hide_accessorys.h"
#include "character/i_player_context.h"
#include "character/player.h"
#include "character/player_action_controller.h"
#include "character/rts_projector.h"
#include "character/show_accessorys.h"
#include "core/physics_settings.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "contracts/stuff_helper.h"

namespace {

// Loads the Game scene afresh for each test, so a test may change it, as the one below does by
// showing the marker. The single step lets the scene's components start before they are looked at.
class GameAccessoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    app::InstallLibraries();
    PhysicsSettings::Load();
    engine::SceneManager::LoadScene("Game");
    engine::World::Current().Step(1.0f / 60.0f);
  }
  void TearDown() override { engine::World::Reset(); }
};

}  // namespace

TEST_F(GameAccessoriesTest, ThePlayerHidesItsHeadAccessoriesInVehiclesAndTheMarkerWaitsHidden) {
  auto* player = engine::FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  auto* helper = player->GetComponent<StuffHelper>();
  ASSERT_NE(helper, nullptr);
  ASSERT_NE(helper->GetPlaceholder(SkinSlot::Hat), nullptr);
  // The hat's place must hang under this player, or hiding it would not affect the hero's own
  // head.
  EXPECT_TRUE(helper->GetPlaceholder(SkinSlot::Hat)->IsChildOf(player->transform()));
  auto* actions = player->GetComponent<PlayerActionController>();
  ASSERT_NE(actions, nullptr);
  const auto& map = actions->triggersMap;
  // Both entries are asserted first because at() throws on a missing key.
  ASSERT_TRUE(map.count(PlayerActionTriggerTypes::OnVehicleEnterStart));
  ASSERT_TRUE(map.count(PlayerActionTriggerTypes::OnVehicleExitEnd));
  auto* hide = dynamic_cast<HideAccessorys*>(map.at(PlayerActionTriggerTypes::OnVehicleEnterStart)->GetActions().at(0));
  ASSERT_NE(hide, nullptr);
  // The hide action reaches the accessories through its context, which has to lead to the same
  // helper as the one found on the player.
  EXPECT_EQ(hide->context->GetStuffHelper(), helper);
  EXPECT_NE(dynamic_cast<ShowAccessorys*>(map.at(PlayerActionTriggerTypes::OnVehicleExitEnd)->GetActions().at(0)),
            nullptr);

  RTSProjector* marker = RTSProjector::Instance();
  ASSERT_NE(marker, nullptr);
  // These checks stop the test before the projector and its material are used below.
  ASSERT_NE(marker->projector.get(), nullptr);
  ASSERT_NE(marker->projector->material.get(), nullptr);
  EXPECT_FALSE(marker->projector->enabled());
  // The marker is switched off until a point is marked, and this call alone must show and colour
  // it. The point lies at y 0, so a marker height equal to Distance means it hangs exactly that
  // far above the ground.
  AIController::MarkGround({10, 0, -150}, engine::Color::white());
  EXPECT_TRUE(marker->projector->enabled());
  EXPECT_EQ(marker->projector->material->color(), engine::Color::white());
  EXPECT_NEAR(marker->transform()->position().y, marker->Distance, 1e-4f);
}
