// The NPC root and status: controller switching, hits, death, drops, contacts and voice.
#include "character/character_sensor.h"
#include "contracts/driver_status.h"
#include "combat/dummy_npc_sensor.h"
#include "combat/talking_object.h"
#include "tests/combat/npc_fixture.h"

using engine::Vector3;

TEST_F(NpcTest, AnNpcTakesHitsDiesDropsAndGoesBackToItsPool) {
  HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 1, 0), Faction::Gang);
  ASSERT_NE(npc, nullptr);
  EXPECT_TRUE(registry->IsRegistered(npc));
  auto* base = npc->GetComponent<BaseNPC>();
  EXPECT_EQ(base->CurrentControllerType(), BaseNPC::NPCControllerType::Simple);
  int killed = 0;
  auto h = registry->PlayerKillEvent.Add([&](HitEntity*) { ++killed; });
  npc->OnHit(DamageType::Bullet, player, 40, {0, 1.5f, 0}, {0, 0, 1}, 0);
  EXPECT_FLOAT_EQ(npc->Health.Current, 60);
  // The hit turned the quiet walker into a fighter of the player.
  ASSERT_NE(Smart(npc), nullptr);
  EXPECT_EQ(Smart(npc)->PersonalTargets().size(), 1u);
  EXPECT_TRUE(Smart(npc)->ChangeOnDummy());
  npc->OnHit(DamageType::Bullet, player, 70, {0, 1.5f, 0}, {0, 0, 1}, 0);
  registry->PlayerKillEvent.Remove(h);
  EXPECT_TRUE(npc->Dead);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(pool->IsInUse(npc->gameObject()));
  // The quest sink heard the kill, with the player as killer.
  bool heard = false;
  for (const auto& e : static_cast<GameEventManager::GameEvent*>(quests->Event)->RaisedEvents())
    if (e.name == "NpcKilledEvent" && e.victim == npc && e.killer == player) heard = true;
  EXPECT_TRUE(heard);
  // The body stays as a marked dead ragdoll; money lies to the NPC's right.
  ASSERT_EQ(pickups->Drops().size(), 1u);
  EXPECT_EQ(pickups->Drops()[0].kind, PickUpManager::DropKind::Money);
  EXPECT_NEAR((pickups->Drops()[0].position - Vector3(1, 1, 0)).magnitude(), 0, 1e-3f);
  // The smart controller went back to its own pool with the NPC.
  EXPECT_EQ(base->CurrentController(), nullptr);
}

TEST_F(NpcTest, AWoundedPlayerGetsOnlyKitAndArmourChancesFromADeath) {
  struct Case {
    float playerHealth;
    size_t drops;
  } cases[] = {{25, 0}, {25.5f, 1}};  // no money at exactly a quarter of the maximum
  for (const Case& c : cases) {
    player->Health.Current = c.playerHealth;
    size_t before = pickups->Drops().size();
    MakeNpc(Vector3(0, 1, 0))->Die(nullptr);
    EXPECT_EQ(pickups->Drops().size() - before, c.drops) << c.playerHealth;
  }
}

TEST_F(NpcTest, AMissingControllerTemplateIsAnErrorNamingTheKindAndTheNpc) {
  HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 1, 0));
  auto* base = npc->GetComponent<BaseNPC>();
  base->Controllers.erase(base->Controllers.begin() + 1);  // no Smart link
  try {
    base->ChangeController(BaseNPC::NPCControllerType::Smart);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Controller type 'Smart' for NPC '" + npc->gameObject()->name() + "' not assigned!");
  }
  // The live controller was already let go (nothing else is switched).
  EXPECT_EQ(base->CurrentControllerType(), BaseNPC::NPCControllerType::None);
}

TEST_F(NpcTest, ContactImpactsKnockDownFromTenWithBackAndHeavyMultipliers) {
  auto* big = engine::GameObject::Create("Big");
  big->set_layer(Layer("BigDynamic"));
  struct Case {
    float impact;
    bool fromBehind;
    bool heavy;
    float damage;  // 0: nothing happens
  } cases[] = {{9.9f, false, false, 0}, {5, true, false, 10}, {4, false, true, 12}, {12, false, false, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impact);
    HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 1, 0));
    engine::Collision col;
    // The other body moves along -z relative to the NPC, which faces +z: a blow from the front;
    // along +z it comes from behind.
    col.relativeVelocity = Vector3(0, 0, c.fromBehind ? c.impact : -c.impact);
    col.contacts.push_back({Vector3(0, 1, 0.3f), Vector3(0, 0, c.fromBehind ? 1.0f : -1.0f)});
    col.gameObject = c.heavy ? big : nullptr;
    npc->OnCollisionEnter(col);
    EXPECT_NEAR(100 - npc->Health.Current, c.damage, 1e-3f);
    EXPECT_EQ(npc->CurrentRagdoll() != nullptr, c.damage > 0);
    EXPECT_EQ(npc->gameObject()->activeSelf(), c.damage == 0);
  }
}

TEST_F(NpcTest, APhraseThatFailsItsChanceStillBlocksTheVoiceForTheClipsLength) {
  auto* go = engine::GameObject::Create("Voice");
  go->AddComponent<engine::AudioSource>();
  auto* voice = go->AddComponent<TalkingObject>();
  auto clip = engine::AudioClip::Create("Shout", 66150, 1, 44100);  // 1.5 s
  voice->Phrases.push_back({TalkingObject::PhraseType::Alarm, {clip}, 0.0f});
  voice->Phrases.push_back({TalkingObject::PhraseType::Attack, {clip}, 1.0f});
  voice->TalkPhraseOfType(TalkingObject::PhraseType::Alarm);
  EXPECT_NEAR(voice->NextAvaibleTalkTime(), engine::Time::time() + 1.5f, 1e-4f);
  voice->TalkPhraseOfType(TalkingObject::PhraseType::Attack);  // still blocked
  EXPECT_NEAR(voice->NextAvaibleTalkTime(), engine::Time::time() + 1.5f, 1e-4f);
  Steps(80);
  voice->TalkPhraseOfType(TalkingObject::PhraseType::Attack);  // said: twice its length
  EXPECT_NEAR(voice->NextAvaibleTalkTime(), engine::Time::time() + 3.0f, 1e-4f);
}

TEST_F(NpcTest, TheBlockingSensorHoldsAWalkerForOneSecondAfterTheLastContact) {
  auto* go = engine::GameObject::Create("Sensor");
  auto* sensor = go->AddComponent<DummyNPCSensor>();
  EXPECT_TRUE(sensor->CanMove());
  engine::Collider* any = go->AddComponent<engine::BoxCollider>();
  sensor->OnTriggerStay(*any);
  EXPECT_FALSE(sensor->CanMove());
  Steps(49);
  EXPECT_FALSE(sensor->CanMove());
  Steps(2);
  EXPECT_TRUE(sensor->CanMove());
}

// A hit on a seated driver reports the player's attack first: on a police friend it is a crime; a
// hit by someone else, or one an armoured vehicle stops, is none.
TEST_F(NpcTest, ThePlayersHitOnAPoliceFriendlyDriverIsACrime) {
  HumanoidStatusNPC* gang = MakeNpc(Vector3(3, 1, 0), Faction::Gang);
  struct Case {
    const char* what;
    bool byPlayer;
    bool armoured;
    DamageType type;
    float police;
  } cases[] = {
      {"the player's bullet", true, false, DamageType::Bullet, -1},
      {"a gang member's bullet", false, false, DamageType::Bullet, 0},
      {"the player's bullet on armour", true, true, DamageType::Bullet, 0},
      {"the player's instant hit on armour", true, true, DamageType::Instant, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
    factions->ChangePlayerRelations(Faction::Civilian, Relations::Neutral);
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<DriverStatus>();
    driver->Init(nullptr, !c.armoured);
    driver->Faction = Faction::Civilian;
    driver->OnHit(c.type, c.byPlayer ? static_cast<HitEntity*>(player) : gang, 5, {}, {0, 0, 1}, 0);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), c.police);
    engine::Object::DestroyImmediate(driver->gameObject());
  }
}

// The player's sensor meeting a quiet walker makes it say a greeting; a walker in a fight and a
// body without a voice say nothing.
TEST_F(NpcTest, ThePlayersSensorGetsAGreetingFromAQuietWalkerOnly) {
  auto clip = engine::AudioClip::Create("Hello", 44100, 1, 44100);  // 1 s
  auto voiced = [&](Vector3 at) {
    HumanoidStatusNPC* npc = MakeNpc(at, Faction::Civilian, ActionType::Coward);
    npc->gameObject()->AddComponent<engine::AudioSource>();
    auto* voice = npc->gameObject()->AddComponent<TalkingObject>();
    voice->Phrases.push_back({TalkingObject::PhraseType::Greeting, {clip}, 1.0f});
    return npc;
  };
  HumanoidStatusNPC* walker = voiced({0, 1, 0});
  HumanoidStatusNPC* fighter = voiced({4, 1, 0});
  HumanoidStatusNPC* mute = MakeNpc(Vector3(8, 1, 0), Faction::Civilian);
  Steps(2);
  fighter->GetComponent<BaseNPC>()->ChangeController(BaseNPC::NPCControllerType::Smart);
  auto greets = [](HitEntity* e) { return CharacterSensor::Greet(*e->GetComponent<engine::Collider>()); };
  EXPECT_TRUE(greets(walker));
  EXPECT_NEAR(walker->GetComponent<TalkingObject>()->NextAvaibleTalkTime(), engine::Time::time() + 2, 1e-4f);
  EXPECT_FALSE(greets(fighter));
  EXPECT_FLOAT_EQ(fighter->GetComponent<TalkingObject>()->NextAvaibleTalkTime(), 0);
  EXPECT_FALSE(greets(mute));
}
