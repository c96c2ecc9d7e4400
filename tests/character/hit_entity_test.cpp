/*
 * Strikes entities through OnHit and Die, then reads back their health, armour, kits, registration
 * and the order of the side effects. The fixture installs the library contracts, creates the
 * services, and lets bars, events and the blood effect write into one shared log, so a single
 * vector comparison checks the whole sequence. A table test covers every damage type, and the
 * tests after it each pin a narrower rule such as immortality, death or resurrection. The armour,
 * the kit count and the log belong to the fixture, not to the entity, so cases that run in one
 * loop must reset them.
 */
#include <map>

#include "character/install.h"
#include "combat/install.h"
#include "quests/install.h"
#include "ui/install.h"
#include "contracts/hit_entity.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "combat/blood_hit_effect.h"
#include "combat/body_armor_manager.h"
#include "combat/entity_manager.h"
#include "combat/pick_up_manager.h"
#include "combat/sparks_hit_effect.h"
#include "engine/base/enum_names.h"
#include "engine/scene/transform.h"
#include "quests/game_event_manager.h"
#include "tests/character/character_fixture.h"
#include "contracts/game_item.h"
#include "contracts/player_equipment_item_display.h"
#include "ui/shop_manager.h"

namespace {

// Calls the base first, so the list returned by Emitted() still fills, and then adds its entry to
// the log. Without a log set it behaves like the plain effect.
class RecordingBlood : public BloodHitEffect {
 public:
  std::vector<std::string>* out = nullptr;
  void Emit(engine::Vector3 pos) override {
    BloodHitEffect::Emit(pos);
    if (out) out->push_back("Blood");
  }
};

// The scene services a hit reaches, and one log of everything a hit does, in order.
class HitEntityTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The damage contract reaches these services through the libraries' contracts.
    character::Install();
    combat::Install();
    ui::Install();
    quests::Install();
    registry = EntityManager::Instance();
    quests = Make<GameEventManager>("GameEventManager");
    armor = Make<BodyArmorManager>("BodyArmorManager");
    pickups = Make<PickUpManager>("PickUpManager");
    shop = Make<ShopManager>("ShopManager");
    interactions = Make<PlayerInteractionsManager>("PlayerInteractionsManager");
    Make<PlayerManager>("PlayerManager")->PlayerRagdoll = engine::GameObject::Create("PlayerRagdoll");
    Make<RecordingBlood>("Blood")->out = &log;
    kit.ID = 501;
    pickups->HealthKitGameItem = &kit;
    // The event is reached through a static accessor and the lambda captures this, so the handler
    // is kept in order to be removed in TearDown.
    kitHandler = PlayerEquipmentItemDisplay::ItemCountChanged().Add(
        [this](GameItem*, int count) { log.push_back("Kits:" + std::to_string(count)); });
  }
  void TearDown() override {
    // Without this a later test that changes an item count would call into a fixture that no
    // longer exists.
    PlayerEquipmentItemDisplay::ItemCountChanged().Remove(kitHandler);
    CharacterTest::TearDown();
  }

  // Every listener of the entity writes into the log.
  void Listen(HitEntity* e) {
    auto* bar = Make<RecordingDisplay>("HealthBar");
    bar->out = &log;
    bar->label = "Health";
    e->Health.StatDisplay = bar;
    e->OnHitEvent.Add([this](HitEntity*) { log.push_back("OnHitEvent"); });
    // The "(alive)" suffix appears in no expected log, so the comparison also proves that Dead is
    // already set when DiedEvent is raised.
    e->DiedEvent.Add([this, e] { log.push_back(std::string("Died") + (e->Dead ? "" : "(alive)")); });
    e->DamageEvent.Add([this, e](float amount, HitEntity*) {
      // The ",dead" suffix shows that a killing hit has finished the death before DamageEvent goes
      // out. The amount is cut to a whole number, so table rows should use damages that stay whole
      // after defence, as 30 at 0.5 gives 15.
      log.push_back("DamageEvent:" + std::to_string(static_cast<int>(amount)) + (e->Dead ? ",dead" : ""));
    });
    auto* armorBar = Make<RecordingDisplay>("ArmorBar");
    armorBar->out = &log;
    armorBar->label = "BodyArmor";
    armor->BodyArmor.StatDisplay = armorBar;
  }

  Player* MakePlayer() {
    Player* p = Make<Player>("Player");
    p->Initialization(true, true);
    // Whoever destroys this player must clear the pointer first, as the table test does at the end
    // of each case.
    interactions->Player = p;
    return p;
  }

  std::vector<std::string> log;
  EntityManager* registry = nullptr;
  GameEventManager* quests = nullptr;
  BodyArmorManager* armor = nullptr;
  PickUpManager* pickups = nullptr;
  ShopManager* shop = nullptr;
  PlayerInteractionsManager* interactions = nullptr;
  GameItem kit;
  engine::Event<GameItem*, int>::Handler kitHandler;
};

std::string Name(DamageType t) { return std::string(engine::EnumName(t)); }

}  // namespace

// Every damage type against an NPC and the player, with and without defence, armour and kits.
TEST_F(HitEntityTest, HitsOfEveryTypeFollowTheFixedOrder) {
  using V = std::vector<std::string>;
  // The fields up to damage are the starting state and the hit; log and the names ending in an
  // underscore are what must hold afterwards.
  struct Case {
    const char* what;
    bool player;
    float health, defence, armor;
    int kits;
    float damage;
    // Expected for a type that armour takes (all but Water) and a kit saves (MeleeHit, Bullet).
    V log;
    float health_, armor_;
    int kits_;
    bool dead;
  };
  auto isKitType = [](DamageType t) { return t == DamageType::MeleeHit || t == DamageType::Bullet; };
  for (DamageType type : engine::EnumValues<DamageType>()) {
    bool armourTakes = type != DamageType::Water;
    bool kitSaves = isKitType(type);
    // The table is rebuilt for each type because the expected values depend on it. Defence applies
    // first, then armour, then health: in the last row 30 at 0.5 becomes 15, armour drops from 20
    // to 5, and health stays 10. Armour with any points left takes the whole hit: 5 points against
    // 40 end at 0 and health keeps its 100. The logged change is the full amount, not what was
    // left to lose, hence -40 there.
    const Case cases[] = {
        {"npc plain", false, 100, 0, 0, 0, 30, {"Health:-30", "OnHitEvent", "DamageEvent:30", "Blood"}, 70, 0, 0, false},
        {"npc defence 0.5", false, 100, 0.5f, 0, 0, 30, {"Health:-15", "OnHitEvent", "DamageEvent:15", "Blood"}, 85, 0, 0, false},
        {"npc killed", false, 20, 0, 0, 0, 30,
         {"Health:-30", "OnHitEvent", "Died", "DamageEvent:30,dead", "Blood"}, 0, 0, 0, true},
        {"player armour", true, 100, 0, 50, 0, 40,
         armourTakes ? V{"BodyArmor:-40", "OnHitEvent", "DamageEvent:40", "Blood"}
                     : V{"Health:-40", "OnHitEvent", "DamageEvent:40", "Blood"},
         armourTakes ? 100.f : 60.f, armourTakes ? 10.f : 50.f, 0, false},
        {"player last armour points", true, 100, 0, 5, 0, 40,
         armourTakes ? V{"BodyArmor:-40", "OnHitEvent", "DamageEvent:40", "Blood"}
                     : V{"Health:-40", "OnHitEvent", "DamageEvent:40", "Blood"},
         armourTakes ? 100.f : 60.f, armourTakes ? 0.f : 5.f, 0, false},
        {"player saved by a kit", true, 10, 0, 0, 2, 30,
         kitSaves ? V{"Health:-30", "OnHitEvent", "Kits:1", "Health:100", "DamageEvent:30", "Blood"}
                  : V{"Health:-30", "OnHitEvent", "Died", "DamageEvent:30,dead", "Blood"},
         kitSaves ? 100.f : 0.f, 0, kitSaves ? 1 : 2, !kitSaves},
        {"player with defence, armour and kits", true, 10, 0.5f, 20, 2, 30,
         armourTakes ? V{"BodyArmor:-15", "OnHitEvent", "DamageEvent:15", "Blood"}
                     : V{"Health:-15", "OnHitEvent", "Died", "DamageEvent:15,dead", "Blood"},
         armourTakes ? 10.f : 0.f, armourTakes ? 5.f : 20.f, 2, !armourTakes},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(Name(type) + ": " + c.what);
      // Entries from the previous case, or from building this one's predecessor, would otherwise
      // break the exact comparison.
      log.clear();
      HitEntity* e = c.player ? MakePlayer() : Make<HitEntity>("Npc");
      if (!c.player) e->Initialization(true, true);
      // Starting values are set after Initialization so that it cannot overwrite them.
      e->Health.Current = c.health;
      if (c.defence > 0) e->Defence.SetValue(type, c.defence);
      armor->BodyArmor.Current = c.armor;
      shop->SetBIValue(kit.ID, c.kits, false);
      // Listeners must also come after Initialization, which can drop those of DiedEvent, as a
      // later test in this file shows.
      Listen(e);
      auto* attacker = Make<HitEntity>("Attacker");
      e->OnHit(type, attacker, c.damage, {1, 2, 3}, {0, 0, 1}, 0);
      // The player's own death sets Dead first, so the base's registry and DiedEvent steps do not
      // run for it.
      V expected = c.log;
      if (c.player) std::erase(expected, std::string("Died"));
      EXPECT_EQ(log, expected);
      EXPECT_FLOAT_EQ(e->Health.Current, c.health_);
      EXPECT_FLOAT_EQ(armor->BodyArmor.Current, c.armor_);
      EXPECT_EQ(shop->GetBIValue(kit.ID, false), c.kits_);
      EXPECT_EQ(e->Dead, c.dead);
      EXPECT_EQ(e->LastDamageType, type);
      // LastDamage is the amount after defence but before armour: a hit of 40 that the armour
      // absorbs is still recorded as 40.
      EXPECT_FLOAT_EQ(e->LastDamage, c.damage * (1 - c.defence));
      EXPECT_EQ(e->LastHitOwner.get(), attacker);
      // A killed NPC leaves the registry, while a dead player stays registered.
      EXPECT_EQ(registry->IsRegistered(e), c.player || !c.dead);
      // Cleared before the player is destroyed, so the manager is not left pointing at a dead
      // object during the next case.
      if (c.player) interactions->Player = nullptr;
      engine::Object::DestroyImmediate(e->gameObject());
    }
  }
}

// The blocked share is never below 0, so a negative defence takes the full damage only.
TEST_F(HitEntityTest, DefenceReductionPiercesOnlyDownToZero) {
  // The reduction is subtracted from the defence and the result is cut at 0. So 0.8 less 0.5
  // blocks 0.3 and 70 of 100 land, while 0.3 less 0.5 blocks nothing. There is no cut at the top:
  // a defence of 1.2 gives -20, which raises health from 500 to 520.
  struct Case {
    float defence, reduction, applied;
  } cases[] = {{0.3f, 0.5f, 100}, {0.8f, 0.5f, 70}, {0, 0.5f, 100}, {1.2f, 0, -20}, {-0.5f, 0, 100}};
  for (auto c : cases) {
    auto* e = Make<HitEntity>("Npc");
    // The wider range leaves room for the 520 of the overhealing row.
    e->Health.Setup(100, 1000);
    e->Health.Current = 500;
    // The limits are opened up to admit the rows with 1.2 and -0.5.
    e->Defence.MinLimit = -1;
    e->Defence.MaxLimit = 2;
    e->Defence.SetValue(DamageType::Bullet, c.defence);
    e->OnHit(DamageType::Bullet, nullptr, 100, {}, {}, c.reduction);
    EXPECT_NEAR(e->LastDamage, c.applied, 1e-4f) << c.defence << " " << c.reduction;
    EXPECT_NEAR(e->Health.Current, 500 - c.applied, 1e-3f);
  }
}

TEST_F(HitEntityTest, ImmortalEntitiesRecordAndShowButNeverChange) {
  auto* e = Make<HitEntity>("Dummy");
  e->Initialization(true, true);
  e->Immortal = true;
  Listen(e);
  e->OnHit(DamageType::Explosion, nullptr, 500, {4, 0, 0}, {1, 0, 0}, 0);
  // Only the hit effect is logged. The health bar, OnHitEvent and DamageEvent stay silent,
  // although LastDamage and LastHitVector are still written.
  EXPECT_EQ(log, (std::vector<std::string>{"Blood"}));
  EXPECT_FLOAT_EQ(e->Health.Current, 100);
  EXPECT_FLOAT_EQ(e->LastDamage, 500);
  EXPECT_EQ(e->LastHitVector, engine::Vector3(1, 0, 0));
  e->Die();
  EXPECT_FALSE(e->Dead);
}

TEST_F(HitEntityTest, DeadEntitiesIgnoreHitsEntirely) {
  auto* e = Make<HitEntity>("Npc");
  e->Initialization(true, true);
  e->Die();
  ASSERT_TRUE(e->Dead);
  // Clearing comes after Die, so that whatever the death itself logged does not count against the
  // later hit.
  log.clear();
  Listen(e);
  // A marker value: if OnHit got as far as recording the hit, it would replace the 7 with 10.
  e->LastDamage = 7;
  e->OnHit(DamageType::Bullet, nullptr, 10, {}, {1, 0, 0}, 0);
  // A direct second call must not raise DiedEvent again.
  e->OnDie();
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(e->LastDamage, 7);
  EXPECT_TRUE(registry->EntityWasKilled(e));
}

TEST_F(HitEntityTest, DieGoesThroughDefence) {
  auto* e = Make<HitEntity>("Npc");
  e->Initialization(true, true);
  e->Health.Current = 50;
  // Die acts as an Instant hit that defence weakens. Here the hit is worth 100 before defence, 0.4
  // of it gets through, and the 40 that land leave 10 of the 50, so the entity survives.
  e->Defence.SetValue(DamageType::Instant, 0.6f);
  e->Die();
  EXPECT_FALSE(e->Dead);
  EXPECT_NEAR(e->Health.Current, 10, 1e-4f);  // 0.8 of the former health applied
  e->Defence.SetValue(DamageType::Instant, 0);
  auto* killer = Make<HitEntity>("Killer");
  e->Die(killer);
  EXPECT_TRUE(e->Dead);
  EXPECT_EQ(e->LastHitOwner.get(), killer);
}

TEST_F(HitEntityTest, DeathsReachTheQuestSinkWithPositionFactionAndKiller) {
  auto* e = Make<HitEntity>("Gangster");
  e->Initialization(true, true);
  e->Faction = Faction::Gang;
  // Placed before the hit, because the quest event carries the position at the moment of death.
  e->transform()->set_position({3, 0, 4});
  auto* killer = Make<HitEntity>("Killer");
  e->OnHit(DamageType::Bullet, killer, 200, {}, {}, 0);
  const auto& raised = quests->Events().RaisedEvents();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].name, "NpcKilledEvent");
  EXPECT_EQ(raised[0].position, engine::Vector3(3, 0, 4));
  EXPECT_EQ(raised[0].faction, Faction::Gang);
  EXPECT_EQ(raised[0].victim, e);
  EXPECT_EQ(raised[0].killer, killer);
}

TEST_F(HitEntityTest, InitializationForgetsDeathListenersAndResurrectKeepsItsOwn) {
  auto* e = Make<HitEntity>("Npc");
  e->Initialization(true, true);
  // This value matches no effect kind, which keeps "Blood" entries out of the log compared at the
  // end.
  e->HitEffect = static_cast<HitEffectType>(-1);
  e->DiedEvent.Add([this] { log.push_back("Died"); });
  e->ResurrectedEvent.Add([this] { log.push_back("Resurrected"); });
  e->Die();
  e->Resurrect(true);
  EXPECT_FLOAT_EQ(e->Health.Current, 100);
  EXPECT_TRUE(registry->IsRegistered(e));
  e->Resurrect(true);  // alive: nothing
  // From here on the DiedEvent listener is gone but the ResurrectedEvent one remains. The second
  // death is therefore silent and the second revival is logged, giving one "Died" and two
  // "Resurrected".
  e->Initialization(false, false);
  e->Die();
  e->Resurrect(false);
  EXPECT_EQ(log, (std::vector<std::string>{"Died", "Resurrected", "Resurrected"}));
}

TEST_F(HitEntityTest, HealthPickupsHealOnlyTheLivingAndHurt) {
  auto* e = Make<HitEntity>("Npc");
  e->Initialization(true, true);
  e->Health.Current = 60;
  // The return value is false even though the pickup heals, so it cannot be used to tell whether
  // health was restored.
  EXPECT_FALSE(e->OnHealthPickUp(25));
  EXPECT_FLOAT_EQ(e->Health.Current, 85);
  // 85 plus 50 is held at the maximum of 100.
  e->OnHealthPickUp(50);
  EXPECT_FLOAT_EQ(e->Health.Current, 100);
  e->Die();
  e->OnHealthPickUp(50);
  EXPECT_FLOAT_EQ(e->Health.Current, 0);
}

TEST_F(HitEntityTest, HitEffectFollowsTheEntityKind) {
  auto* sparks = Make<SparksHitEffect>("Sparks");
  auto* blood = BloodHitEffect::Instance();
  auto* robot = Make<HitEntity>("Robot");
  robot->HitEffect = HitEffectType::Sparks;
  robot->OnHit(DamageType::Bullet, nullptr, 1, {5, 5, 5}, {}, 0);
  auto* ghost = Make<HitEntity>("Ghost");
  // This number stands for neither blood nor sparks, so the ghost's hit must emit nothing and must
  // not fall back to blood.
  ghost->HitEffect = static_cast<HitEffectType>(7);
  ghost->OnHit(DamageType::Bullet, nullptr, 1, {6, 6, 6}, {}, 0);
  ASSERT_EQ(sparks->Emitted().size(), 1u);
  EXPECT_EQ(sparks->Emitted()[0], engine::Vector3(5, 5, 5));
  // The effect's own object moves to the point of the hit as well.
  EXPECT_EQ(sparks->transform()->position(), engine::Vector3(5, 5, 5));
  EXPECT_TRUE(blood->Emitted().empty());
}

TEST_F(HitEntityTest, ShootOffsetTurnsWithTheEntity) {
  auto* e = Make<HitEntity>("Npc");
  e->NPCShootVectorOffset({0, 1.5f, 1});
  // A quarter turn about the vertical axis carries local forward onto world x, so the stored (0,
  // 1.5, 1) comes back as (1, 1.5, 0) with its height unchanged.
  e->transform()->set_rotation(engine::Quaternion::Euler(0, 90, 0));
  engine::Vector3 w = e->NPCShootVectorOffset();
  EXPECT_NEAR(w.x, 1, 1e-5f);
  EXPECT_NEAR(w.y, 1.5f, 1e-5f);
  EXPECT_NEAR(w.z, 0, 1e-5f);
}
