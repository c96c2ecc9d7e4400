// The entity registry (kills, searches, alarms, sweeps) and the factions (relations, crimes,
// police standing recovery and the saved standing).
#include "character/level_manager.h"
#include "character/player_info_manager.h"
#include "core/profile/base_profile.h"
#include "tests/combat/npc_fixture.h"

using engine::Vector3;

// Drives the entity registry and the faction standings through whole scenes built by NpcTest and
// checks their state after each action. NPCs are spawned through the pool, then killed, alarmed,
// swept or hit, and the effects are read back from the registry, the pool and the player's
// standings. Simulated time moves only when a test calls Steps, at 0.02 s a step, so rate limits
// and recovery delays are given as step counts. Expected values often build on earlier calls in
// the same test, so the order of statements matters. The later tests save standings to the profile
// and restart the scene to see what is loaded.
TEST_F(NpcTest, KillsByThePlayerGiveExperienceAndTheKillEventUnlessFriendly) {
  Make<PlayerInfoManager>("PlayerInfoManager");
  Make<LevelManager>("LevelManager");
  struct Case {
    const char* name;
    Faction faction;
    bool byPlayer;
    int experience;
    bool killEvent;
  } cases[] = {
      {"gang member killed by the player", Faction::Gang, true, 50, true},
      {"player-friendly faction killed by the player", Faction::Mafia, true, 0, true},
      {"gang member killed by another NPC", Faction::Gang, false, 0, false},
  };
  // Mafia is Friendly to the player for this case.
  factions->ChangePlayerRelations(Faction::Mafia, Relations::Friendly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* info = PlayerInfoManager::Instance();
    int before = info->GetInfoValue(PlayerInfoType::Experience);
    int kills = 0;
    // The handler holds a reference to this iteration's kills, so it must be removed before the
    // iteration ends; left in place, the next case's kill would write to a dead local.
    auto handler = registry->PlayerKillEvent.Add([&](HitEntity*) { ++kills; });
    HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 1, 0), c.faction);
    npc->ExperienceForAKill = 50.9f;  // truncated toward zero
    // The cast gives both branches of the conditional a common pointer type.
    HitEntity* killer = c.byPlayer ? static_cast<HitEntity*>(player) : MakeNpc(Vector3(5, 1, 0), Faction::Police);
    npc->Die(killer);
    registry->PlayerKillEvent.Remove(handler);
    // Experience adds up over the cases, so the difference is compared. A reward of 50.9 must give
    // 50; rounding would give 51.
    EXPECT_EQ(info->GetInfoValue(PlayerInfoType::Experience) - before, c.experience);
    EXPECT_EQ(kills, c.killEvent ? 1 : 0);
    EXPECT_TRUE(registry->EntityWasKilled(npc));
    EXPECT_FALSE(registry->IsRegistered(npc));
    EXPECT_FALSE(pool->IsInUse(npc->gameObject()));  // back in the pool
  }
}

TEST_F(NpcTest, AReusedPooledNpcRegistersAgainAndLeavesTheKilledSet) {
  HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 1, 0));
  engine::GameObject* tpl = pool->PrefabOf(npc->gameObject());
  ASSERT_NE(tpl, nullptr);
  npc->Die(player);
  ASSERT_TRUE(registry->EntityWasKilled(npc));
  engine::GameObject* again = pool->GetFromPool(tpl);
  // The rest of the test reads the reused NPC through the old npc pointer, which is only
  // meaningful if the pool handed out this very object.
  ASSERT_EQ(again, npc->gameObject());  // the same copy is reused
  EXPECT_FALSE(registry->EntityWasKilled(npc));
  EXPECT_TRUE(registry->IsRegistered(npc));
  EXPECT_FALSE(npc->Dead);
  EXPECT_FLOAT_EQ(npc->Health.Current, npc->Health.Max);
}

TEST_F(NpcTest, FindTakesTheNearestStrictlyInsideTheRadius) {
  HumanoidStatusNPC* near = MakeNpc(Vector3(2, 1, 0));
  HumanoidStatusNPC* far = MakeNpc(Vector3(5, 1, 0));
  far->gameObject()->set_tag("Ignored");
  EXPECT_EQ(registry->Find(Vector3(0, 1, 0), 10, ""), near);
  EXPECT_EQ(registry->Find(Vector3(6, 1, 0), 10, ""), far);
  // From x = 6 the far NPC is 1 away and the near one 4. The tag passed in takes the far one out
  // of the search, so the next nearest is returned.
  EXPECT_EQ(registry->Find(Vector3(6, 1, 0), 10, "Ignored"), near);
  EXPECT_EQ(registry->Find(Vector3(2, 1, 0), 0, ""), nullptr);  // radius 0, even exactly there
  // The distance is exactly 2 and 2 < 2 is false. The sweep on the player's death differs: it
  // includes its radius.
  EXPECT_EQ(registry->Find(Vector3(0, 1, 0), 2, ""), nullptr);   // at the radius is outside
}

TEST_F(NpcTest, BroadcastAlarmsAreLimitedPerDisturberAndReachNpcsByKindAndFriendship) {
  // A coward and a police officer hear every alarm; a gang member only when it is Friendly with
  // the victim; a civilian coward that is Friendly with the victim hears it twice.
  auto* victim = MakeNpc<CountingStatus>(Vector3(0, 1, 0), Faction::Civilian, ActionType::Neutral);
  auto* coward = MakeNpc<CountingStatus>(Vector3(3, 1, 0), Faction::Civilian, ActionType::Coward);
  auto* police = MakeNpc<CountingStatus>(Vector3(-3, 1, 0), Faction::Police, ActionType::Agressive);
  auto* gang = MakeNpc<CountingStatus>(Vector3(0, 1, 3), Faction::Gang, ActionType::Agressive);
  // It stands 25 from the alarm point, past the radius of 20, so neither its kind nor its
  // friendship with the victim counts.
  auto* outside = MakeNpc<CountingStatus>(Vector3(0, 1, 25), Faction::Police, ActionType::Agressive);
  auto* hidden = MakeNpc<CountingStatus>(Vector3(4, 1, 4), Faction::Police, ActionType::Agressive);
  // A wall between the player and the hidden officer.
  auto* wall = engine::GameObject::Create("Wall");
  wall->set_layer(Layer("ComplexStaticObject"));
  wall->transform()->set_position({4, 1, 2});
  // The wall spans x 2.5 to 5.5 at z = 2. The straight line from the victim to the officer crosses
  // z = 2 at x = 2 and misses it, so only a sight check from the player's side is blocked.
  wall->AddComponent<engine::BoxCollider>()->set_size({3, 4, 0.5f});
  Steps(1);
  auto* disturber = MakeNpc(Vector3(0, 1, -5), Faction::Gang);
  registry->OverallAlarm(disturber, victim, victim->transform()->position(), 20);
  // One alarm comes for being a coward and one for being Friendly with the victim, who is of the
  // same faction.
  EXPECT_EQ(coward->alarms, 2);
  EXPECT_EQ(police->alarms, 2);  // police, and Friendly with the civilian victim
  EXPECT_EQ(gang->alarms, 0);
  // The victim gets none, although its faction is Friendly with itself.
  EXPECT_EQ(victim->alarms, 0);
  EXPECT_EQ(outside->alarms, 0);
  EXPECT_EQ(hidden->alarms, 0);
  // Rate limit: 1.9 s later nothing, 2.0 s after the first it is broadcast again.
  Steps(95);
  registry->OverallAlarm(disturber, victim, victim->transform()->position(), 20);
  EXPECT_EQ(coward->alarms, 2);
  Steps(5);
  // 95 + 5 steps make 2.0 s since the first broadcast, so the limit lets an exact 2.0 s through.
  // The refused call at 1.9 s must not restart the wait, or this one would be refused too.
  registry->OverallAlarm(disturber, victim, victim->transform()->position(), 20);
  EXPECT_EQ(coward->alarms, 4);
  // An alarmed police officer fights the disturber.
  ASSERT_NE(Smart(police), nullptr);
  EXPECT_EQ(police->GetComponent<BaseNPC>()->CurrentControllerType(), BaseNPC::NPCControllerType::Smart);
  // The officer has been alarmed more than once by now, yet the disturber is listed a single time.
  ASSERT_EQ(Smart(police)->PersonalTargets().size(), 1u);
  EXPECT_EQ(Smart(police)->PersonalTargets()[0].get(), disturber);
}

TEST_F(NpcTest, AnAlarmByAFriendLeavesTheNpcQuiet) {
  auto* npc = MakeNpc(Vector3(0, 1, 0), Faction::Civilian, ActionType::Coward);
  auto* friendOfCivilians = MakeNpc(Vector3(2, 1, 0), Faction::Police);
  // This call has to come before the player's alarm: once the NPC is Smart, a friend's alarm that
  // is ignored could not be told from one that is obeyed.
  npc->OnStatusAlarm(friendOfCivilians);
  EXPECT_EQ(npc->GetComponent<BaseNPC>()->CurrentControllerType(), BaseNPC::NPCControllerType::Simple);
  npc->OnStatusAlarm(player);
  EXPECT_EQ(npc->GetComponent<BaseNPC>()->CurrentControllerType(), BaseNPC::NPCControllerType::Smart);
}

TEST_F(NpcTest, ThePlayersDeathSweepsNpcsAndActiveRagdollsInsideTheRadius) {
  HumanoidStatusNPC* atRadius = MakeNpc(Vector3(10, 1, 0));
  HumanoidStatusNPC* beyond = MakeNpc(Vector3(10.5f, 1, 0));
  // It is well inside the radius but inactive, and the sweep must leave it in use.
  HumanoidStatusNPC* inactive = MakeNpc(Vector3(1, 1, 0));
  inactive->gameObject()->SetActive(false);
  HumanoidStatusNPC* knocked = MakeNpc(Vector3(0, 1, 3));
  // Knocking the NPC down deactivates its own object, so the sweep has to reach it through its
  // ragdoll.
  knocked->ReplaceOnRagdoll(true);
  engine::GameObject* rag = knocked->CurrentRagdoll();
  ASSERT_NE(rag, nullptr);
  registry->ReturnToPoolAllEnemiesAroundPoint(Vector3(0, 1, 0), 10);
  // At exactly 10 from the point it is swept; the one at 10.5 stays.
  EXPECT_FALSE(pool->IsInUse(atRadius->gameObject()));
  EXPECT_TRUE(pool->IsInUse(beyond->gameObject()));
  EXPECT_TRUE(pool->IsInUse(inactive->gameObject()));
  // The ragdoll goes 0.2 s later, dead.
  EXPECT_TRUE(pool->IsInUse(rag));
  // 12 steps are 0.24 s, just past the 0.2 s delay.
  Steps(12);
  EXPECT_FALSE(knocked->gameObject()->activeSelf() && !knocked->Dead);
  EXPECT_EQ(knocked->CurrentRagdoll(), nullptr);
  // A removed ragdoll may leave an empty slot in the list, so a null first entry is accepted as
  // well as an empty list.
  EXPECT_TRUE(registry->LivingRagdolls().empty() || !registry->LivingRagdolls()[0]);
}

// ---- factions ----

TEST_F(NpcTest, StandingsAreClassifiedByInclusiveThresholds) {
  struct Case {
    float value;
    Relations expected;
  } cases[] = {{-10, Relations::Hostile}, {-9.99f, Relations::Neutral}, {9.99f, Relations::Neutral},
               {10, Relations::Friendly}, {-30, Relations::Hostile},    {0, Relations::Neutral}};
  for (const Case& c : cases) {
    PlayerRelations r{Faction::Yakuza, c.value};
    EXPECT_EQ(r.CurrentRelations(), c.expected) << c.value;
  }
  PlayerRelations r;
  // Setting a relation stores the threshold value itself. Because the thresholds are inclusive,
  // -10 reads back as Hostile and 10 as Friendly.
  r.CurrentRelations(Relations::Hostile);
  EXPECT_FLOAT_EQ(r.RelationValue, -10);
  r.CurrentRelations(Relations::Friendly);
  EXPECT_FLOAT_EQ(r.RelationValue, 10);
}

TEST_F(NpcTest, RelationsBetweenFactionsFollowTheirRules) {
  struct Case {
    Faction a, b;
    Relations expected;
  } cases[] = {
      {Faction::NoneFaction, Faction::NoneFaction, Relations::Neutral},
      {Faction::NoneFaction, Faction::Police, Relations::Neutral},
      {Faction::Yakuza, Faction::Yakuza, Relations::Friendly},
      {Faction::Gang, Faction::Police, Relations::Hostile},
      {Faction::Police, Faction::Gang, Relations::Hostile},  // pairs apply both ways
      {Faction::Police, Faction::Civilian, Relations::Friendly},
      {Faction::Mafia, Faction::Yakuza, Relations::Neutral},  // no pair: appended as Neutral
      {Faction::Player, Faction::Gang, Relations::Hostile},   // the player's standing, -10 by default
      {Faction::Gang, Faction::Player, Relations::Hostile},
      {Faction::Player, Faction::Mafia, Relations::Neutral},  // 3
  };
  for (const Case& c : cases)
    EXPECT_EQ(FactionsManager::GetRelations(c.a, c.b), c.expected)
        << engine::EnumName(c.a) << " to " << engine::EnumName(c.b);
  // The count is taken after the loop, whose Mafia and Yakuza lookup has already added the missing
  // pair. Another lookup must find that pair and leave the count alone.
  int before = relations->CountNPCRelations();
  FactionsManager::GetRelations(Faction::Mafia, Faction::Yakuza);
  EXPECT_EQ(relations->CountNPCRelations(), before);  // appended once only
}

TEST_F(NpcTest, CrimesLowerThePoliceAndItsFriendsUntilHostile) {
  struct Case {
    float start;
    float after;
  } cases[] = {{0, -1}, {-9.5f, -10.5f}, {-10, -10}, {-12, -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // Going through Neutral first keeps what the previous case left from carrying over into this
    // one's start value.
    factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
    factions->ChangePlayerRelations(Faction::Police, c.start);
    factions->ChangePlayerRelations(Faction::Civilian, Relations::Neutral);
    // Moves the clock on, so that the crime time checked below cannot be the one left by the
    // previous case.
    Steps(3);
    factions->CommitedACrime();
    // The test is made before the crime is charged: -9.5 is still Neutral and loses a full point,
    // ending past the threshold at -10.5, while -10 is already Hostile and loses nothing. In that
    // case the friends are spared too.
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), c.after);
    // Civilians are the police's friends (the Police-Police pair is skipped when spreading).
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), c.after == c.start ? 0 : -1);
    // The crime time is renewed even when the standing did not change, so crimes by a Hostile
    // player still delay the recovery.
    EXPECT_FLOAT_EQ(factions->LastCrimeTime(), engine::Time::time());
  }
}

TEST_F(NpcTest, HittingAPoliceFriendlyHumanIsOneCrimeUntilItIsPooledAgain) {
  HumanoidStatusNPC* civilian = MakeNpc(Vector3(0, 1, 0), Faction::Civilian, ActionType::Coward);
  HumanoidStatusNPC* gang = MakeNpc(Vector3(3, 1, 0), Faction::Gang);
  civilian->OnHit(DamageType::Bullet, player, 5, {}, {0, 0, 1}, 0);
  // The second hit on the same civilian adds nothing, so the total stays at -1.
  civilian->OnHit(DamageType::Bullet, player, 5, {}, {0, 0, 1}, 0);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -1);
  gang->OnHit(DamageType::Bullet, player, 5, {}, {0, 0, 1}, 0);  // not a police friend
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -1);
  engine::GameObject* tpl = pool->PrefabOf(civilian->gameObject());
  pool->ReturnToPool(civilian->gameObject());
  // Getting the same object back shows that pooling cleared its crime mark; a different copy would
  // count as a first hit anyway.
  ASSERT_EQ(pool->GetFromPool(tpl), civilian->gameObject());
  civilian->OnHit(DamageType::Bullet, player, 5, {}, {0, 0, 1}, 0);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -2);
  // Killing any human, even a gang member, is a crime.
  gang->Die(player);
  // The totals run -1, -1, -2, -3. No steps are taken in between, so recovery cannot blur them.
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -3);
}

TEST_F(NpcTest, PoliceStandingWarmsUpAfterTwentySecondsWithoutCrime) {
  factions->ChangePlayerRelations(Faction::Police, -3.0f);
  factions->CommitedACrime();  // -4, the clock starts now
  float crimeAt = engine::Time::time();
  // Nothing within 20 s of the crime.
  while (engine::Time::time() < crimeAt + 19.9f) Steps(5);
  // The loop moves 0.1 s at a time and stops at the first time from 19.9 s on, still short of 20
  // s.
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -4);
  while (engine::Time::time() < crimeAt + 20.5f) Steps(1);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -3.5f);
  // The crime took the civilians to -1 and the recovery added 0.5. Setting the police to -3
  // directly had not spread to them.
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), -0.5f);  // friends rise too
  // It goes past zero once and then stops.
  factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
  // No new crime was committed, so the twenty seconds are already over and recovery goes on at
  // once: -0.2 + 0.5 = 0.3.
  factions->ChangePlayerRelations(Faction::Police, -0.2f);
  Steps(60);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0.3f);
  // Two more seconds without a change show that a standing above zero is not raised.
  Steps(100);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0.3f);
}

TEST_F(NpcTest, TheStandingIsSavedWithoutPoliceAndCiviliansAndLoadedBack) {
  // Only police and civilians: two empty arrays.
  RelationManager bare;
  std::vector<int> f;
  std::vector<float> v;
  // Both standings are given values other than 0, so their absence from the arrays comes from the
  // faction and not from an unchanged value.
  bare.GetPlayerRelations(Faction::Police).RelationValue = -5;
  bare.GetPlayerRelations(Faction::Civilian).RelationValue = 2;
  bare.SavePlayerRelations(f, v);
  EXPECT_TRUE(f.empty());
  EXPECT_TRUE(v.empty());
  // A saved standing survives a new scene; the police standing never does.
  factions->ChangePlayerRelations(Faction::Yakuza, -7.5f);
  factions->ChangePlayerRelations(Faction::Police, -6.0f);
  factions->SavePlayerRelations();
  auto saved = BaseProfile::ResolveArray<int32_t>(FactionsManager::PlayerRelationsFactions);
  // The optional must hold a value before it is dereferenced below; the assertion ends the test
  // otherwise.
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(std::count(saved->begin(), saved->end(), static_cast<int>(Faction::Police)), 0);
  Restart();
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Yakuza), -7.5f);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), -10);
  // The police were at -6 when the standings were saved, yet start the new scene at 0.
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0);
  // Clearing the profile's relations brings the defaults back.
  FactionsManager::ClearPlayerRelations();
  Restart();
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Yakuza), 0);
}

TEST_F(NpcTest, ABrokenSavedStandingIsReadAsFarAsItMatches) {
  // Three factions are stored against one value, so only the first has a partner at its index.
  // Yakuza takes 4 and Mafia keeps its default.
  BaseProfile::StoreArray<int32_t>({static_cast<int32_t>(Faction::Yakuza), static_cast<int32_t>(Faction::Mafia), 77},
                                   FactionsManager::PlayerRelationsFactions);
  BaseProfile::StoreArray<float>({4.0f}, FactionsManager::PlayerRelationsValues);
  // Drops earlier messages, so that the first entry checked below comes from this restart.
  errors_.clear();
  Restart();
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Yakuza), 4);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), 3);  // its default
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find("differ in length"), std::string::npos);
}

// Uses plain TEST without the NPC fixture, so no scene sets up a manager. It also relies on
// earlier tests leaving no instance behind.
TEST(FactionsManagerInstance, WithoutAManagerItThrows) {
  try {
    FactionsManager::Instance();
    // Reached only if Instance returned normally. FAIL records the failure and leaves the test, so
    // the handler below does not hide it.
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "FactionsManager is not initialized");
  }
}
