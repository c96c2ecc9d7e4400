// The player's control loop on the hero's template and real physics: move states, stamina, falls,
// the flight ceiling, drowning and resurrection; and the player manager's model switching.
#include <cmath>

#include "camera/effects/effect_manager.h"
#include "camera/effects/fall.h"
#include "camera/effects/sprint_shake.h"
#include "camera/input/input_manager.h"
#include "contracts/character_stat_display.h"
#include "character/player_initializer.h"
#include "character/player_manager.h"
#include "character/player_setuper.h"
#include "character/player_setuper_helper.h"
#include "character/upgrade_list.h"
#include "character/super_landing_ability.h"
#include "combat/explosion.h"
#include "combat/explosion_sfx.h"
#include "combat/install.h"
#include "combat/ranged_weapon.h"
#include "core/pool_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "combat/weapon_controller.h"
#include "tests/character/movement_fixture.h"
#include "tests/support/camera_input.h"
#include "services/ads_manager.h"
#include "services/helpfull_ads_manager.h"
#include "ui/danger_indicator.h"
#include "ui/mini_map.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Game::Character::Input::InputManager;
namespace CameraEffects = Game::Character::CameraEffects;

// Counts the blinks of a gauge display.
class BlinkCounter : public CharacterStatDisplay {
 public:
  int blinks = 0;
  void UpdateDisplayValue() override {}
  // Counts the call whatever the amount, so a test can tell that the gauge was told to react.
  void OnChanged(float) override { ++blinks; }
};

// A rewarded video is always ready.
class ReadyAds : public IAdsController {
 public:
  void ShowInterstitial() override {}
  bool IsRewardReady() const override { return true; }
  // The callback is dropped, so a shown video does not pay out and stamina stays as the test set
  // it.
  void ShowRewarded(std::function<void()>) override {}
};

// Puts a Player on a spawned hero and lets the player's own loop drive it, with inputs written
// straight into the input manager. Derived fixtures call this SetUp first and then add weapons or
// a landing blast.
class PlayerTest : public movement_test::MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    Ground();
    hero = Spawn({0, 0, 0});
    // Without this the fixture's driver would also call Move on each step, and the controller
    // would get two inputs.
    hero.driver->controller = nullptr;  // the player's loop drives the controller
    player = hero.go->AddComponent<Player>();
    // The statistics have to be in place before Initialization, which takes the maximum health and
    // stamina from them.
    player->stats.upgradeValues = engine::Resources::Load<UpgradeList>("Upgrades/PlayerUpgrades");
    player->controls.StaminaPerSprint = 10;
    player->Ragdoll = engine::Resources::Load<engine::GameObject>("Prefabs/HeroRagdoll");
    // Comes after Ragdoll has been assigned, because the double is made from that template.
    engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();  // makes the ragdoll double
    inputs = test_support::AddCameraInput();
    player->Initialization(true, true);
    // A camera behind the hero looking north.
    camera = engine::GameObject::Create("Camera")->transform();
    camera->set_position({0, 2, -5});
    player->cam = camera;
    Steps(5);
  }
  template <typename T>
  void Set(InputType type, T value) {
    // Writes the record directly, so the input counts as held on all following steps until Clear
    // is called.
    auto& record = inputs->GetInput(type);
    record.Valid = true;
    record.Value = value;
  }
  // Marks the record as not valid but leaves its value, so a later press has to go through Set
  // again.
  void Clear(InputType type) { inputs->GetInput(type).Valid = false; }

  Hero hero;
  Player* player = nullptr;
  InputManager* inputs = nullptr;
  engine::Transform* camera = nullptr;
};

TEST_F(PlayerTest, SetUpTakesHealthAndStaminaFromTheStatistics) {
  EXPECT_FLOAT_EQ(player->Health.Max, 100);
  EXPECT_FLOAT_EQ(player->Health.Current, 100);
  EXPECT_FLOAT_EQ(player->Health.RegenPerSecond, 0.2f);
  EXPECT_FLOAT_EQ(player->stats.stamina.Max, 100);
  // 100 points in 60 s: an empty gauge takes a minute to fill.
  EXPECT_FLOAT_EQ(player->stats.stamina.RegenPerSecond, 100.0f / 60.0f);
  EXPECT_TRUE(player->Initialized());
  EXPECT_TRUE(log.Contains("Can't find agent"));  // the bare template carries no agent
}

TEST_F(PlayerTest, TheMoveStateFollowsTheInputsAndPicksTheCameraConfiguration) {
  AttackState none;
  none.Clear();
  AttackState ranged = none;
  ranged.RangedAttackState = RangedAttackState::Idle;
  // The cases also fix the order of precedence: sprint beats crouch, aim beats crouch, and sprint
  // needs ground contact. Aiming is one state with two camera configurations, chosen by whether
  // the attack state has a ranged part.
  struct Case {
    const char* what;
    bool sprint, crouch, aim, onGround;
    AttackState attack;
    Player::MoveState state;
    const char* config;
  } cases[] = {
      {"nothing", false, false, false, true, none, Player::MoveState::Default, "Default"},
      {"sprint on the ground", true, false, false, true, none, Player::MoveState::Sprint, "Sprint"},
      {"sprint in the air", true, false, false, false, none, Player::MoveState::Default, "Default"},
      {"sprint wins over crouch", true, true, false, true, none, Player::MoveState::Sprint, "Sprint"},
      {"crouch", false, true, false, true, none, Player::MoveState::Crouch, "Crouch"},
      {"aim without a gun's attack state", false, false, true, true, none, Player::MoveState::Aim, "MeleeAim"},
      {"aim with a gun", false, true, true, true, ranged, Player::MoveState::Aim, "Aim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Inputs are replaced as a whole, so a flag from the previous case cannot decide this one.
    player->controls.inputs = Player::Inputs{};
    player->controls.inputs.sprint = c.sprint;
    player->controls.inputs.crouch = c.crouch;
    hero.controller->AnimOnGround = c.onGround;
    player->UpdateMoveState(c.aim, c.attack);
    EXPECT_EQ(player->state, c.state);
    EXPECT_STREQ(character::PlayerCameraPresenter::CameraConfigFor(player->state, c.attack), c.config);
  }
  EXPECT_STREQ(character::PlayerCameraPresenter::CameraConfigFor(Player::MoveState::Fly, none), "SuperFly");
  EXPECT_STREQ(character::PlayerCameraPresenter::CameraConfigFor(Player::MoveState::FlySprint, none), "SuperFlySprint");
}

TEST_F(PlayerTest, HoldingFlyTogglesSuperFlightOnceAndAgainOnlyAfterTheDebounce) {
  hero.controller->superFlight.UseSuperFly = true;
  // The input stays held throughout, so any repeated toggle comes from the interval having passed
  // and not from a new press.
  Set(InputType::Fly, true);
  std::vector<float> toggles;
  bool flying = player->IsFlying();
  for (int i = 0; i < 50; ++i) {  // a second
    // The state is remembered before the step because a toggle first changes the flight mode and
    // leaves the move state for a later step.
    Player::MoveState before = player->state;
    Steps(1);
    if (player->IsFlying() != flying) {
      flying = player->IsFlying();
      toggles.push_back(engine::Time::time());
      EXPECT_EQ(player->state, before) << "the toggle step keeps the state";
    }
  }
  ASSERT_GE(toggles.size(), 2u);
  for (size_t i = 1; i < toggles.size(); ++i) {
    // The gap has to be longer than the interval, but by less than two steps (0.04 s), so the
    // toggle happens almost as soon as it is allowed.
    EXPECT_GT(toggles[i] - toggles[i - 1], Player::MoveStateSwitchInterval);
    EXPECT_LT(toggles[i] - toggles[i - 1], Player::MoveStateSwitchInterval + 2 * kStep);
  }
  // Letting go takes the state the switch left.
  Clear(InputType::Fly);
  Steps(1);
  EXPECT_EQ(player->state, player->IsFlying() ? Player::MoveState::Fly : Player::MoveState::Default);
  // The pending switch must be used up once the state has been taken over, or it would be applied
  // again.
  EXPECT_FALSE(player->needToSwitchDefMoveState);
}

TEST_F(PlayerTest, SprintingSpendsStaminaAndForcesForwardWhileTooLittleStaminaDropsTheSprint) {
  Set(InputType::Sprint, true);
  Set(InputType::Move, Vector2(0.3f, -1.0f));  // backwards: a sprint runs forward anyway
  Vector3 start = hero.position();
  Steps(100);  // 2 s
  // Two seconds at 10 per second cost 20, which leaves about 80. The tolerance of 1 covers a few
  // steps more or less of sprinting.
  EXPECT_NEAR(player->stats.stamina.Current, 100 - 2 * 10, 1.0f);
  // The stick was pulled back to -1, and the sprint has overwritten it with full forward.
  EXPECT_FLOAT_EQ(player->controls.inputs.moveInput.y, 1);
  EXPECT_GT(hero.position().z - start.z, 4);
  EXPECT_EQ(player->state, Player::MoveState::Sprint);

  // The bar is attached here, so it counts the warning for a refused sprint and nothing from the
  // two seconds before.
  auto* bar = hero.go->AddComponent<BlinkCounter>();
  player->controls.staminaStatBar = bar;
  // Half of what a sprint asks for. The step has to clear the sprint input itself, not just the
  // state, and make the gauge react.
  player->stats.stamina.Current = 5;  // below the sprint cost of 10
  Steps(1);
  EXPECT_FALSE(player->controls.inputs.sprint);
  EXPECT_GE(bar->blinks, 1);
  EXPECT_NE(player->state, Player::MoveState::Sprint);
}

// The rewarded stamina help is offered once when stamina runs low, not on every step it stays low;
// running low again after a refill offers it again.
TEST_F(PlayerTest, RunningLowOnStaminaOffersTheRewardedHelpOncePerDip) {
  AdsManager::SetController(std::make_shared<ReadyAds>());
  auto* help = engine::GameObject::Create("HelpfullAdsManager")->AddComponent<HelpfullAdsManager>();
  help->HelpTimerLength = -1;  // any answered offer may be followed by another at once
  help->helps = {{HelpfullAdsType::Stamina, "more stamina?"}};
  int offers = 0;
  // Answers an offer in the step in which it appears, so it cannot hide a second one. If help were
  // offered on all low steps, 50 steps would count up to 50 offers and not 1.
  auto stepAndDecline = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      if (!help->OfferShown()) continue;
      ++offers;
      help->SelectionChoosed(false);
    }
  };
  player->controls.StaminaRefillDelay = Player::StaminaRefillDelayTimeout;  // no refill within the second
  player->stats.stamina.Current = 1;  // below a jump's cost
  stepAndDecline(50);
  EXPECT_EQ(offers, 1);
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, 1);

  player->stats.stamina.Current = 100;
  // One step at full stamina makes no offer but ends the dip, which is what allows the next offer.
  stepAndDecline(1);
  EXPECT_EQ(offers, 1);
  player->stats.stamina.Current = 1;
  stepAndDecline(50);
  EXPECT_EQ(offers, 2);
}

TEST_F(PlayerTest, StaminaRefillsOnlyAfterTheDelayAndNeverWhileRunningForward) {
  player->stats.stamina.Current = 50;
  player->controls.StaminaRefillDelay = Player::StaminaRefillDelayTimeout;
  Steps(70);  // 1.4 s: still within the delay
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, 50);
  Steps(60);  // past the delay: 1.2 s of refill at 100/60 per second at most
  // 130 steps are 2.6 s in all. With the delay of 1.5 s taken off, about 1.1 s of refill at 1.67
  // per second remain, so the gauge should stand near 51.8.
  float refilled = player->stats.stamina.Current;
  EXPECT_GT(refilled, 50.5f);
  EXPECT_LT(refilled, 52.1f);

  // Running forward at full stick (forward amount 0.5 or more) refills nothing.
  Set(InputType::Move, Vector2(0, 1));
  // The forward amount needs time to build up. The first second brings it to 0.5 or more, and the
  // second one is measured.
  Steps(50);
  ASSERT_GE(hero.controller->GetForwardAmount(), 0.5f);
  float running = player->stats.stamina.Current;
  Steps(50);
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, running);

  // A jump costs its stamina and restarts the delay.
  Clear(InputType::Move);
  // The hero slows down first, so the jump is charged from a gauge that is no longer blocked by
  // running.
  Steps(50);
  float beforeJump = player->stats.stamina.Current;
  player->ChangeStaminaForJump();
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, beforeJump - player->controls.StaminaPerJump);
  EXPECT_FLOAT_EQ(player->controls.StaminaRefillDelay, 1.5f);
}

// Damage is (speed - 10) squared x mass / 75. At 12 with 75 kg that is 2 x 2 x 1 = 4, and at 20
// with 70 kg it is 100 x 70 / 75 = 93.3. At exactly 10 and in water it is 0.
TEST_F(PlayerTest, HardLandingsCostTheSquareOfTheSpeedOverTenTimesTheMass) {
  struct Case {
    const char* what;
    float speed, mass;
    bool inWater;
    float damage;
  } cases[] = {
      {"12 with 75 kg", 12, 75, false, 4},
      {"exactly 10", 10, 75, false, 0},
      {"20 with 70 kg", 20, 70, false, 100 * 70 / 75.0f},
      {"in water", 30, 75, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A thousand points keep the hero alive through the hardest landing, as a death would take the
    // body out of the remaining cases.
    player->Health.Setup(1000, 1000);
    player->rigidbody->set_mass(c.mass);
    player->IsInWater = c.inWater;
    player->RDCollInvul(true);  // no knock-down, so the body stays for the next case
    // The sideways parts 3 and 1 must not count. The vertical speed alone enters the formula.
    player->OnFallImpact(Vector3(3, -c.speed, 1));
    player->RDCollInvul(false);
    EXPECT_NEAR(1000 - player->Health.Current, c.damage, 1e-3);
    // The type is checked where damage is due, since a harmless landing leaves the previous value
    // in place.
    if (c.damage > 0) {
      EXPECT_EQ(player->LastDamageType, DamageType::Collision);
    }
  }
}

TEST_F(PlayerTest, AFallOnRealPhysicsHurtsByTheFormulaFromTheLandingSpeed) {
  Vector3 landing;
  // Listens on the same callback that reports the landing, so the expected damage is computed from
  // the real impact speed and not from an ideal fall.
  hero.controller->OnFallImpactCallback.Add([&](Vector3 v) { landing = v; });
  hero.go->transform()->set_position({0, 20, 0});
  // Three seconds, while a free fall of 20 m takes about 2 s.
  Steps(150);
  ASSERT_LT(landing.y, -10);
  float over = std::fabs(landing.y) - 10;
  // A landing at 18 would be 8 over the limit and cost a 75 kg hero 64.
  EXPECT_NEAR(100 - player->Health.Current, over * over * player->rigidbody->mass() / 75, 0.5f);
  EXPECT_NE(player->CurrentRagdoll(), nullptr) << "a knock-down follows unless immune";
}

// The super landing: no damage to the hero, a pooled blast around it that spares the hero.
class SuperLandingTest : public PlayerTest {
 protected:
  // Adds the pool and the explosion effects before any landing can ask for a blast, then the
  // blast's template and a target for it.
  void SetUp() override {
    PlayerTest::SetUp();
    engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    engine::GameObject::Create("ExplosionSFX")->AddComponent<ExplosionSFX>();
    auto* blast = engine::GameObject::CreateTemplate("LandingBlast")->AddComponent<Explosion>();
    // The mask takes in the Character and SmallDynamic layers, which are those of the bystander
    // and of the crate in the real fall.
    blast->AffectedLayerMask = engine::LayerMask::GetMask({"Character", "SmallDynamic"});
    blast->ExplosionRange = 6;
    blast->MaxDamage = 50;
    blast->ChangeHumanOnRagdoll = true;
    player->LandingExplosionPrefab = blast->gameObject();
    player->UseSuperLandingExplosion = true;
    // Someone standing 3 m away.
    auto* go = engine::GameObject::Create("Bystander");
    go->set_layer(engine::LayerMask::NameToLayer("Character"));
    // The box is 1.8 m high and centred at 0.9, so it stands on the ground, 3 m from the hero and
    // well within the blast's range of 6.
    go->transform()->set_position({3, 0.9f, 0});
    go->AddComponent<engine::BoxCollider>()->set_size({0.5f, 1.8f, 0.5f});
    bystander = go->AddComponent<HitEntity>();
    bystander->Health.Setup(100, 100);
  }
  void TearDown() override {
    // The ability is global and would carry over into the next test, so it is switched off before
    // the world is taken down.
    SuperLandingAbility::SetEnabled(false, nullptr);
    PlayerTest::TearDown();
  }
  void EnableSuperLanding(bool on) {
    // The order matters: the ability changes first, then the player chooses its landing rule again
    // from the new setting.
    SuperLandingAbility::SetEnabled(on, hero.controller);
    player->UpdateOnFallImpact();
  }
  HitEntity* bystander = nullptr;
};

TEST_F(SuperLandingTest, TheLandingRuleFollowsTheAbilityAndTheBlastNeedsSpeedTimeAndDryGround) {
  // The cases change one condition at a time from the working blast: ability, downward speed, the
  // blast switch or water. Sideways speed of 20 does not help when the fall itself is at 1. The
  // plain landing at 15 costs 5 x 5 x 70 / 75 = 23.3.
  struct Case {
    const char* what;
    bool ability;
    bool explosion;
    bool inWater;
    Vector3 velocity;
    float heroDamage;
    bool blast;
  };
  const Case cases[] = {
      {"plain landing", false, true, false, {0, -15, 0}, 25.0f * 70 / 75, false},
      {"super landing", true, true, false, {0, -15, 0}, 0, true},
      {"super landing, too slow", true, true, false, {0, -4.9f, 0}, 0, false},
      {"super landing, fast only sideways", true, true, false, {20, -1, 20}, 0, false},
      {"super landing without the blast", true, false, false, {0, -15, 0}, 0, false},
      {"super landing in water", true, true, true, {0, -15, 0}, 0, false},
  };
  player->rigidbody->set_mass(70);
  player->RDCollInvul(true);  // the plain rule's knock-down would take the hero away
  // Within 2 s of the scene's start a super landing never blasts.
  EnableSuperLanding(true);
  // Calls the landing callback directly, with 0.1 s of the scene played so far. The 100 steps
  // after it add 2 s and take the scene past the limit.
  hero.controller->OnFallImpactCallback.Invoke(Vector3(0, -15, 0));
  EXPECT_FLOAT_EQ(bystander->Health.Current, 100) << "too soon after the scene started";
  Steps(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnableSuperLanding(c.ability);
    player->UseSuperLandingExplosion = c.explosion;
    player->IsInWater = c.inWater;
    // Both are healed before the landing, and the bystander's Dead flag is cleared, so that hits
    // do not add up over the cases.
    player->Health.Setup(100, 100);
    bystander->Health.Setup(100, 100);
    bystander->Dead = false;
    hero.controller->OnFallImpactCallback.Invoke(c.velocity);
    player->IsInWater = false;
    EXPECT_NEAR(100 - player->Health.Current, c.heroDamage, 1e-3);
    if (c.blast) {
      EXPECT_LT(bystander->Health.Current, 100);
      // Being named as the initiator credits the hero with the hit, as the bystander's last owner
      // shows.
      EXPECT_EQ(bystander->LastHitOwner.get(), player) << "the hero is the blast's initiator";
    } else {
      EXPECT_FLOAT_EQ(bystander->Health.Current, 100);
    }
  }
}

TEST_F(SuperLandingTest, AFallOnRealPhysicsBlastsTheNeighboursAndLeavesTheHeroUnhurtOnItsFeet) {
  EnableSuperLanding(true);
  Steps(100);  // past the first 2 s of the scene
  // A loose prop beside the landing place.
  auto* crate = engine::GameObject::Create("Crate");
  crate->set_layer(engine::LayerMask::NameToLayer("SmallDynamic"));
  crate->transform()->set_position({0, 0.4f, 2});
  // An edge of 0.8 m with its centre at 0.4 puts the crate on the ground, 2 m north of the landing
  // point.
  crate->AddComponent<engine::BoxCollider>()->set_size({0.8f, 0.8f, 0.8f});
  auto* prop = crate->AddComponent<PseudoDynamicObject>();
  hero.go->transform()->set_position({0, 20, 0});
  Steps(150);
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max) << "no damage, nor the hero's own blast";
  EXPECT_EQ(player->CurrentRagdoll(), nullptr) << "not knocked down";
  EXPECT_LT(bystander->Health.Current, 100);
  // A single blast takes at most 50 of the bystander's 100, so the limit of 15 leaves a wide
  // margin.
  EXPECT_GT(bystander->Health.Current, 50 * 0.3f) << "one blast, weaker with the distance";
  // The prop has a body once the blast has set it loose. It must also have moved away from the
  // landing point, beyond its start at z = 2.
  ASSERT_NE(prop->Body(), nullptr) << "the prop was thrown";
  EXPECT_GT(prop->transform()->position().z, 2.05f);
}

TEST_F(PlayerTest, AboveTheFlightCeilingDamageAccruesEachStep) {
  hero.controller->superFlight.UseSuperFly = true;
  // The height limit applies to flight alone. The last lines of the test put the default state
  // back and expect the hero to be no longer too high.
  player->defMoveState = Player::MoveState::Fly;
  player->rigidbody->set_useGravity(false);
  // No gravity and a kinematic body keep the hero 10 m above the ceiling, so the damage runs for
  // all ten steps.
  player->rigidbody->set_isKinematic(true);
  hero.go->transform()->set_position({0, hero.controller->superFlight.MaxHigh + 10, 0});
  player->Immortal = false;
  auto* danger = engine::GameObject::Create("DangerIndicator")->AddComponent<DangerIndicator>();
  float before = player->Health.Current;
  Steps(10);
  // The value is a rate per second despite its name: ten steps of 0.02 s cost 0.2 of it.
  EXPECT_NEAR(before - player->Health.Current, hero.controller->superFlight.OverHighDamagePerTic * 10 * kStep, 0.3f);
  EXPECT_TRUE(player->ToHighToFly());
  EXPECT_TRUE(danger->IsActive()) << "the warning shows above the ceiling";
  hero.go->transform()->set_position({0, hero.controller->superFlight.MaxHigh - 10, 0});
  Steps(1);
  EXPECT_FALSE(danger->IsActive()) << "and goes once the height drops";
  player->defMoveState = Player::MoveState::Default;
  EXPECT_FALSE(player->ToHighToFly());
}

TEST_F(PlayerTest, SprintingShakesTheCameraAndLandingsDipItOnlyAfterTheFirstFiveSeconds) {
  auto* effects = engine::GameObject::Create("Effects")->AddComponent<CameraEffects::EffectManager>();
  effects->Create(CameraEffects::Type::SprintShake);
  Steps(1);  // the effect has started, as in a scene with a camera
  Set(InputType::Move, Vector2(0, 1));
  Set(InputType::Sprint, true);
  // Sprinting needs a few steps to become the move state, and the camera effect follows that
  // state.
  Steps(3);
  ASSERT_EQ(player->state, Player::MoveState::Sprint);
  auto* shake = effects->GetComponent<CameraEffects::SprintShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_TRUE(shake->Playing);
  EXPECT_TRUE(shake->Loop);
  Clear(InputType::Sprint);
  Steps(2);
  EXPECT_NE(player->state, Player::MoveState::Sprint);
  EXPECT_FALSE(shake->Playing) << "stopped when the sprint ends";
  Clear(InputType::Move);

  // A landing at 7 is too slow to hurt, so this is about the camera alone. About 0.2 s of the
  // scene have passed.
  player->OnFallImpact(Vector3(0, -7, 0));
  EXPECT_EQ(effects->GetComponent<CameraEffects::Fall>(), nullptr) << "too soon after the scene loaded";
  // Another 5 s take the scene past the quiet period after loading.
  Steps(250);
  // The sideways part of 2 is left out of the effect, and the downward -7 is stored as a positive
  // 7.
  player->OnFallImpact(Vector3(2, -7, 0));
  auto* fall = effects->GetComponent<CameraEffects::Fall>();
  ASSERT_NE(fall, nullptr);
  EXPECT_TRUE(fall->Playing);
  EXPECT_FLOAT_EQ(fall->ImpactVelocity, 7) << "the vertical landing speed";
}

TEST_F(PlayerTest, TheResetInputResurrectsTheDeadOnlyAndRefillsThem) {
  // Alive: a reset changes nothing.
  player->Health.Current = 40;
  player->stats.stamina.Current = 30;
  Set(InputType::Reset, true);
  Steps(1);
  // One step of natural recovery, 0.2 x 0.02 = 0.004, is the one change a living player may see.
  EXPECT_FLOAT_EQ(player->Health.Current, 40 + player->Health.RegenPerSecond * kStep);
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, 30);
  Clear(InputType::Reset);

  player->Die();
  ASSERT_TRUE(player->Dead);
  EXPECT_FALSE(hero.go->activeSelf()) << "the dead player lies as its ragdoll";
  auto* map = engine::GameObject::Create("MiniMap")->AddComponent<MiniMap>();
  // The map is pointed at the ragdoll first, so the return to the player can be told from a target
  // that was there all along.
  map->SetTarget(player->CurrentRagdoll());
  // The player object is inactive, so the reset comes through the call the loop makes.
  player->Resurrect(true);
  EXPECT_EQ(map->Target.get(), hero.go) << "the minimap follows the player again";
  EXPECT_FALSE(player->Dead);
  EXPECT_TRUE(hero.go->activeSelf());
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, player->stats.stamina.Max);
  EXPECT_EQ(player->CurrentRagdoll(), nullptr);
  EXPECT_EQ(player->state, Player::MoveState::Default);
}

TEST_F(PlayerTest, DrowningInRobotFormCostsTheFullHealthOverDamagePerDrowSeconds) {
  auto* water = engine::GameObject::Create("Water");
  water->set_layer(engine::LayerMask::NameToLayer("Water"));
  // The object is at y = 3 and the box's centre 3 m lower at 0, so the water reaches from -3 to 3
  // and the hero on the ground stands 3 m deep.
  water->transform()->set_position({0, 3, 0});
  auto* box = water->AddComponent<engine::BoxCollider>();
  box->set_isTrigger(true);
  box->set_size({20, 6, 20});
  box->set_center({0, -3, 0});
  player->IsTransformer = true;
  player->stats.stamina.Current = 100;  // stamina does not matter in robot form
  // A few steps let the hero notice the water before the measurement starts.
  Steps(5);
  float before = player->Health.Current;
  Steps(50);
  EXPECT_TRUE(player->IsDrowning);
  // DamagePerDrow divides the full health, so it acts as the number of seconds to drown and a
  // larger value drowns more slowly. 50 steps are one second's share.
  EXPECT_NEAR(before - player->Health.Current, player->Health.Max / player->DamagePerDrow * 50 * kStep, 0.5f);
}

// ---- shooting and death ----

// The hero holding a weapon from data/ in its weapon controller; the attack states of its
// animator strike or fire it once per pass while the fire input is held.
class ArmedPlayerTest : public PlayerTest {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which spawns the hero and its animator.
    combat::Install();  // the attack states' animation hooks
    PlayerTest::SetUp();
    controller = hero.go->AddComponent<::WeaponController>();
    controller->Initialization();
    player->Initialization(false, true);  // the body takes the controller
  }
  // Made current; every attack it performs is counted in attacks.
  Weapon* Hold(const std::string& name) {
    engine::GameObject* tpl = engine::Resources::Load<engine::GameObject>("Prefabs/Weapons/" + name);
    EXPECT_NE(tpl, nullptr) << name;
    if (!tpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tpl, hero.go->transform(), false);
    copy->transform()->set_localPosition({0.3f, 1.3f, 0.4f});
    auto* weapon = copy->GetComponent<Weapon>();
    EXPECT_NE(weapon, nullptr) << name;
    if (!weapon) return nullptr;
    // Plenty of spare rounds, so that holding fire through all phases cannot run the gun dry.
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->AmmoOutOfCartridgeCount = 500;
    controller->AddWeaponInList(weapon);
    // The weapon was added at the end of the list, so its index is the size minus one. Earlier
    // weapons stay in the list when a case brings a new one.
    controller->InitWeapon(static_cast<int>(controller->Weapons.size()) - 1);
    weapon->PerformAttackEvent.Add([this](Weapon*) { ++attacks; });
    return weapon;
  }
  // Gives 0 for a melee weapon, so the ammo checks hold for the bat without a branch of their own.
  static int Ammo(Weapon* w) {
    auto* gun = dynamic_cast<RangedWeapon*>(w);
    return gun ? gun->AmmoCount() : 0;
  }
  ::WeaponController* controller = nullptr;
  int attacks = 0;
};

TEST_F(ArmedPlayerTest, ADeadHeroAttacksNoMoreAndAfterResurrectionOnlyOnANewPress) {
  struct Case {
    const char* what;
    const char* weapon;
    bool ragdoll;  // without one the dead body stays where it fell and its loop goes on
  } cases[] = {
      {"a pistol", "Glock", true},
      {"an assault rifle", "Ak74", true},
      {"an assault rifle, the body kept", "Ak74", false},
      {"a bat", "Bat", true},
  };
  PlayerManager* players = PlayerManager::Instance();
  ASSERT_NE(players, nullptr);
  // Kept aside because one case clears the manager's ragdoll and the cases after it need it back.
  engine::GameObject* ragdoll = players->PlayerRagdoll.get();
  ASSERT_NE(ragdoll, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Weapon* weapon = Hold(c.weapon);
    ASSERT_NE(weapon, nullptr);
    players->PlayerRagdoll = c.ragdoll ? ragdoll : nullptr;
    attacks = 0;
    int full = Ammo(weapon);
    Set(InputType::Fire, true);
    Steps(100);
    EXPECT_GE(attacks, 2) << "holding fire keeps attacking";
    // A gun spends one round for each counted attack, while a melee weapon spends nothing.
    EXPECT_EQ(full - Ammo(weapon), weapon->Archetype == WeaponArchetype::Ranged ? attacks : 0);

    player->OnHit(DamageType::Bullet, nullptr, 1000, player->transform()->position(), Vector3::forward(), 0);
    ASSERT_TRUE(player->Dead);
    // With a ragdoll the hero is switched off. Without one it stays active, which is the harder
    // case because its loop and animator go on running.
    EXPECT_EQ(hero.go->activeSelf(), !c.ragdoll);
    attacks = 0;
    int atDeath = Ammo(weapon);
    Steps(50);
    EXPECT_EQ(attacks, 0) << "fire still held for a second after death";

    // The trigger let go while dead; the death sequence brings the player back between physics
    // steps, so the animator runs before the loop has read the inputs again.
    Clear(InputType::Fire);
    Steps(5);
    player->Resurrect(true);
    ASSERT_FALSE(player->Dead);
    // Two frames of 0.004 s make 0.008 s, less than one physics step of 0.02. The animator can
    // therefore advance while the loop still holds the inputs read before the death.
    engine::World::Current().Run(2, 0.004f);
    Steps(25);
    EXPECT_EQ(attacks, 0) << "no attack on resurrection without a press";
    EXPECT_EQ(Ammo(weapon), atDeath);

    Set(InputType::Fire, true);
    Steps(100);
    EXPECT_GE(attacks, 2) << "a new press attacks again";
    // The trigger is let go before the next case, so the new weapon starts with a fresh press.
    Clear(InputType::Fire);
    Steps(5);
  }
}

// ---- the player manager ----

class PlayerManagerTest : public movement_test::MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    Ground();
    hero = Spawn({0, 0, 0});
    hero.driver->controller = nullptr;
    // The hero is inactive while its components are added, so they wake together when it is
    // switched on, with the statistics and ragdoll already assigned.
    hero.go->SetActive(false);
    auto* p = hero.go->AddComponent<Player>();
    p->stats.upgradeValues = engine::Resources::Load<UpgradeList>("Upgrades/PlayerUpgrades");
    p->Ragdoll = engine::Resources::Load<engine::GameObject>("Prefabs/HeroRagdoll");
    hero.go->AddComponent<PlayerInitializer>();
    hero.go->AddComponent<PlayerSetuperHelper>();
    hero.go->SetActive(true);
    // Created after the hero is active, because the manager takes the player it finds in the
    // scene.
    manager = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    Steps(2);
  }
  Hero hero;
  PlayerManager* manager = nullptr;
};

TEST_F(PlayerManagerTest, WakingTakesTheScenesPlayerMakesItsDoubleAndSetsItUp) {
  ASSERT_EQ(PlayerManager::Instance(), manager);
  EXPECT_EQ(manager->Player->gameObject(), hero.go);
  EXPECT_TRUE(manager->PlayerIsDefault());
  EXPECT_TRUE(manager->IsOriginalPlayer());
  ASSERT_NE(manager->PlayerRagdoll.get(), nullptr);
  EXPECT_FALSE(manager->PlayerRagdoll->activeSelf());
  EXPECT_TRUE(manager->Player->Initialized());
  EXPECT_EQ(manager->PlayerAsTarget(), manager->Player.get());
}

TEST_F(PlayerManagerTest, SwitchingTwiceDestroysTheFirstSwitchedModelAndResetBringsTheDefaultBack) {
  manager->ResetPlayer();  // the default is current: nothing happens
  EXPECT_TRUE(manager->IsOriginalPlayer());
  engine::GameObject* defaultRagdoll = manager->PlayerRagdoll.get();

  auto* other = engine::Resources::Load<engine::GameObject>("Prefabs/Hero");
  manager->SwitchPlayer(other);
  engine::GameObject* first = manager->CurrentPlayerInstance();
  // A handle turns false when its object is destroyed. The plain pointer could not be asked about
  // that.
  engine::Handle<engine::GameObject> firstHandle = first;
  EXPECT_NE(first, hero.go);
  EXPECT_FALSE(hero.go->activeSelf());
  manager->SwitchPlayer(other);
  // Destruction may wait until the end of a step, so the handle is tested one step later.
  Steps(1);
  EXPECT_FALSE(firstHandle) << "the first switched model is destroyed";
  EXPECT_TRUE(engine::Handle<engine::GameObject>(hero.go)) << "the default model never is";
  EXPECT_TRUE(engine::Handle<engine::GameObject>(defaultRagdoll));

  manager->ResetPlayer();
  Steps(1);
  EXPECT_TRUE(manager->IsOriginalPlayer());
  EXPECT_TRUE(hero.go->activeSelf());
  // The default model gets its own earlier double back, not a new one.
  EXPECT_EQ(manager->PlayerRagdoll.get(), defaultRagdoll);
}

TEST_F(PlayerManagerTest, LineOfSightIsClearBeyondTheTestedDistance) {
  // The mask holds the Terrain layer alone, so the wall can block the view while other layers are
  // ignored.
  manager->PlayerSignlineMask = 1 << engine::LayerMask::NameToLayer("Terrain");
  auto* target = engine::GameObject::Create("Target")->AddComponent<HitEntity>();
  target->transform()->set_position({0, 0, 30});
  // The wall is 1 m thick around z = 20, so its near side is at 19.5: a test over 15 m ends before
  // it and one over 25 m hits it.
  Block("Wall", {0, 1, 20}, {10, 4, 1});
  Steps(1);
  EXPECT_TRUE(manager->OnPlayerSignline(*target, 15)) << "the wall stands beyond 15 m";
  EXPECT_FALSE(manager->OnPlayerSignline(*target, 25));
  EXPECT_FALSE(manager->OnPlayerSignline(*target->transform()));
}

TEST_F(PlayerManagerTest, AModelWithoutTransformationsShowsTheGetInButtonAndHidesTheTransformation) {
  auto* canvas = engine::GameObject::Create("Canvas");
  auto make = [](const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  };
  // The calls nest from the inside out and build Canvas/Game/Controls/Character/OnGroundControls.
  // SetUpUI is handed none of these objects, so their names and places have to match what it looks
  // for.
  auto* onGround = make("OnGroundControls", make("Character", make("Controls", make("Game", canvas))));
  auto* transformation = make("Transformation", onGround);
  auto* getIn = make("GetInButton", onGround);
  // Starts hidden, so that showing it is a visible change.
  getIn->SetActive(false);
  PlayerSetuperHelper* helper = hero.go->GetComponent<PlayerSetuperHelper>();
  PlayerSetuper::SetUpUI(helper, helper, nullptr);
  EXPECT_FALSE(transformation->activeSelf());
  EXPECT_TRUE(getIn->activeSelf());
  // A single panel entry is enough to reverse both buttons on the next call.
  helper->TransformationControlsPanels = {ControlsType::Car};
  PlayerSetuper::SetUpUI(helper, helper, nullptr);
  EXPECT_TRUE(transformation->activeSelf());
  EXPECT_FALSE(getIn->activeSelf());
}

}  // namespace
