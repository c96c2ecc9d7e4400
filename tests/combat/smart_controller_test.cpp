// The smart combat controller: targets, engaging and fleeing, weapons by distance, aim hold,
// obstacle avoidance and the return to the quiet controller; and the quiet walkers.
#include "combat/dummy_npc_sensor.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "tests/combat/npc_fixture.h"
#include "world/traffic_manager.h"

using engine::Vector3;

class SmartTest : public NpcTest {
 protected:
  // A weapon set of a pistol (with reserve) and fists; the smart template uses it.
  void BuildScene() override {
    NpcTest::BuildScene();
    auto* set = engine::GameObject::CreateTemplate("Weapons");
    weapons = set->AddComponent<WeaponForSmartHumanoidNPC>();
    auto* right = engine::GameObject::Create("RightHand");
    right->transform()->SetParent(set->transform(), false);
    weapons->RightHandWeaponPlaceholder = right;
    auto* gun = engine::GameObject::Create("Gun");
    gun->transform()->SetParent(right->transform(), false);
    auto* pistol = gun->AddComponent<RangedWeapon>();
    pistol->RangedFireDistanceNPC = 12;
    pistol->AmmoCartridgeCapacity = 5;
    pistol->AmmoOutOfCartridgeCount = 10;
    auto* fist = engine::GameObject::Create("Fist");
    fist->transform()->SetParent(right->transform(), false);
    fist->AddComponent<MeleeWeapon>();
  }
  HumanoidStatusNPC* Fighter(Vector3 pos, ActionType kind, Faction f = Faction::Gang) {
    HumanoidStatusNPC* npc = MakeNpc(pos, f, kind);
    npc->GetComponent<SpecificNPCLinks>()->UsingWeapons = weapons;
    npc->OnStatusAlarm(player);
    return npc;
  }
  WeaponForSmartHumanoidNPC* weapons = nullptr;
};

TEST_F(SmartTest, TheControllerTakesItsKindItsWeaponsAndTheRangedDistanceFromTheNpc) {
  HumanoidStatusNPC* npc = Fighter(Vector3(0, 1, 0), ActionType::Coward);
  SmartHumanoidController* c = Smart(npc);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->NPCActionType, ActionType::Coward);
  EXPECT_FLOAT_EQ(c->RangeAttackDistance, 12);
  SmartHumanoidWeaponController* w = c->WeaponController.get();
  ASSERT_EQ(w->Weapons.size(), 2u);
  EXPECT_EQ(w->CurrentArchetype(), WeaponArchetype::Ranged);
  // Out of ammunition the pistol cannot be taken again.
  auto* pistol = dynamic_cast<RangedWeapon*>(w->CurrentWeapon());
  ASSERT_NE(pistol, nullptr);
  ASSERT_TRUE(w->ActivateWeaponByType(WeaponArchetype::Melee));
  pistol->AmmoOutOfCartridgeCount = 0;
  pistol->SetAmmoInCartridgeCount(0);
  EXPECT_FALSE(w->ActivateWeaponByType(WeaponArchetype::Ranged));
  // A reused weapon set starts with its starting reserve again.
  engine::GameObject* set = w->CurrentInitedWeapons()->gameObject();
  npc->GetComponent<BaseNPC>()->ChangeController(BaseNPC::NPCControllerType::Simple);
  EXPECT_FALSE(pool->IsInUse(set));
  HumanoidStatusNPC* again = Fighter(Vector3(3, 1, 0), ActionType::Agressive);
  auto* reused = Smart(again)->WeaponController->CurrentInitedWeapons();
  ASSERT_EQ(reused->gameObject(), set);
  // (Taking the pistol reloads its empty cartridge from that reserve.)
  auto* gun = dynamic_cast<RangedWeapon*>(reused->WeaponsInCase()[0].get());
  EXPECT_EQ(gun->AmmoOutOfCartridgeCount + gun->AmmoInCartridgeCount(), 10);
}

TEST_F(SmartTest, TargetsAreListedByRelationAndTheNearestAttackableOneIsChosen) {
  HumanoidStatusNPC* npc = Fighter(Vector3(0, 1, 0), ActionType::Agressive, Faction::Police);
  SmartHumanoidController* c = Smart(npc);
  HumanoidStatusNPC* civilian = MakeNpc(Vector3(2, 1, 0), Faction::Civilian);
  HumanoidStatusNPC* gangNear = MakeNpc(Vector3(4, 1, 0), Faction::Gang);
  HumanoidStatusNPC* mafiaNeutral = MakeNpc(Vector3(1, 1, 0), Faction::Mafia);
  c->AddPersonalTarget(civilian);  // a friend is never listed
  EXPECT_EQ(c->PersonalTargets().size(), 1u);  // only the player
  c->AddTarget(gangNear, false);
  c->AddTarget(mafiaNeutral, false);  // listed, but a sensor target must be Hostile
  c->AddTarget(npc, false);           // never itself
  EXPECT_EQ(c->SensorTargets().size(), 3u);  // the player, the gang member, the mafia man
  float range = 0;
  // The personal list wins: the player.
  EXPECT_EQ(c->FindNearesEnemyTarget(range), player);
  EXPECT_NEAR(range, (player->transform()->position() - npc->transform()->position()).sqrMagnitude(), 0.5f);
  // A dead personal target is purged; then the nearest Hostile sensor target.
  player->Dead = true;
  EXPECT_EQ(c->FindNearesEnemyTarget(range), gangNear);
  EXPECT_TRUE(c->PersonalTargets().empty());
  // A maniac attacks the neutral mafia man too, who is nearer.
  c->IsFCKingManiac = true;
  EXPECT_EQ(c->FindNearesEnemyTarget(range), mafiaNeutral);
}

TEST_F(SmartTest, ANeutralFightsAboveThirtyPercentAndFleesBelowACowardAlwaysSprintingFirst) {
  struct Case {
    ActionType kind;
    float healthShare;
    ActionState expected;
  } cases[] = {{ActionType::Neutral, 0.31f, ActionState::Enemy},
               {ActionType::Neutral, 0.30f, ActionState::RunOut},
               {ActionType::Coward, 1.0f, ActionState::RunOut},
               {ActionType::Agressive, 0.1f, ActionState::Enemy}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.kind)) + " " + std::to_string(c.healthShare));
    HumanoidStatusNPC* npc = Fighter(Vector3(x += 3, 1, 0), c.kind);
    npc->Health.Current = npc->Health.Max * c.healthShare;
    Steps(1);
    SmartHumanoidController* s = Smart(npc);
    EXPECT_EQ(s->CurrentActionState(), c.expected);
    if (c.expected == ActionState::RunOut) {
      EXPECT_TRUE(s->MoveToDestination());
      EXPECT_FLOAT_EQ(s->MoveSpeed(), s->RunSpeed * 2.5f);
      // After the sprint time the NPC runs on at its run speed.
      for (int i = 0; i < 150; ++i) {
        npc->Health.Current = npc->Health.Max * c.healthShare;
        Steps(1);
      }
      EXPECT_FLOAT_EQ(s->MoveSpeed(), s->RunSpeed);
    }
  }
}

TEST_F(SmartTest, AimIsHeldForTwoSecondsAndAnEmptyGunIsSwappedForFists) {
  HumanoidStatusNPC* npc = Fighter(Vector3(0, 1, 0), ActionType::Agressive);
  SmartHumanoidController* c = Smart(npc);
  player->Dead = true;  // no target: the controller's own frames do not aim
  AttackState aiming;
  aiming.Aim = true;
  c->UpdateAttack(aiming);
  AttackState none;
  c->UpdateAttack(none);
  EXPECT_TRUE(c->SmoothAim());
  Steps(95);
  c->UpdateAttack(none);
  EXPECT_TRUE(c->SmoothAim());
  Steps(10);
  c->UpdateAttack(none);
  EXPECT_FALSE(c->SmoothAim());
  // A ranged state ShootInFriendly starts a one-second strafe.
  AttackState friendly;
  friendly.RangedAttackState = RangedAttackState::ShootInFriendly;
  c->UpdateAttack(friendly);
  EXPECT_FLOAT_EQ(c->StrafeTimer(), 1);
  auto* pistol = dynamic_cast<RangedWeapon*>(c->WeaponController->CurrentWeapon());
  ASSERT_NE(pistol, nullptr);
  pistol->AmmoOutOfCartridgeCount = 0;
  pistol->SetAmmoInCartridgeCount(0);
  c->UpdateAttack(none);
  EXPECT_EQ(c->WeaponController->CurrentArchetype(), WeaponArchetype::Melee);
  EXPECT_FLOAT_EQ(c->AttackDistance(), c->MeleeAttackDistance);
}

TEST_F(SmartTest, AFrontObstacleWithOnlyTheRightSideBlockedSteersLeftForTheEvadeTime) {
  struct Case {
    bool right, left;
    float side;  // +1 steers right, -1 left
  } cases[] = {{true, false, -1}, {false, true, 1}, {false, false, 1}, {true, true, 1}};
  float x = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.right) + std::to_string(k.left));
    HumanoidStatusNPC* npc = Fighter(Vector3(x += 3, 1, 0), ActionType::Agressive);
    SmartHumanoidController* c = Smart(npc);
    Vector3 right = npc->transform()->right();
    c->UpdateSensorInfo(HumanoidSensorType::Front);
    if (k.right) c->UpdateSensorInfo(HumanoidSensorType::Right);
    if (k.left) c->UpdateSensorInfo(HumanoidSensorType::Left);
    Vector3 v = c->CalculateMoveVectorWithObstaclesAvoid(Vector3::forward(), false, 1);
    c->DropSensorStatus();
    EXPECT_NEAR(Vector3::Dot(v, right) * k.side, std::sqrt(0.5f), 1e-4f);
    // While the evade timer runs the stashed direction replaces any other.
    Vector3 kept = c->CalculateMoveVectorWithObstaclesAvoid(Vector3::back(), false, 1);
    EXPECT_NEAR((kept - v).magnitude(), 0, 1e-5f);
  }
}

TEST_F(SmartTest, WithoutTargetsTheNpcGoesBackToItsQuietControllerAfterTheBackOffAndThreeSeconds) {
  HumanoidStatusNPC* npc = Fighter(Vector3(0, 1, 0), ActionType::Agressive);
  auto* base = npc->GetComponent<BaseNPC>();
  player->Dead = true;  // nothing left to fight
  // The back-off lasts 25 slow updates at a 0.02 s step (12.5 s), then 3 s of searching.
  Steps(50 * 12);
  EXPECT_EQ(base->CurrentControllerType(), BaseNPC::NPCControllerType::Smart);
  Steps(50 * 5);
  EXPECT_EQ(base->CurrentControllerType(), BaseNPC::NPCControllerType::Simple);
}

// ---- quiet walkers and the road map ----

class WalkerTest : public NpcTest {
 protected:
  void BuildScene() override {
    NpcTest::BuildScene();
    auto* go = engine::GameObject::Create("TrafficManager");
    go->SetActive(false);
    traffic = go->AddComponent<Game::Traffic::TrafficManager>();
    map = std::make_unique<Game::Traffic::RoadMap>();
    map->SideWalkLineSize = 1.5f;
    map->SpacerWidth = 6.5f;
    // A square of 20 m with a spur; the corner points have two or three links.
    auto point = [&](float x, float z, int lanes, std::vector<int> links) {
      Game::Traffic::RoadMapPoint p;
      p.Point = Vector3(x, 0, z);
      p.LineCount = lanes;
      for (int l : links) p.links.push_back({l});
      map->Add(p);
    };
    point(0, 0, 2, {1, 3});
    point(20, 0, 2, {0, 2, 4});
    point(20, 20, 2, {1, 3});
    point(0, 20, 2, {2, 0});
    point(40, 0, 3, {1});
    traffic->m_RoadMapPedestrian = map.get();
    go->SetActive(true);
  }
  Game::Traffic::TrafficManager* traffic = nullptr;
  std::unique_ptr<Game::Traffic::RoadMap> map;
};

TEST_F(WalkerTest, RoutesFollowTheLinksAndKeepOrRedrawTheirLane) {
  using Game::Traffic::TrafficManager;
  const auto& pts = map->m_Details;
  // From 0 to 1: the next point is never back to 0 while 1 has other links.
  for (int i = 0; i < 20; ++i) {
    const Game::Traffic::RoadMapPoint* from = &pts[0];
    const Game::Traffic::RoadMapPoint* to = &pts[1];
    int line = 2;
    TrafficManager::GetNextRoute(*map, from, to, line);
    EXPECT_EQ(from, &pts[1]);
    EXPECT_TRUE(to == &pts[2] || to == &pts[4]);
    EXPECT_GE(line, 1);
    EXPECT_LE(line, to->LineCount);
  }
  // From a two-link point to one with as many lanes, the lane is kept.
  const Game::Traffic::RoadMapPoint* from = &pts[1];
  const Game::Traffic::RoadMapPoint* to = &pts[2];
  int line = 2;
  TrafficManager::GetNextRoute(*map, from, to, line);
  EXPECT_EQ(to, &pts[3]);
  EXPECT_EQ(line, 2);
  // The lane segment lies beside the axis, (lane - 0.5) lanes past the spacer, on the right.
  Vector3 a, b;
  TrafficManager::CalcTargetSidewalkPoint(*map, &pts[0], &pts[1], 1, a, b);
  EXPECT_NEAR((a - Vector3(0, 0, -7.25f)).magnitude(), 0, 1e-4f);
  EXPECT_NEAR((b - Vector3(20, 0, -7.25f)).magnitude(), 0, 1e-4f);
  TrafficManager::CalcTargetSidewalkPoint(*map, &pts[1], &pts[0], 2, a, b);
  EXPECT_NEAR((b - Vector3(0, 0, 8.75f)).magnitude(), 0, 1e-4f);
  // The closest point (no sector grid here: of the whole map).
  EXPECT_EQ(TrafficManager::FindClosestPedestrianPoint(Vector3(18, 0, 3)), &pts[1]);
}

TEST_F(WalkerTest, APedestrianStartsAtTheNearestPointAndABlockedOneTurnsBackAfterFourSeconds) {
  HumanoidStatusNPC* npc = MakeNpc(Vector3(1, 1, 1), Faction::Civilian, ActionType::Coward,
                                   BaseNPC::NPCControllerType::Pedestrian);
  auto* ped = dynamic_cast<PedestrianHumanoidController*>(npc->GetComponent<BaseNPC>()->CurrentController());
  ASSERT_NE(ped, nullptr);
  EXPECT_EQ(ped->From(), &map->m_Details[0]);
  ASSERT_NE(ped->To(), nullptr);
  const auto* from = ped->From();
  const auto* to = ped->To();
  // Something stays in front of it: it holds still, stands, and turns back after more than 4 s.
  auto* sensor = engine::GameObject::Create("Sensor")->AddComponent<DummyNPCSensor>();
  ped->ObstacleSensor = sensor;
  auto* any = sensor->gameObject()->AddComponent<engine::BoxCollider>();
  for (int i = 0; i < 400 && ped->From() == from; ++i) {
    sensor->OnTriggerStay(*any);
    Steps(1);
    EXPECT_FALSE(ped->IsMoving());
  }
  EXPECT_EQ(ped->From(), to);
  EXPECT_EQ(ped->To(), from);
  EXPECT_GT(engine::Time::time(), 4.0f);
}

TEST_F(WalkerTest, AWalkerExactlyAtTheStoppingDistanceHasArrived) {
  HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 1, 0), Faction::Civilian, ActionType::Coward);
  auto* simple = dynamic_cast<SimpleHumanoidController*>(npc->GetComponent<BaseNPC>()->CurrentController());
  ASSERT_NE(simple, nullptr);
  simple->SetMovePoint(npc->transform()->position() + Vector3(0, 0, 1));
  Steps(1);
  EXPECT_FALSE(simple->IsMoving());
  simple->SetMovePoint(npc->transform()->position() + Vector3(0, 0, 1.01f));
  Steps(1);
  EXPECT_TRUE(simple->IsMoving());
  // A hit by anyone makes it a fighter of the hitter (a friend is not listed).
  HumanoidStatusNPC* officer = MakeNpc(Vector3(3, 1, 0), Faction::Police);
  npc->OnHit(DamageType::MeleeHit, officer, 1, {}, {0, 0, 1}, 0);
  SmartHumanoidController* smart = Smart(npc);
  ASSERT_NE(smart, nullptr);
  EXPECT_TRUE(smart->PersonalTargets().empty());
}
