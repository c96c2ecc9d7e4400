/*
 * Checks the slots that hold the player's equipped abilities: what is switched on and off as they
 * change, what gets saved, and how saved IDs become abilities again through the item database. The
 * slots and their load and save hooks are static, so they are cleared around each test and the
 * hooks are put back afterwards. Most tests point the hooks at plain vectors in the fixture; the
 * last one leaves them alone and goes through the stored profile and a simulated restart.
 */
#include "character/player_ability_manager.h"

#include <fstream>

#include "engine/content/resources.h"
#include "progress_fixture.h"
#include "contracts/game_item_ability.h"
#include "ui/items_manager.h"
#include "contracts/player_store_profile.h"
#include "ui/stuff_manager.h"

namespace {
// An ability that writes what is done to it.
class RecordingAbility : public GameItemAbility {
 public:
  // All recorders write to one shared list, so it shows the order across abilities as well:
  // "-501", "+502" means the old one went off before the new one came on.
  RecordingAbility(int id, bool active, std::vector<std::string>* out) : out_(out) {
    ID = id;
    IsActive = active;
  }
  void Enable() override { out_->push_back("+" + std::to_string(ID)); }
  void Disable() override { out_->push_back("-" + std::to_string(ID)); }

 private:
  std::vector<std::string>* out_;
};

class AbilityTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    PlayerAbilityManager::Clear();
    // A copy of the real hooks, needed to put them back. The replacements capture this fixture and
    // must not remain in static state once it is gone.
    saved_ = PlayerAbilityManager::Loadout();
    // True selects the active list and false the passive one, for reading and for writing alike.
    PlayerAbilityManager::Loadout().read = [this](bool active) { return active ? active_ : passive_; };
    PlayerAbilityManager::Loadout().write = [this](bool active, const std::vector<int>& ids) {
      (active ? active_ : passive_) = ids;
    };
    PlayerAbilityManager::Loadout().save = [this] { ++saves_; };
  }
  void TearDown() override {
    // Cleared while the fixture still exists, because the slots may hold pointers to its
    // recorders.
    PlayerAbilityManager::Clear();
    PlayerAbilityManager::Loadout() = saved_;
    ProgressTest::TearDown();
  }
  std::vector<std::string> done_;
  std::vector<int> active_, passive_;
  int saves_ = 0;
  RecordingAbility kick{501, true, &done_}, rope{502, true, &done_}, skin{551, false, &done_}, regen{552, false, &done_};

 private:
  PlayerAbilityManager::LoadoutAccess saved_;
};
}  // namespace

TEST_F(AbilityTest, EquippingReplacingAndRemovingSwitchTheAbilitiesAndSaveOnce) {
  PlayerAbilityManager::AddAbility(&kick, 0);
  EXPECT_EQ(done_, (std::vector<std::string>{"+501"}));
  EXPECT_EQ(saves_, 1);
  done_.clear();
  PlayerAbilityManager::AddAbility(&rope, 0);  // the occupied slot's ability goes first
  EXPECT_EQ(done_, (std::vector<std::string>{"-501", "+502"}));
  EXPECT_EQ(saves_, 2);
  PlayerAbilityManager::AddAbility(&skin, 4);
  // Saved lists go by position, with 0 for an empty slot: three active slots and five passive
  // ones. The ability's own IsActive picks the list, so slot 4 is valid for the passive skin.
  EXPECT_EQ(active_, (std::vector<int>{502, 0, 0}));
  EXPECT_EQ(passive_, (std::vector<int>{0, 0, 0, 0, 551}));
  EXPECT_TRUE(PlayerAbilityManager::IsAbilityAdded(&skin));
  EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(&skin), 4);
  EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(&kick));
  EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(&kick), -1);

  done_.clear();
  // Remembers the count so that the two removals can be told apart: the one that changes nothing
  // must not save, the other saves once.
  int saves = saves_;
  PlayerAbilityManager::RemoveAbility(&kick);  // not equipped: nothing at all
  EXPECT_TRUE(done_.empty());
  EXPECT_EQ(saves_, saves);
  PlayerAbilityManager::RemoveAbility(&rope);
  EXPECT_EQ(done_, (std::vector<std::string>{"-502"}));
  EXPECT_EQ(saves_, saves + 1);
  EXPECT_EQ(active_, (std::vector<int>{0, 0, 0}));
  // A slot that does not exist is refused.
  PlayerAbilityManager::AddAbility(&kick, 3);
  // Active slots are 0 to 2, so 3 is one past the end. The ability stays off and an error is
  // logged.
  EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(&kick));
  EXPECT_FALSE(errors_.empty());
}

TEST_F(AbilityTest, TheSavedSetLoadsFromTheItemDatabaseAndIsEnabledInSlotOrder) {
  auto* items = Make<ItemsManager>("ItemsManager");
  ASSERT_EQ(items->Items().size(), 10u);
  // The 0 stands for an empty slot. It loads as null and logs nothing, which is why exactly one
  // error, for 801, is expected below.
  active_ = {0, 503, 501};
  passive_ = {552, 0, 0, 0, 801};  // 801 is a health kit: no ability
  PlayerAbilityManager::LoadAbilities();
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[0], nullptr);
  ASSERT_NE(PlayerAbilityManager::ActiveAbilities[1], nullptr);
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[1]->ID, 503);
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[2]->ID, 501);
  EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[0]->ID, 552);
  EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[4], nullptr);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("801"), std::string::npos);
  EXPECT_EQ(items->GetItem(701)->ShopVariables.Name, "Hero suit");
  // An unknown ID gives null, not an error or an exception.
  EXPECT_EQ(items->GetItem(9999), nullptr);
  PlayerAbilityManager::EnableEbilities();  // the base abilities do nothing

  // Skins: a skin of the ability being taken off can go unless another equipped one needs it.
  PlayerAbilityManager::Clear();
  auto* flight = dynamic_cast<GameItemAbility*>(items->GetItem(503));
  auto* kick = dynamic_cast<GameItemAbility*>(items->GetItem(501));
  auto* ironSkin = dynamic_cast<GameItemAbility*>(items->GetItem(551));
  PlayerAbilityManager::AddAbility(kick, 0);
  PlayerAbilityManager::AddAbility(flight, 1);
  // The ability passed in is left out of the search for others that need the skin. Flight does not
  // use 701, so taking off the kick frees it. Skin 702 can go with flight itself, but not with the
  // kick, as flight would still be wearing it.
  EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(items->GetItem(701), kick));
  EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(items->GetItem(702), flight));
  EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(items->GetItem(702), kick));
  // This one is passive, so slot 0 here is another slot than the kick's and the kick stays
  // equipped. It needs skin 701 too, which turns the earlier yes into a no.
  PlayerAbilityManager::AddAbility(ironSkin, 0);
  EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(items->GetItem(701), kick));
}

TEST_F(AbilityTest, ABrokenItemDatabaseIsRefusedWhole) {
  // The data root is global, so it is remembered here and put back at the end of each round.
  std::string root = engine::Resources::dataRoot();
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      {"an ID twice",
       R"({"$type":"ItemsDataBase","Items":[{"$type":"GameItem","ID":5},{"$type":"GameItem","ID":5}]})",
       "Items[1]: ID 5 is used twice"},
      {"ID 0", R"({"$type":"ItemsDataBase","Items":[{"$type":"GameItem","ID":0}]})", "Items[0]: ID 0"},
      {"a broken document", R"({"$type":"ItemsDataBase","Items":[{"$type":"GameItem","ID":"x"}]})", "Bad"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(dir_ / "data" / "Items");
    // Each round writes its own document, Bad0, Bad1 and so on, so a round cannot be answered with
    // an earlier one's content.
    std::string name = "Bad" + std::to_string(n++);
    std::ofstream(dir_ / "data" / "Items" / (name + ".asset.json")) << c.text;
    engine::Resources::SetDataRoot((dir_ / "data").string());
    errors_.clear();
    auto* go = engine::GameObject::Create("Items");
    // The path must be in place before the manager wakes and loads.
    go->SetActive(false);
    auto* items = go->AddComponent<ItemsManager>();
    items->DatabasePath = "Items/" + name;
    go->SetActive(true);
    // One bad entry empties the whole database: in the first case even the valid item before the
    // duplicate is dropped.
    EXPECT_TRUE(items->Items().empty());
    ASSERT_FALSE(errors_.empty());
    bool named = false;
    // Several errors may be logged, so one that contains the expected text is enough. The texts
    // name the place in the list, as in Items[1].
    for (const auto& e : errors_) named = named || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(named) << errors_[0];
    engine::Resources::SetDataRoot(root);
  }
}

TEST_F(ProgressTest, EquippedAbilitiesAreKeptInTheStoredLoadoutAndComeBackInTheNextRun) {
  PlayerAbilityManager::Clear();
  // The loadout is loaded before anything is equipped, so the changes below are written onto what
  // the profile holds.
  PlayerStoreProfile::LoadLoadout();
  auto* items = Make<ItemsManager>("ItemsManager");
  PlayerAbilityManager::AddAbility(dynamic_cast<GameItemAbility*>(items->GetItem(503)), 2);
  PlayerAbilityManager::AddAbility(dynamic_cast<GameItemAbility*>(items->GetItem(551)), 0);
  auto stored = BaseProfile::GetValue<Loadout>("Loadout");
  EXPECT_EQ(stored.ActiveSuperpowers, (std::vector<int32_t>{0, 0, 503}));
  EXPECT_EQ(stored.PasiveSuperpowers, (std::vector<int32_t>{551, 0, 0, 0, 0}));

  // The next run: the equipment manager's start-up puts them back.
  PlayerAbilityManager::Clear();
  // Slots, loadout in memory, open preferences and world are all dropped. What comes back
  // afterwards can only have been read from storage.
  PlayerStoreProfile::CurrentLoadout() = Loadout();
  engine::Prefs::Close();
  engine::World::Reset();
  // Made before the equipment manager, which needs the database to turn the stored IDs into
  // abilities.
  Make<ItemsManager>("ItemsManager");
  Make<StuffManager>("StuffManager");
  Steps(1);
  ASSERT_NE(PlayerAbilityManager::ActiveAbilities[2], nullptr);
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[2]->ID, 503);
  ASSERT_NE(PlayerAbilityManager::PasiveAbilities[0], nullptr);
  EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[0]->ID, 551);
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[0], nullptr);
  // The slots point at items of this world and are static, so they are emptied before another test
  // can meet them.
  PlayerAbilityManager::Clear();
}
