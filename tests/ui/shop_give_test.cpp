/*
 * Gives items through the shop and checks the saved counts, how stacks add up, and what happens
 * once an item's maximum is reached. The counts go through the preference store, so the test moves
 * that store to its own folder first and puts the path back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "contracts/game_item.h"
#include "ui/shop_manager.h"

TEST(ShopGive, APurchaseAddsItsStackAndAnOwnedSingleItemIsNotBoughtTwice) {
  // The counts are saved: a profile of its own.
  auto dir = std::filesystem::temp_directory_path() / ("shop-give-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Closed before the path changes, so a store left open by an earlier test is not carried into
  // this one.
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath(dir);
  engine::World::Reset();
  auto* shop = engine::GameObject::Create("Shop")->AddComponent<ShopManager>();
  std::vector<int> equipped;
  shop->EquipHook = [&](GameItem* item, bool) { equipped.push_back(item->ID); };
  GameItem ammo;
  ammo.ID = 30;
  ammo.ShopVariables.PerStackAmount = 25;
  ammo.ShopVariables.MaxAmount = 500;
  GameItem suit;
  suit.ID = 40;
  suit.ShopVariables.gemPrice = true;
  suit.ShopVariables.MaxAmount = 1;
  suit.ShopVariables.InstantEquip = true;
  shop->Give(&ammo, true);
  shop->Give(&ammo, true);
  // Two stacks of 25 make 50, well under the maximum of 500. The flag picks the count by price
  // kind: ammo has no gem price, so its count under true stays 0.
  EXPECT_EQ(shop->GetBIValue(30, false), 50);
  EXPECT_EQ(shop->GetBIValue(30, true), 0);
  shop->Give(&suit, true);
  shop->Give(&suit, true);  // owned already: nothing, not even equipping
  EXPECT_EQ(shop->GetBIValue(40, true), 1);
  EXPECT_EQ(equipped, std::vector<int>{40});
  engine::World::Reset();
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath({});
  // The folder goes last, after the store that writes into it has been closed.
  std::filesystem::remove_all(dir);
}
