/*
 * Feeds kills to a combo counter and checks what comes out: the overall and per-weapon
 * multipliers, the meter text and the effects they start. The fixture supplies the counter's
 * inputs, a pedestrian limit through a traffic manager of its own and the held weapon and vehicle
 * state through lambdas, so a test sets a field and then reports a kill. From there the
 * multipliers reach a weapon's controller, which writes the meter and starts the effects attached
 * to them. Game time is advanced with Steps at 0.02 s a step, so windows and durations are counted
 * in steps.
 */
#include <map>

#include "character/combo_manager.h"
#include "character/damage_burst_combo.h"
#include "character/enrage_combo.h"
#include "character/experience_burst_combo.h"
#include "character/hp_regen_combo.h"
#include "character/level_manager.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "character/special_weapon_combo_controller.h"
#include "contracts/i_traffic_manager.h"
#include "combat/ranged_weapon.h"
#include "engine/scene/time.h"
#include "progress_fixture.h"
#include "vehicles/vehicle_status.h"

using W = WeaponNameList;

namespace {
class ComboTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    // The traffic object gets a pointer, not a number, so a test can change the limit after it is
    // connected and before the manager wakes.
    traffic.pedestrians = &pedestrians;
    core::Seam<contracts::ITrafficManager>::Connect(&traffic);
  }
  void TearDown() override {
    // The seam outlives the test while the traffic object is a fixture member, so the link has to
    // be cut before the fixture goes.
    core::Seam<contracts::ITrafficManager>::Disconnect(&traffic);
    damage.clear();
    ProgressTest::TearDown();
  }
  ComboManager* Manager(bool withMeter = true) {
    auto* go = engine::GameObject::Create("ComboManager");
    // The object stays inactive while it is filled in, so the manager wakes with its sources and
    // meter parts already set. Activating it first would let it wake with none of them.
    go->SetActive(false);
    auto* cm = go->AddComponent<ComboManager>();
    // Both sources read the fixture's fields at the time of the call. Assigning held or inVehicle
    // between two kills is therefore enough to change what the next kill counts for.
    cm->sources.inVehicle = [this] { return inVehicle; };
    cm->sources.currentWeapon = [this] { return held; };
    if (withMeter) {
      cm->ComboPanel = engine::GameObject::Create("ComboPanel");
      cm->ComboMeterText = engine::GameObject::Create("ComboText")->AddComponent<engine::Text>();
      cm->ComboMeterSlider = engine::GameObject::Create("ComboSlider")->AddComponent<engine::Slider>();
    }
    go->SetActive(true);
    Steps(1);
    return cm;
  }
  // The counter gives each victim its own name, Npc0, Npc1 and so on. With W::None the kill
  // belongs to the weapon in hand; another value credits that ability instead.
  HitEntity* Victim(W ability = W::None) {
    auto* v = Make<HitEntity>("Npc" + std::to_string(victims++));
    v->KilledByAbillity = ability;
    v->ExperienceForAKill = 100;
    return v;
  }
  // The traffic's pedestrian limit.
  struct Traffic final : contracts::ITrafficManager {
    const int* pedestrians = nullptr;
    int GetMaxCountPedestrians() const override { return *pedestrians; }
    Game::Traffic::RoadMap* PedestrianRoadMap() const override { return nullptr; }
    void ResetTransformersSpawnTime() override {}
    const Game::Traffic::RoadMapPoint* ClosestPedestrianPoint(engine::Vector3) override { return nullptr; }
  } traffic;
  static inline std::map<Weapon*, float> damage;
  int pedestrians = 5;
  bool inVehicle = false;
  W held = W::Glock;
  int victims = 0;
};
}  // namespace

TEST_F(ComboTest, TheWindowComesFromThePedestrianCount) {
  // The window is 90 divided by the pedestrian limit: 90 / 5 = 18 s, 90 / 10 = 9 s, 90 / 3 = 30 s.
  // A limit of 0 must not divide and gives 90, the same as a limit of 1.
  const std::pair<int, float> cases[] = {{5, 18}, {10, 9}, {3, 30}, {0, 90}};
  for (auto [n, window] : cases) {
    pedestrians = n;
    auto* cm = Manager();
    EXPECT_FLOAT_EQ(cm->WindowInUse(), window) << n;
    EXPECT_FLOAT_EQ(cm->MaxTimeBetweenKills, window);
    // Clears this round's manager away, so the next limit is read by a fresh one.
    engine::World::Reset();
  }
  auto* go = engine::GameObject::Create("Fixed");
  go->SetActive(false);
  auto* cm = go->AddComponent<ComboManager>();
  // With the automatic window off, the 4 s set here must survive waking, although the traffic
  // manager is still connected and its limit would give another value.
  cm->AutoCalculateMaxTime = false;
  cm->MaxTimeBetweenKills = 4;
  go->SetActive(true);
  Steps(1);
  EXPECT_FLOAT_EQ(cm->WindowInUse(), 4);
  // No panel, text or slider was assigned, which is reported as information and does not stop the
  // manager. The message is compared word for word, spelling included.
  EXPECT_NE(std::find(infos_.begin(), infos_.end(), "Some components of ComboManager was NOT be seted. It's may cause some problems."),
            infos_.end());
}

TEST_F(ComboTest, KillsInTheWindowRaiseTheOverallAndThePerWeaponMultipliers) {
  pedestrians = 30;  // 3 s
  auto* cm = Manager();
  std::vector<std::pair<int, int>> seen;  // (overall, weapon) per kill
  int overallEvents = 0, weaponEvents = 0;
  cm->OverallComboEvent.Add([&](const ComboManager::ComboInfo&) { ++overallEvents; });
  cm->WeaponComboEvent.Add([&](const ComboManager::ComboInfo&) { ++weaponEvents; });
  // Both multipliers are read straight after the call, with no step between, so the count has to
  // be complete when ComboCount returns.
  auto kill = [&](HitEntity* v) {
    cm->ComboCount(v);
    seen.emplace_back(cm->OverallComboInfo().ComboMultiplier, cm->WeaponComboInfo().ComboMultiplier);
  };
  for (int i = 0; i < 3; ++i) {
    kill(Victim());
    Steps(50);
  }
  // Changing the weapon keeps the overall chain, which goes on to 4, but starts the per-weapon
  // count again at 1.
  held = W::Bat;
  kill(Victim());
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 1}}));
  EXPECT_EQ(cm->WeaponComboInfo().WeaponNameInList, W::Bat);
  EXPECT_EQ(cm->ComboMeterText->text(), "");  // nobody wrote the meter
  // An ability kill counts for the ability even with a gun in hand.
  Steps(10);
  kill(Victim(W::SuperKick));
  EXPECT_EQ(cm->OverallComboInfo().WeaponNameInList, W::SuperKick);
  // This kill comes 3.2 s after the first one (160 steps) and still raises the overall count to 5.
  // The 3 s window therefore runs from the latest kill, not from the start of the chain.
  EXPECT_EQ(seen.back(), std::make_pair(5, 1));
  // A vehicle's health is no kill; a kill from a vehicle raises only the overall event.
  kill(Make<Game::Vehicle::VehicleStatus>("Car"));
  EXPECT_EQ(seen.back(), std::make_pair(5, 1));
  inVehicle = true;
  int before = weaponEvents;
  kill(Victim());
  EXPECT_EQ(weaponEvents, before);
  // Six events for seven calls: three Glock kills, one with the bat, one by the ability and one
  // from the vehicle. The destroyed car raised none.
  EXPECT_EQ(overallEvents, 6);
  inVehicle = false;

  // Past the window both multipliers drop to 0 and the next kill starts again at 1.
  Steps(160);
  // The 160 steps are 3.2 s, just over the 3 s window.
  EXPECT_EQ(cm->OverallComboInfo().ComboMultiplier, 0);
  EXPECT_EQ(cm->WeaponComboInfo().ComboMultiplier, 0);
  EXPECT_FLOAT_EQ(cm->TimeLeft(), 0);
  kill(Victim());
  EXPECT_EQ(seen.back(), std::make_pair(1, 1));
  // The player's death resets everything.
  cm->OnPlayerDie(0);
  EXPECT_EQ(cm->OverallComboInfo().ComboMultiplier, 0);
}

TEST_F(ComboTest, ControllersShowTheMeterStartEffectsAndAFinisherLocksTheWeapon) {
  pedestrians = 18;  // 5 s
  auto* cm = Manager();
  auto* gun = engine::GameObject::Create("Gun");
  // The weapon, its controller and both effects share one object that wakes only once all of them
  // are set up, so they find each other complete.
  gun->SetActive(false);
  Weapon* weapon = gun->AddComponent<RangedWeapon>();
  weapon->WeaponNameInList = W::Glock;
  weapon->Name = "Pistol";
  weapon->Damage = 50;
  auto* controller = gun->AddComponent<SpecialWeaponComboController>();
  auto* burst = gun->AddComponent<DamageBurstCombo>();
  burst->MaxStacks = 3;
  auto* finisher = gun->AddComponent<EnrageCombo>();
  finisher->IsFinisher = true;
  finisher->EffectDuration = 2;
  // The number is the multiplier from which a list applies, not the only one at which it does: the
  // burst listed under 1 is started again by the second and third kills.
  controller->comboEffectTriggers = {{1, {burst}}, {4, {finisher}}};
  gun->SetActive(true);
  Steps(1);

  auto kill = [&] {
    cm->ComboCount(Victim());
    Steps(2);
  };
  kill();
  EXPECT_TRUE(cm->ComboPanel->activeSelf());
  EXPECT_EQ(cm->ComboMeterText->text(), "X1 COMBO with Pistol");
  // Each stack adds 5 to the base damage of 50. One stack gives 55 and three give 65, so the
  // growth does not compound.
  EXPECT_FLOAT_EQ(weapon->Damage, 55);
  kill();
  kill();
  EXPECT_FLOAT_EQ(weapon->Damage, 65);
  EXPECT_EQ(burst->CurrentStacks(), 3);
  // The fourth kill reaches the finisher: the effects before it in the pass are stopped (damage
  // back), the finisher runs and the weapon's combos are locked for its 2 s.
  kill();
  EXPECT_TRUE(finisher->IsActive());
  EXPECT_FALSE(burst->IsActive());
  EXPECT_FALSE(controller->ComboAllowed());
  EXPECT_FLOAT_EQ(weapon->Damage, 50);
  kill();  // refused: the meter is hidden
  EXPECT_FALSE(cm->ComboPanel->activeSelf());
  EXPECT_FLOAT_EQ(weapon->Damage, 50);
  Steps(100);
  EXPECT_TRUE(controller->ComboAllowed());
  // Only 102 steps, 2.04 s, have passed since the refused kill, well inside the 5 s window. The 0
  // is thus left by the finisher and its lock, not by a timeout.
  EXPECT_EQ(cm->WeaponComboInfo().ComboMultiplier, 0);
  // Another weapon kind is not this controller's.
  held = W::Bat;
  kill();
  EXPECT_FALSE(cm->ComboPanel->activeSelf());
  // An overall controller names the kind of the last kill.
  engine::Object::Destroy(gun);
  auto* any = Make<SpecialWeaponComboController>("Overall");
  any->WeaponDependent = false;
  Steps(1);
  kill();
  // The text is an X, the multiplier and then the rest. Finding the rest at index 2 means a
  // one-digit multiplier without fixing which digit it is.
  EXPECT_EQ(cm->ComboMeterText->text().rfind(" COMBO with Bat"), 2u);
  // A second update within the cooldown is dropped; a hiding one never is.
  cm->ComboMeterUpdateCooldown = 10;
  // The meter was last written no more than two steps, 0.04 s, ago, far inside the 10 s cooldown.
  cm->UpdateComboMeter(9, "Bat", false);
  EXPECT_NE(cm->ComboMeterText->text(), "X9 COMBO with Bat");
  cm->UpdateComboMeter(0, "", true);
  EXPECT_EQ(cm->ComboMeterText->text(), "");
}

TEST_F(ComboTest, BuffsStackUpToTheirLimitAndEndByThemselves) {
  auto* enrage = Make<EnrageCombo>("Enrage");
  enrage->MaxStacks = 2;
  enrage->EffectDuration = 1;
  enrage->StartEffect();
  Steps(25);
  enrage->StartEffect();  // restarts its second
  enrage->StartEffect();  // at the limit: only the timer
  EXPECT_EQ(enrage->CurrentStacks(), 2);
  // The restart at 0.5 s moved the end to 1.5 s. After these 40 steps it is 1.3 s, when the first
  // timer alone would already have run out; 15 more make 1.6 s and the buff is over.
  Steps(40);
  EXPECT_TRUE(enrage->IsActive());
  Steps(15);
  EXPECT_FALSE(enrage->IsActive());
  EXPECT_EQ(enrage->CurrentStacks(), 0);

  auto* stackable = Make<EnrageCombo>("Stackable");
  stackable->StackableDuration = true;
  stackable->EffectDuration = 1;
  float start = engine::Time::time();
  for (int i = 0; i < 3; ++i) stackable->StartEffect();
  // Each start adds its full second to the end instead of restarting it: 3 starts, 3 s.
  EXPECT_FLOAT_EQ(stackable->TimeToStop(), start + 3);

  auto* forever = Make<EnrageCombo>("Forever");
  // A duration of 0 means no end at all, so the buff is still on after 500 steps, or 10 s.
  forever->EffectDuration = 0;
  forever->StartEffect();
  Steps(500);
  EXPECT_TRUE(forever->IsActive());

  // A multiplier taken as the stack count: multiplier 3 applies the effect at 4 stacks; at the
  // limit or above no stack effect is applied.
  auto* counted = Make<EnrageCombo>("Counted");
  counted->MaxStacks = 5;
  counted->MultAsStackCount = true;
  ComboManager::ComboInfo info;
  info.ComboMultiplier = 3;
  counted->StartEffect(info);
  // The multiplier 3 is taken as the count and applying the effect adds one more, giving 4. Below,
  // 6 is past the limit of 5, so nothing is applied and the count stays 6 without being cut to the
  // limit.
  EXPECT_EQ(counted->CurrentStacks(), 4);
  info.ComboMultiplier = 6;
  counted->StartEffect(info);
  EXPECT_EQ(counted->CurrentStacks(), 6);
}

TEST_F(ComboTest, InstantBonusesGrowWithTheMultiplierUpToTheirCap) {
  Info();
  Make<LevelManager>("LevelManager");
  auto* player = Make<Player>("Player");
  player->Health.Setup(100, 200);
  Make<PlayerInteractionsManager>("PlayerInteractionsManager")->Player = player;
  auto* exp = Make<ExperienceBurstCombo>("Exp");
  auto* hp = Make<HPRegenCombo>("Hp");
  Steps(1);
  ComboManager::ComboInfo info;
  // The experience bonus is tied to the last victim, here one worth 100.
  info.LastVictim = Victim();
  // With this setup, experience grows by 5 per multiplier and health by 10, each capped at 100. So
  // 4 gives 20 and 40, 12 gives 60 and a capped 120, and 30 reaches both caps.
  struct Case {
    int mult;
    int exp;
    float hp;
  } cases[] = {{4, 20, 40}, {30, 100, 100}, {12, 60, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mult);
    info.ComboMultiplier = c.mult;
    // Gains pile up on one player, so differences are compared. Their sum, 180, stays below the
    // 1100 of the first level-up, which would take experience away.
    int before = PlayerInfoManager::Experience();
    float health = player->Health.Current;
    exp->StartEffect(info);
    hp->StartEffect(info);
    EXPECT_EQ(PlayerInfoManager::Experience() - before, c.exp);
    EXPECT_FLOAT_EQ(player->Health.Current - health, c.hp);
  }
  // The heals add 40 + 100 + 100 = 240, more than either number given to Setup.
  EXPECT_GT(player->Health.Current, player->Health.Max);  // not capped here
}

TEST_F(ComboTest, ThePlayersKillsReachTheCounterThroughTheEntityRegistry) {
  auto* player = Make<Player>("Hero");
  Make<PlayerInteractionsManager>("PlayerInteractionsManager")->Player = player;
  auto* cm = Manager();
  Victim()->Die(player);
  // Two deaths with no step between them must still count as two kills.
  Victim()->Die(player);
  EXPECT_EQ(cm->OverallComboInfo().ComboMultiplier, 2);
  Victim()->Die(Victim());  // somebody else's kill is no combo
  Victim()->Die();
  EXPECT_EQ(cm->OverallComboInfo().ComboMultiplier, 2);
  // A manager gone no longer hears the registry.
  engine::Object::DestroyImmediate(cm->gameObject());
  Victim()->Die(player);
}
