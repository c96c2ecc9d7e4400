// The loadout record, its place in the profile and the skin-slot lookup.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/profile/base_profile.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "combat/install.h"
#include "ui/install.h"
#include "ui/items_manager.h"
#include "contracts/i_player_ability_manager.h"
#include "contracts/player_store_profile.h"
#include "ui/stuff_manager.h"
#include "tests/support/test_profile.h"

namespace {
// Runs each test on a preference store of its own, in an empty world with the combat and UI parts
// installed.
class LoadoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile is opened first, so whatever the later steps read or write lands in the test's
    // folder.
    dir_ = test_support::OpenTestProfile("loadout_test");
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
    combat::Install();  // the item database holds weapon items
    ui::Install();
  }
  void TearDown() override {
    // The world is emptied while the profile is still open; after that the store is closed and its
    // folder deleted.
    engine::World::Reset();
    test_support::CloseTestProfile(dir_);
    engine::Log::SetConsoleOutput(true);
  }
  // A new run: the preference store is read again from its file.
  static void Restart() {
    // Closing the store makes the next read go to the file. The current loadout is static and is
    // not touched here, so a test has to blank it itself.
    engine::Prefs::Close();
    engine::World::Reset();
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(LoadoutTest, ANewLoadoutHasEverySkinKeyAndEmptySuperpowerSlots) {
  Loadout l;
  EXPECT_TRUE(l.Weapons.empty());
  EXPECT_EQ(l.Skin.size(), 23u);
  for (const auto& [key, id] : l.Skin) EXPECT_EQ(id, 0) << key;
  EXPECT_EQ(l.ActiveSuperpowers, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(l.PasiveSuperpowers, (std::vector<int32_t>{0, 0, 0, 0, 0}));
  // Slot and key names need not match: Thighs is kept under "UpperLegsID", so keys have to go
  // through these lookups.
  EXPECT_EQ(Loadout::KeyFromSkinSlot(SkinSlot::Thighs), "UpperLegsID");
  EXPECT_EQ(Loadout::SkinSlotFromKey("RightToeID"), SkinSlot::RightToe);
  EXPECT_EQ(Loadout::SkinSlotFromKey("TailID"), std::nullopt);

  // The whole rest of the key must be a number: "WeaponSlot12" gives 12, while a missing number, a
  // trailing letter or another kind of key gives no slot.
  struct Case {
    const char* key;
    std::optional<int> slot;
  } cases[] = {{"WeaponSlot0", 0}, {"WeaponSlot12", 12}, {"WeaponSlot", std::nullopt},
               {"WeaponSlot1x", std::nullopt}, {"HatID", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Loadout::WeaponSlotFromKey(c.key), c.slot) << c.key;
  EXPECT_EQ(Loadout::KeyFromWeaponSlot(12), "WeaponSlot12");

  // Two slots share item 7, as one item can fill several. The list of equipped ids names it once
  // and leaves out the zeros of empty slots, giving 3 and 7.
  l.Skin["HatID"] = 7;
  l.Skin["BodyID"] = 7;
  l.Skin["HeadID"] = 3;
  l.Weapons["WeaponSlot1"] = 20;
  EXPECT_EQ(l.GetEquipedSkinIDs(), (std::vector<int32_t>{3, 7}));
  std::vector<int32_t> all = l.AllValues();
  // 23 skin values plus one weapon make 24, with the weapon last; the superpower slots are not
  // included.
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(all.back(), 20);
}

TEST_F(LoadoutTest, TheCurrentLoadoutIsStoredWholeAndReadBackInTheNextRun) {
  // The capture has to exist before the load, as it collects only lines written during its
  // lifetime.
  test_support::LogCapture log;
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Cant find saved loadout. Creating new one."), 1);
  EXPECT_FALSE(BaseProfile::HasKey("Loadout"));  // not stored until saved
  // This is a reference to the shared loadout, so the edits below are what SaveLoadout stores.
  Loadout& l = PlayerStoreProfile::CurrentLoadout();
  l.Weapons[Loadout::KeyFromWeaponSlot(2)] = 8;
  l.Skin["MaskID"] = 44;
  // The ids sit between zeros on purpose: a slot's position has meaning, and empty slots must come
  // back in place.
  l.ActiveSuperpowers = {0, 503, 0};
  l.PasiveSuperpowers = {551, 0, 0, 0, 552};
  PlayerStoreProfile::SaveLoadout();
  // Looks at the raw text, because the loader relies on the type tag to recognise a loadout.
  std::string stored = engine::Prefs::GetString(BaseProfile::Key("Loadout"), "");
  EXPECT_NE(stored.find("\"$type\":\"Game.Shop.Loadout\""), std::string::npos) << stored;

  Restart();
  // Blanks the static copy, so the values checked below can only have come from the store.
  PlayerStoreProfile::CurrentLoadout() = Loadout();
  PlayerStoreProfile::LoadLoadout();
  const Loadout& back = PlayerStoreProfile::CurrentLoadout();
  EXPECT_EQ(back.Weapons.at("WeaponSlot2"), 8);
  EXPECT_EQ(back.SkinID(SkinSlot::Mask), 44);
  EXPECT_EQ(back.ActiveSuperpowers, (std::vector<int32_t>{0, 503, 0}));
  EXPECT_EQ(back.PasiveSuperpowers, (std::vector<int32_t>{551, 0, 0, 0, 552}));

  PlayerStoreProfile::ClearLoadout();
  EXPECT_FALSE(BaseProfile::HasKey("Loadout"));
}

TEST_F(LoadoutTest, AnUnreadableStoredLoadoutIsLoggedAndReplacedByANewOne) {
  // Four ways a stored text can fail: wrong type tag, a member left out, a list where a map
  // belongs, and JSON that stops midway.
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"another type", R"({"$content":5,"$type":"System.Int32"})"},
      {"a missing member", R"({"Weapons":{},"Skin":{},"ActiveSuperpowers":[0,0,0],"$type":"Game.Shop.Loadout"})"},
      {"a member of the wrong kind",
       R"({"Weapons":[],"Skin":{},"ActiveSuperpowers":[],"PasiveSuperpowers":[],"$type":"Game.Shop.Loadout"})"},
      {"broken text", "{\"Weapons\":"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::SetString(BaseProfile::Key("Loadout"), c.text);
    // Nines mark the old loadout; zeros afterwards show that it was replaced and not left
    // standing.
    PlayerStoreProfile::CurrentLoadout().ActiveSuperpowers = {9, 9, 9};
    // A new capture for each case keeps a warning from an earlier case from counting for this one.
    test_support::LogCapture log;
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().ActiveSuperpowers, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
  }
  // A short superpower array is padded with empty slots.
  engine::Prefs::SetString(BaseProfile::Key("Loadout"),
                           R"({"Weapons":{},"Skin":{"HatID":4},"ActiveSuperpowers":[7],"PasiveSuperpowers":[],)"
                           R"("$type":"Game.Shop.Loadout"})");
  // Unlike a missing member, a short one is accepted: [7] becomes 7, 0, 0, the empty passive list
  // grows to five slots, and the single skin key is filled up to all 23.
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().ActiveSuperpowers, (std::vector<int32_t>{7, 0, 0}));
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().PasiveSuperpowers.size(), 5u);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Skin.size(), 23u);
}

TEST_F(LoadoutTest, TheItemInASkinSlotComesFromTheItemDatabase) {
  Loadout fresh;
  fresh.Skin["HatID"] = 701;
  fresh.Skin["GlassID"] = 9999;  // unknown to the database
  PlayerStoreProfile::CurrentLoadout() = fresh;
  PlayerStoreProfile::SaveLoadout();
  // The blank loadout makes sure that the ids used below were read by Init from the store.
  PlayerStoreProfile::CurrentLoadout() = Loadout();
  // The item database is in place before Init and the lookups, which turn ids into items through
  // it.
  engine::GameObject::Create("ItemsManager")->AddComponent<ItemsManager>();
  auto* stuff = engine::GameObject::Create("StuffManager")->AddComponent<StuffManager>();
  // Counts the calls, to show that Init restores the abilities exactly once.
  struct CountingAbilities final : contracts::IPlayerAbilityManager {
    int restored = 0;
    void RestoreAbilities() override { ++restored; }
  } abilities;
  core::Seam<contracts::IPlayerAbilityManager>::Connect(&abilities);
  stuff->Init();  // reads the stored loadout
  // Disconnected straight after Init, so the seam does not keep a pointer to this local once the
  // test ends.
  core::Seam<contracts::IPlayerAbilityManager>::Disconnect(&abilities);
  EXPECT_EQ(abilities.restored, 1);
  ASSERT_NE(StuffManager::ItemInSkinSlot(SkinSlot::Hat), nullptr);
  EXPECT_EQ(StuffManager::ItemInSkinSlot(SkinSlot::Hat)->ShopVariables.Name, "Hero suit");
  EXPECT_EQ(StuffManager::ItemInSkinSlot(SkinSlot::Glass), nullptr);
  EXPECT_EQ(StuffManager::ItemInSkinSlot(SkinSlot::Mask), nullptr);
  EXPECT_TRUE(StuffManager::SkinSlotIsEmpty(SkinSlot::Mask));
  // Emptiness goes by the stored id, not by the item found: 9999 has no item, so the lookup gives
  // null, yet the slot counts as taken. The mask slot holds 0 and is empty in both senses.
  EXPECT_FALSE(StuffManager::SkinSlotIsEmpty(SkinSlot::Glass));
}
