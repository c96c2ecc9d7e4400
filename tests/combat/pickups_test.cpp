// Pickups of every kind, the drop table, collections and body armour, on real physics with a
// profile of each test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "character/player.h"
#include "character/player_info_manager.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "combat/body_armor_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/body_armor_pick_up.h"
#include "combat/bullets_pickup.h"
#include "combat/collection_pick_ups_manager.h"
#include "combat/collection_pickup.h"
#include "combat/energy_pickup.h"
#include "combat/health_pickup.h"
#include "combat/money_pickup.h"
#include "combat/pick_up_manager.h"
#include "combat/quest_pick_up.h"
#include "combat/weapon_pickup.h"
#include "core/profile/base_profile.h"
#include "core/props/object_respawner.h"
#include "core/sector_manager.h"
#include "engine/content/resources.h"
#include "quests/game_event_manager.h"
#include "tests/combat/weapon_fixture.h"
#include "contracts/game_item.h"
#include "contracts/game_item_ammo.h"
#include "ui/in_game_log_manager.h"
#include "ui/install.h"
#include "ui/items_manager.h"
#include "world/point_sound_manager.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The shop items the pickups use, in a database of the test's own.
constexpr const char* kItems = R"({
  "$type": "ItemsDataBase",
  "Items": [
    {"$type": "GameItem", "ID": 801, "ShopVariables": {"Name": "Health kit"}},
    {"$type": "GameItem", "ID": 802, "ShopVariables": {"Name": "Body armour"}},
    {"$type": "GameItemWeapon", "ID": 901, "ShopVariables": {"Name": "Pistol", "MaxAmount": 1}}
  ]
})";

// Scene for these tests, built on the weapon fixture. Pickup templates are handed to
// PickUpManager, Place puts copies of them into the world through that manager, and a test then
// calls OnTriggerEnter or TakePickUp itself. Results are read back from the pool, the log, the
// sound count, the shop stock and the raised events.
class PickupTest : public WeaponTest {
 protected:
  void BuildScene() override {
    WeaponTest::BuildScene();
    ui::Install();
    // BuildScene runs again on a restart, and the loop below appends. Without clearing, health[0]
    // to health[2] would still point at the templates of the previous scene.
    health.clear();
    // The database is read when the manager wakes.
    const std::string root = engine::Resources::dataRoot();
    // WriteItems leaves the data root pointing at the test's own folder, so the old root is read
    // before it and put back once ItemsManager has woken and loaded its items.
    WriteItems();
    items = Make<ItemsManager>("ItemsManager");
    engine::Resources::SetDataRoot(root);
    info = Make<PlayerInfoManager>("PlayerInfoManager");
    quests = Make<GameEventManager>("GameEventManager");
    log = Make<InGameLogManager>("InGameLogManager");
    log->MaxLines = 50;
    sounds = Make<PointSoundManager>("PointSoundManager");
    sounds->sounds = {{TypeOfSound::GetCollectionItem, {Clip()}}};
    player = Make<Player>("Player");
    player->gameObject()->set_tag("Player");
    player->Health.Setup(100, 100);
    // Starts low so that a gain is visible and is not cut off at the maximum: the energy pickup
    // adds 35, which gives 45 of 100.
    player->stats.stamina.Setup(10, 100);
    player->gameObject()->AddComponent<engine::BoxCollider>();
    Make<PlayerInteractionsManager>("PlayerInteractionsManager")->Player = player;
    auto* managerGo = GameObject::Create("PickUpManager");
    // Kept inactive while sounds, item ids and templates are filled in, so the manager finds them
    // all when SetActive(true) below wakes it.
    managerGo->SetActive(false);
    manager = managerGo->AddComponent<PickUpManager>();
    for (auto* clip : {&manager->MoneyPickupSound, &manager->BulletsPickupSound, &manager->HealthPackPickupSound,
                       &manager->QuestItemPickupSound, &manager->WeaponItemPickupSound,
                       &manager->CollectionItemPickupSound})
      *clip = Clip();
    manager->HealthKitItemId = 801;
    manager->BodyArmorItemId = 802;
    money = Template<MoneyPickup>("Money");
    bullets = Template<BulletsPickup>("Bullets");
    bullets->BulletType = AmmoTypes::mm9;
    // Two templates of the same kind, so that a test can tell which of them a drop uses. Their
    // order in Pickups matters: EnergyB, the later one, is expected.
    energyA = Template<EnergyPickup>("EnergyA");
    energyB = Template<EnergyPickup>("EnergyB");
    // The order fixes the indexes used by the tests: health[0] is Small, health[1] Medium and
    // health[2] Large. The size also goes into the template's name, by which the drop test tells
    // the copies apart.
    for (auto t : {PickUpManager::HealthPackType::Small, PickUpManager::HealthPackType::Medium,
                   PickUpManager::HealthPackType::Large}) {
      auto* h = Template<HealthPickup>("Health" + std::string(engine::EnumName(t)));
      h->HealthPackType = t;
      health.push_back(h);
    }
    armor = Template<BodyArmorPickUp>("Armour");
    for (PickUp* p : std::initializer_list<PickUp*>{money, bullets, energyA, energyB, health[0], health[1], health[2], armor})
      manager->Pickups.emplace_back(p);
    managerGo->SetActive(true);
    // Same pattern as above: the display has to be linked before the armour manager wakes. The bar
    // itself starts hidden, the state in which a first armour pickup is put on instead of going to
    // stock.
    auto* armourGo = GameObject::Create("BodyArmorManager");
    armourGo->SetActive(false);
    armour = armourGo->AddComponent<BodyArmorManager>();
    auto* bar = GameObject::Create("ArmourBar");
    bar->SetActive(false);
    armour->BodyArmor.StatDisplay = bar->AddComponent<RecordingDisplay>();
    armourGo->SetActive(true);
  }

  void WriteItems() {
    // Uses the test's own directory, so the item file never touches the real data. The caller must
    // restore the data root afterwards.
    const auto dir = dir_ / "data";
    std::filesystem::create_directories(dir / "Items");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything reads it.
    std::ofstream(dir / "Items" / "ItemDatabase.asset.json") << kItems;
    engine::Resources::SetDataRoot(dir.string());
  }

  // A single sample is enough, because the tests count played sounds and do not listen for their
  // length.
  static std::shared_ptr<engine::AudioClip> Clip() { return engine::AudioClip::Create("clip", 1, 1, 44100, false); }

  // Returns the component on the template itself. Values set on it before Place is called, such as
  // GameItemWeaponId, are what the placed copies work with.
  template <typename T>
  T* Template(const std::string& name) {
    auto* go = GameObject::CreateTemplate(name);
    go->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
    return go->AddComponent<T>();
  }
  // A placed copy of a template, as a drop or a respawn point places it.
  template <typename T>
  T* Place(T* tpl, Vector3 at = {}) {
    // The cast holds because a copy carries the same component type as its template.
    return static_cast<T*>(manager->PlacePickupPrefab(tpl->gameObject(), at));
  }
  // A taken pickup goes back to its pool and is not destroyed, which is why tests may go on using
  // the pointer after the pickup has been taken.
  bool InPool(PickUp* p) const { return !PoolManager::Instance().IsInUse(p->gameObject()); }
  // Keeps the order of the log, so back() is the newest message of that type. Check for an empty
  // result before calling back().
  std::vector<std::string> Messages(MessageType type) const {
    std::vector<std::string> out;
    for (const auto& l : log->Lines())
      if (l.type == type) out.push_back(l.text);
    return out;
  }
  int Stock(int id) { return shop->GetBIValue(id, false); }
  const std::vector<GameEventManager::GameEvent::Raised>& Raised() const {
    // The cast is unchecked and relies on the manager's Event being a GameEvent, the type that
    // keeps the list of raised events.
    return static_cast<GameEventManager::GameEvent*>(quests->Event)->RaisedEvents();
  }

  // These pointers belong to the scene and are set anew by each BuildScene. Copies of them taken
  // before a restart must not be used after it.
  ItemsManager* items = nullptr;
  PlayerInfoManager* info = nullptr;
  GameEventManager* quests = nullptr;
  InGameLogManager* log = nullptr;
  PointSoundManager* sounds = nullptr;
  Player* player = nullptr;
  PickUpManager* manager = nullptr;
  BodyArmorManager* armour = nullptr;
  MoneyPickup* money = nullptr;
  BulletsPickup* bullets = nullptr;
  EnergyPickup* energyA = nullptr;
  EnergyPickup* energyB = nullptr;
  std::vector<HealthPickup*> health;
  // The pickup template; the similarly spelled armour above is the manager that holds the gauge.
  BodyArmorPickUp* armor = nullptr;
};

// All cases share one scene, so each builds on what earlier ones left behind. For each case the
// order is before, place, touch, common checks, then check.
TEST_F(PickupTest, EveryKindTakenByTouchGivesItsEffectPlaysItsSoundAndGoesBack) {
  struct Case {
    const char* name;
    std::function<PickUp*()> place;
    MessageType message;
    std::string text;  // empty: checked by the case itself
    bool sound;
    std::function<void()> before;
    std::function<void()> check;
  };
  // Captured by reference: a case's before stores the starting amount here and its check compares
  // against it, since the table is built before these amounts are known.
  int moneyBefore = 0, ammoBefore = 0;
  auto* quest = Template<QuestPickUp>("Phone");
  quest->type = QwestPickupType::Phone;
  auto* weapon = Template<WeaponPickup>("PistolPickup");
  weapon->GameItemWeaponId = 901;
  const Case cases[] = {
      {"money", [&] { return Place(money); }, MessageType::Money, "", true,
       [&] { moneyBefore = PlayerInfoManager::Money(); },
       [&] {
         // The amount is not fixed, so the test accepts 80 to 120 and then requires the log to
         // show the exact gain: a gain of 97 must read "97".
         const int got = PlayerInfoManager::Money() - moneyBefore;
         EXPECT_GE(got, 80);
         EXPECT_LE(got, 120);
         EXPECT_EQ(Messages(MessageType::Money).back(), std::to_string(got));
       }},
      {"bullets", [&] { return Place(bullets); }, MessageType::Bullets, "mm9", true,
       [&] {
         // Static, so the address given to CreateContainer stays valid after this lambda returns,
         // while the pickup is being placed and taken.
         static GameItemAmmo mm9;
         mm9.ID = 851;
         mm9.AmmoType = AmmoTypes::mm9;
         mm9.ShopVariables.PerStackAmount = 12;
         ammoBefore = ammo->CreateContainer(&mm9)->AmmoCount();
       },
       [&] { EXPECT_GT(ammo->GetContainer(AmmoTypes::mm9)->AmmoCount(), ammoBefore); }},
      {"energy", [&] { return Place(energyA); }, MessageType::Enegry, "35", false, [] {},
       [&] { EXPECT_FLOAT_EQ(player->stats.stamina.Current, 45); }},
      {"quest item", [&] { return Place(quest); }, MessageType::QuestItem, "Phone", true, [] {},
       [&] {
         // Guards the back() calls below, which are undefined on an empty list. A failed assertion
         // leaves only this lambda, and the remaining cases still run.
         ASSERT_FALSE(Raised().empty());
         EXPECT_EQ(Raised().back().name, "PickedQwestItemEvent");
         EXPECT_EQ(Raised().back().pickupType, QwestPickupType::Phone);
       }},
      {"weapon", [&] { return Place(weapon); }, MessageType::Item, "Pistol", true, [] {},
       [&] { EXPECT_TRUE(shop->BoughtAlredy(items->GetItem(901))); }},
      {"health kit", [&] { return Place(health[1]); }, MessageType::HealthPack, "HealthPack", true,
       [&] { player->Health.Setup(40, 100); },
       [&] {
         // Health stays at 40 because the kit goes into stock; spending it is a separate step,
         // covered by the equipment test.
         EXPECT_EQ(Stock(801), 1);
         EXPECT_FLOAT_EQ(player->Health.Current, 40) << "a kit is not used by taking it";
       }},
      {"body armour", [&] { return Place(armor); }, MessageType::BodyArmor, "BodyArmor", false, [] {},
       [&] {
         EXPECT_TRUE(armour->IsWorn());
         EXPECT_EQ(Stock(802), 0) << "put on at once";
         EXPECT_FLOAT_EQ(armour->BodyArmor.Current, armour->BodyArmor.Max);
       }},
  };
  Steps(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    PickUp* p = c.place();
    ASSERT_NE(p, nullptr);
    // Counted after placing and just before the touch, so the difference holds only the sounds of
    // the taking.
    const int played = sounds->PlayedCount();
    p->OnTriggerEnter(*player->GetComponent<engine::Collider>());
    EXPECT_TRUE(InPool(p));
    EXPECT_TRUE(manager->PickupWasTaked(p));
    EXPECT_EQ(sounds->PlayedCount() - played, c.sound ? 1 : 0);
    ASSERT_FALSE(Messages(c.message).empty());
    if (!c.text.empty()) {
      EXPECT_EQ(Messages(c.message).back(), c.text);
    }
    c.check();
  }
}

TEST_F(PickupTest, OnlyThePlayerAndThePlayersVehiclesTakePickups) {
  // The status sits on the car and the collider on a child door, so the pickup has to look up the
  // hierarchy from the collider to find whose vehicle touched it.
  auto vehicle = [](Faction f) {
    auto* car = GameObject::Create("Car");
    car->AddComponent<Game::Vehicle::VehicleStatus>()->Faction = f;
    auto* door = GameObject::Create("Door");
    door->transform()->SetParent(car->transform());
    return door->AddComponent<engine::BoxCollider>();
  };
  auto* stranger = GameObject::Create("Stranger")->AddComponent<engine::BoxCollider>();
  struct Case {
    const char* name;
    engine::Collider* toucher;
    bool taken;
  } cases[] = {{"player", player->GetComponent<engine::Collider>(), true},
               {"player's car", vehicle(Faction::Player), true},
               {"police car", vehicle(Faction::Police), false},
               {"someone else", stranger, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pickup for each toucher, so one that was already taken cannot decide the next case.
    PickUp* p = Place(money);
    p->OnTriggerEnter(*c.toucher);
    EXPECT_EQ(InPool(p), c.taken);
  }
}

TEST_F(PickupTest, DropsUseTheirKindsTemplateAndTheTwentyFirstSendsTheOldestBack) {
  manager->GenerateEnergyOnPoint({1, 0, 0});
  ASSERT_EQ(manager->dropedPickup.size(), 1u);
  // Finding the text at position 0 is a starts-with test, which allows the copy's name to carry a
  // suffix.
  EXPECT_EQ(manager->dropedPickup[0]->gameObject()->name().rfind("EnergyB", 0), 0u) << "the last energy template";
  std::set<std::string> seen;
  // With three equally likely sizes, the chance that 60 draws miss one of them is about 3 *
  // (2/3)^60, far below one in a billion. The 61 drops so far also run well past the limit on
  // placed pickups.
  for (int i = 0; i < 60; ++i) {
    manager->GenerateHealthPackOnPoint({0, 0, 0}, PickUpManager::HealthPackType::Random);
    // Twelve characters are enough to separate the sizes: "HealthMedium" fits exactly, while the
    // names for Small and Large already differ before that.
    seen.insert(manager->dropedPickup.back()->gameObject()->name().substr(0, 12));
  }
  EXPECT_EQ(seen.size(), 3u) << "Small, Medium and Large";
  EXPECT_EQ(static_cast<int>(manager->dropedPickup.size()), PickUpManager::MaxPlacedPickups);

  // Remembered before the next drop, which removes this entry from the list.
  PickUp* oldest = manager->dropedPickup.front().get();
  manager->GenerateBulletsOnPoint({2, 0, 3}, AmmoTypes::mm9);
  EXPECT_EQ(static_cast<int>(manager->dropedPickup.size()), PickUpManager::MaxPlacedPickups);
  EXPECT_TRUE(InPool(oldest));
  // A drop pushed out by the limit counts as taken, unlike one sent back for lying outside the
  // active sectors.
  EXPECT_TRUE(manager->PickupWasTaked(oldest));
  PickUp* last = manager->dropedPickup.back().get();
  EXPECT_EQ(last->transform()->position(), Vector3(2, 0, 3));
  EXPECT_FALSE(manager->PickupWasTaked(last));

  // Earlier errors are dropped so that indexes 0 to 2 below belong to the three calls that follow.
  errors_.clear();
  // The only bullets template is for mm9, so this type has none. The other two kinds get their
  // failure by emptying the manager's lists.
  manager->GenerateBulletsOnPoint({}, AmmoTypes::NATO556mm);
  manager->healthPackPrefabs.clear();
  manager->GenerateHealthPackOnPoint({}, PickUpManager::HealthPackType::Random);
  manager->BodyArmorPackPrefabs.clear();
  manager->GenerateBodyArmorOnPoint({});
  ASSERT_EQ(errors_.size(), 3u);
  EXPECT_EQ(errors_[0], "Pickup bullets for weapon NATO556mm not assigned!");
  EXPECT_EQ(errors_[1], "Pickup for Helathpack type of Random not assigned!");
  EXPECT_EQ(errors_[2], "Pickup BodyArmor not assigned!");
}

TEST_F(PickupTest, APickupLeftOutsideTheActiveSectorsGoesBackWithoutCountingAsTaken) {
  auto* sectors = Make<SectorManager>("SectorManager");
  (void)sectors;
  Steps(2);
  PickUp* far = Place(money, {5000, 0, 5000});
  PickUp* near = Place(money, {0, 0, 0});
  // A step is 0.02 s, so 110 steps are 2.2 s and the check has run once by then.
  Steps(110);  // past the 2 s check
  EXPECT_TRUE(InPool(far));
  EXPECT_FALSE(manager->PickupWasTaked(far));
  EXPECT_FALSE(InPool(near));
}

// Collection points under one container; each test keeps its profile across restarts.
class CollectionTest : public PickupTest {
 protected:
  // Builds the points from the current value of coins, so a test changes coins and restarts to
  // simulate changed content.
  void BuildScene() override {
    PickupTest::BuildScene();
    coin = Template<CollectionPickup>("Coin");
    coin->CollectionType = CollectionTypes::Skarbon;
    coin->collectionPickupSound = Clip();
    star = Template<CollectionPickup>("Star");
    star->CollectionType = CollectionTypes::Velmora;
    // The log shows this name while the event carries the enum name: the star is logged as "Stars"
    // but reported as "Velmora". The coin leaves it unset and is logged as "Skarbon".
    star->m_ShowedName = "Stars";
    gun = Template<WeaponPickup>("Gun");
    gun->GameItemWeaponId = 901;
    container = GameObject::Create("Collections");
    // Star and Gun are created after the coins, so their places in the container shift with the
    // number of coins: Star is sixth with 5 coins and eighth with 7. Their names and positions
    // stay the same.
    for (int i = 0; i < coins; ++i) Point("Coin" + std::to_string(i), coin->gameObject(), i);
    Point("Star", star->gameObject(), 10);
    Point("Gun", gun->gameObject(), 11);
    auto* go = GameObject::Create("CollectionPickUpsManager");
    // Created after the points and woken last, so that the container, its children and the
    // callback are all in place when the manager counts the elements.
    go->SetActive(false);
    collections = go->AddComponent<CollectionPickUpsManager>();
    collections->collectionsContainer = container->transform();
    collections->OnElementTakenEvent = [this](CollectionTypes t) { taken.push_back(t); };
    go->SetActive(true);
  }
  ObjectRespawner* Point(const std::string& name, GameObject* tpl, int x) {
    auto* go = GameObject::Create(name);
    // The respawner shows its object as soon as it is activated, so the template and type must be
    // set first.
    go->SetActive(false);
    go->transform()->SetParent(container->transform());
    // Points stand 3 units apart: Coin2 at x = 6, Star at x = 30.
    go->transform()->set_position({static_cast<float>(x) * 3, 0, 20});
    auto* r = go->AddComponent<ObjectRespawner>();
    r->ObjectPrefab = tpl;
    r->ObjectType = RespawnedObjectType::Pickup;
    go->SetActive(true);
    return r;
  }
  // Gives the pickup now shown at a point, or null when it was taken or is not shown. The name
  // must be an existing point, because the result of Find is used at once.
  PickUp* Live(const std::string& name) {
    auto* r = container->transform()->Find(name)->GetComponent<ObjectRespawner>();
    return r->ControlledObject() ? r->ControlledObject()->GetComponent<PickUp>() : nullptr;
  }
  // A failed assertion returns from this helper only, and the calling test carries on.
  void Take(const std::string& name) {
    PickUp* p = Live(name);
    ASSERT_NE(p, nullptr) << name;
    p->OnTriggerEnter(*player->GetComponent<engine::Collider>());
  }
  int PickUpCollectionEvents(const std::string& name) const {
    int n = 0;
    // The comparison yields 0 or 1, so the sum is the number of matching events.
    for (const auto& e : Raised()) n += e.name == "PickUpCollectionEvent" && e.text == name;
    return n;
  }

  int coins = 5;
  CollectionPickup* coin = nullptr;
  CollectionPickup* star = nullptr;
  WeaponPickup* gun = nullptr;
  GameObject* container = nullptr;
  CollectionPickUpsManager* collections = nullptr;
  std::vector<CollectionTypes> taken;
};

TEST_F(CollectionTest, TheFindThatCompletesASetIsReportedAndRewardedOnce) {
  EXPECT_EQ(collections->totalAmmount[CollectionTypes::Skarbon], 5);
  EXPECT_EQ(collections->totalAmmount[CollectionTypes::Velmora], 1);
  const int before = PlayerInfoManager::Money();
  // Four of five coins pay 2000 each, 8000 in all, and must not yet report the set as complete.
  for (int i = 0; i < 4; ++i) Take("Coin" + std::to_string(i));
  EXPECT_EQ(PlayerInfoManager::Money() - before, 4 * 2000);
  EXPECT_EQ(PickUpCollectionEvents("Skarbon"), 0);
  const int played = sounds->PlayedCount();
  Take("Coin4");
  EXPECT_EQ(sounds->PlayedCount() - played, 2) << "the collection sound and the take sound";
  EXPECT_EQ(Messages(MessageType::Collect).back(), "You have collected 5 / 5 of Skarbon");
  EXPECT_EQ(PickUpCollectionEvents("Skarbon"), 1);
  // The callback fires for each element taken, not once for each completed set.
  EXPECT_EQ(taken.size(), 5u);
  // The only star is a whole set by itself, so a single find gives both "1 / 1" and the completion
  // event.
  Take("Star");
  EXPECT_EQ(Messages(MessageType::Collect).back(), "You have collected 1 / 1 of Stars");
  EXPECT_EQ(PickUpCollectionEvents("Velmora"), 1);
  // A weapon at a collection point is taken once, but counts in no collection.
  Take("Gun");
  EXPECT_TRUE(shop->BoughtAlredy(items->GetItem(901)));
  EXPECT_EQ(taken.size(), 6u);
  // The flags follow the order of the container's children, and Gun is the last of them.
  EXPECT_TRUE(collections->collectinBools.back());
}

TEST_F(CollectionTest, FoundElementsAndTheirMoneySurviveARestartAndAreNeverPaidTwice) {
  Take("Coin1");
  Take("Coin3");
  const int money = PlayerInfoManager::Money();
  // No save at the end: the game is killed.
  Restart();
  // Nothing was saved explicitly, so equal money means that each find was stored at the moment it
  // was taken.
  EXPECT_EQ(PlayerInfoManager::Money(), money);
  EXPECT_EQ(collections->countAmmount[CollectionTypes::Skarbon], 2);
  EXPECT_EQ(Live("Coin1"), nullptr) << "a found element is never shown again";
  EXPECT_EQ(Live("Coin3"), nullptr);
  EXPECT_NE(Live("Coin0"), nullptr);
  // Counting goes on from the two restored finds, so this coin is the third of five.
  Take("Coin0");
  EXPECT_EQ(Messages(MessageType::Collect).back(), "You have collected 3 / 5 of Skarbon");
}

TEST_F(CollectionTest, AContentUpdateThatAddsOrRemovesPointsKeepsWhatWasFound) {
  Take("Coin2");
  Take("Star");
  coins = 7;  // two more coins, in the middle of the list
  Restart();
  EXPECT_EQ(collections->totalAmmount[CollectionTypes::Skarbon], 7);
  EXPECT_EQ(collections->countAmmount[CollectionTypes::Skarbon], 1);
  EXPECT_EQ(collections->countAmmount[CollectionTypes::Velmora], 1);
  EXPECT_EQ(Live("Coin2"), nullptr);
  // Guards against restoring flags by position alone. Star was at index 5 before the update and
  // Coin5 is there now, so a plain copy of the flags would hide Coin5 and lose the star.
  EXPECT_NE(Live("Coin5"), nullptr);
  coins = 2;  // Coin2 removed
  Restart();
  // The find of a removed point no longer counts, while the star keeps its own although it moved
  // from index 7 to index 2.
  EXPECT_EQ(collections->countAmmount[CollectionTypes::Skarbon], 0);
  EXPECT_EQ(collections->countAmmount[CollectionTypes::Velmora], 1);
}

TEST_F(CollectionTest, AWeaponFromAnOrdinaryPointIsTakenWithoutTouchingTheCollections) {
  auto* go = GameObject::Create("StreetGun");
  go->SetActive(false);
  auto* r = go->AddComponent<ObjectRespawner>();
  // Uses the same template as the gun in the collection, so only the place of this point, outside
  // the container, tells the two apart.
  r->ObjectPrefab = gun->gameObject();
  r->ObjectType = RespawnedObjectType::Pickup;
  go->SetActive(true);
  ASSERT_NE(r->ControlledObject(), nullptr);
  const std::vector<bool> flags = collections->collectinBools;
  errors_.clear();
  r->ControlledObject()->GetComponent<PickUp>()->OnTriggerEnter(*player->GetComponent<engine::Collider>());
  EXPECT_TRUE(shop->BoughtAlredy(items->GetItem(901)));
  EXPECT_EQ(collections->collectinBools, flags);
  EXPECT_TRUE(taken.empty());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(r->ControlledObject(), nullptr);
  EXPECT_GT(r->lostControllTime, engine::Time::time()) << "its respawn delay started";
}

TEST_F(PickupTest, ArmourTakesTheDamageAndIsRestoredFromStock) {
  GameItem* vest = items->GetItem(802);
  ASSERT_NE(vest, nullptr);
  // In the first case a hit of 50 empties 30 points of armour; one item from stock (2 to 1) fills
  // the gauge to 100 and the remaining 20 is not passed on to health. In the last case 60 - 25
  // leaves 35 and no stock is needed.
  struct Case {
    const char* name;
    float armour;
    int stock;
    float hit;
    float armourAfter;
    int stockAfter;
    bool wornAfter;
  } cases[] = {
      {"beyond the armour, with stock", 30, 2, 50, 100, 1, true},
      {"emptied without stock", 10, 0, 10, 0, 0, false},
      {"partly", 60, 0, 25, 35, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stock is zero while the slider is switched on, and the gauge and the case's stock are set
    // only afterwards, so switching on cannot change the starting values of the case.
    shop->SetBIValue(802, 0, false);
    armour->EnableSlider(true);
    armour->BodyArmor.Current = c.armour;
    shop->SetBIValue(802, c.stock, false);
    player->Health.Setup(100, 100);
    player->OnHit(DamageType::Bullet, nullptr, c.hit, {}, {}, 0);
    EXPECT_FLOAT_EQ(armour->BodyArmor.Current, c.armourAfter);
    EXPECT_EQ(Stock(802), c.stockAfter);
    EXPECT_EQ(armour->IsWorn(), c.wornAfter);
    EXPECT_FLOAT_EQ(player->Health.Current, 100) << "armour takes the whole hit";
    armour->EnableSlider(false);
  }
  // The next hit after the armour is gone goes to health.
  armour->BodyArmor.Current = 0;
  // Health is still 100 from the last case and the slider is off, so the full 10 points arrive.
  player->OnHit(DamageType::Bullet, nullptr, 10, {}, {}, 0);
  EXPECT_FLOAT_EQ(player->Health.Current, 90);
}

TEST_F(PickupTest, ArmourPickupsAndTheEquipmentButtonsFollowTheStock) {
  // Hidden, no stock: the pickup puts it on at once.
  PickUp* p = Place(armor);
  // Takes the pickup directly, without a collider, since who may take one is tested elsewhere.
  p->TakePickUp();
  EXPECT_TRUE(armour->IsWorn());
  EXPECT_EQ(Stock(802), 0);
  EXPECT_FLOAT_EQ(armour->BodyArmor.Current, 100);
  // Worn: the stock rises, the gauge is left alone.
  armour->BodyArmor.Current = 40;
  Place(armor)->TakePickUp();
  EXPECT_EQ(Stock(802), 1);
  EXPECT_FLOAT_EQ(armour->BodyArmor.Current, 40);
  // Spends the stocked item: stock goes from 1 to 0 and the gauge from 40 to 100.
  armour->ResurrectBodyArmor();
  EXPECT_EQ(Stock(802), 0);
  EXPECT_FLOAT_EQ(armour->BodyArmor.Current, 100);
  armour->ResurrectBodyArmor();  // full: nothing
  EXPECT_EQ(Stock(802), 0);

  // Health kits by hand: nothing at full health.
  shop->SetBIValue(801, 2, false);
  armour->ResurrectHealth();
  EXPECT_EQ(Stock(801), 2);
  // Below full health one kit is spent, 2 to 1, and it fills health from 30 all the way to 100.
  player->Health.Setup(30, 100);
  armour->ResurrectHealth();
  EXPECT_EQ(Stock(801), 1);
  EXPECT_FLOAT_EQ(player->Health.Current, 100);
}

TEST_F(PickupTest, TheWornAmountIsSavedAndCappedToThePlayersHealthAtTheFirstFrame) {
  // Set above the maximum on purpose, to show that the stored value is not capped when saving but
  // only after loading.
  armour->BodyArmor.Current = 200;
  armour->gameObject()->SetActive(false);  // saves
  EXPECT_FLOAT_EQ(BaseProfile::ResolveValue<float>("BodyArmor", 0), 200);
  // 150 differs from both the old maximum of 100 and the saved 200, so finding 150 below can only
  // come from the cap.
  player->Health.Setup(150, 150);
  armour->gameObject()->SetActive(true);  // loads
  Steps(1);                               // the first frame
  EXPECT_FLOAT_EQ(armour->BodyArmor.Max, 150);
  EXPECT_FLOAT_EQ(armour->BodyArmor.Current, 150);
  EXPECT_TRUE(armour->IsWorn()) << "shown without using stock";
  EXPECT_EQ(Stock(802), 0);
}

}  // namespace
