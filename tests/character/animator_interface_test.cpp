// What the controller writes to the animator, its look-at, the attack and vehicle hooks, Reset.
#include <memory>

#include "contracts/i_player_stat_source.h"
#include "core/pool_manager.h"
#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

using engine::Mathf;

// Tests place values in the driver's input or directly in the controller, advance a few steps, and
// read back animator parameters, animator states and controller fields. Attack starts from a
// cleared state and sets only melee, ranged and aim, so weapon types have to be filled in
// afterwards. The driver's input persists between steps, so a test that wants an attack to end
// must overwrite it. Vehicle calls and Reset are checked straight after the call, before any step,
// and the final table queries a bare controller without a hero.
AttackState Attack(MeleeAttackState melee, RangedAttackState ranged, bool aim) {
  AttackState a;
  a.Clear();
  a.MeleeAttackState = melee;
  a.RangedAttackState = ranged;
  a.Aim = aim;
  return a;
}

TEST_F(MovementTest, MovingWritesTurnStrafeLegAndGroundParameters) {
  Ground();
  Hero h = Spawn();
  // A full-length stick (0.6 and 0.8 make 1) pointing about 37 degrees to the right. After two
  // steps the damped Turn is still on its way, so it must lie strictly between 0 and the
  // controller's own turnAmount.
  h.driver->input.camMove = Vector3(0.6f, 0, 0.8f);
  Steps(2);
  engine::Animator* a = h.animator();
  EXPECT_GT(a->GetFloat("Turn"), 0.0f);  // turning right, damped
  EXPECT_LT(a->GetFloat("Turn"), h.controller->turnAmount);
  EXPECT_NEAR(a->GetFloat("StrafeDir"), h.controller->GetStrafeAmount(), 1e-6f);
  EXPECT_TRUE(a->GetBool("OnGround"));
  EXPECT_TRUE(a->GetBool("IsMoving"));
  EXPECT_FALSE(a->GetBool("Strafe"));
  // The leg flag flips over the run cycle.
  h.driver->input.camMove = Vector3(0, 0, 1);
  // Both signs must show up within 60 steps, 1.2 s of running. The 0.1 margin keeps values
  // hovering around zero from counting as a flip.
  bool positive = false, negative = false;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    float leg = a->GetFloat("JumpLeg");
    if (leg > 0.1f) positive = true;
    if (leg < -0.1f) negative = true;
  }
  EXPECT_TRUE(positive);
  EXPECT_TRUE(negative);
  // The burst of speed scales the animator on the ground.
  h.controller->animSpeedMultiplier = 1.5f;
  Steps(1);
  EXPECT_FLOAT_EQ(a->speed(), 1.5f);
}

TEST_F(MovementTest, AirborneWritesTheVerticalSpeed) {
  Ground();
  Hero h = Spawn();
  Steps(25);
  h.driver->jumpOnce = true;
  Steps(2);
  engine::Animator* a = h.animator();
  EXPECT_FALSE(a->GetBool("OnGround"));
  // Two steps take only about 0.2 to 0.4 m/s off the take-off speed of 12, so a parameter above 10
  // means it carries the vertical speed.
  EXPECT_GT(a->GetFloat("Jump"), 10.0f);
  Steps(10);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Airborne"));
}

// One attack input and the three animator flags it should raise. A melee state of Idle still
// raises doMelee, as the MeleeCooldown row shows; None is what leaves it down.
struct AttackCase {
  const char* name;
  MeleeAttackState melee;
  RangedAttackState ranged;
  bool doMelee, shoot, recharge;
};

class AttackParamTest : public MovementTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackParamTest, TheAttackStateReachesTheAnimator) {
  const AttackCase& c = GetParam();
  Ground();
  Hero h = Spawn();
  AttackState attack = Attack(c.melee, c.ranged, false);
  attack.MeleeWeaponType = melee_weapon_detail::MeleeWeaponType::Knife;
  attack.RangedWeaponType = RangedWeaponType::Shotgun;
  h.controller->meleeWeaponAttackSpeedMultipler = 1.25f;
  h.driver->input.AttackState = attack;
  Steps(1);
  engine::Animator* a = h.animator();
  EXPECT_EQ(a->GetBool("DoMelee"), c.doMelee);
  EXPECT_FALSE(a->GetBool("DoSmash"));
  EXPECT_EQ(a->GetBool("RangedWeaponShoot"), c.shoot);
  EXPECT_EQ(a->GetBool("RangedWeaponRecharge"), c.recharge);
  EXPECT_EQ(a->GetInteger("RangedWeaponType"), static_cast<int>(RangedWeaponType::Shotgun));
  // The melee number, weapon type and speed are compared only when a move is performed; the ranged
  // weapon type above is written in every case, even with nothing happening.
  if (c.doMelee) {
    EXPECT_EQ(a->GetInteger("Melee"), static_cast<int>(c.melee));
    EXPECT_EQ(a->GetInteger("MeleeWeaponType"), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("MeleeWeaponAttackSpeed"), 1.25f);
    EXPECT_TRUE(h.controller->meleePerformed);
    // The move ends: the melee flag goes down once.
    h.driver->input.AttackState.MeleeAttackState = MeleeAttackState::None;
    Steps(1);
    EXPECT_FALSE(a->GetBool("DoMelee"));
    EXPECT_FALSE(h.controller->meleePerformed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackParamTest,
    ::testing::Values(AttackCase{"Nothing", MeleeAttackState::None, RangedAttackState::None, false, false, false},
                      AttackCase{"Punch", MeleeAttackState::PunchRight2, RangedAttackState::None, true, false, false},
                      AttackCase{"MeleeCooldown", MeleeAttackState::Idle, RangedAttackState::None, true, false, false},
                      AttackCase{"Shoot", MeleeAttackState::None, RangedAttackState::Shoot, false, true, false},
                      AttackCase{"Recharge", MeleeAttackState::None, RangedAttackState::Recharge, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, ASmashCapableBodyWithNothingInFrontSmashesAndTheClipEventPlacesTheBlast) {
  Ground();
  auto* poolObject = engine::GameObject::Create("Pool");
  poolObject->AddComponent<PoolManager>();
  auto* blast = engine::GameObject::Create("Blast");
  // The template stays inactive, so only an active copy named Blast(Clone) can count as the placed
  // blast.
  blast->SetActive(false);
  Hero h = Spawn();
  h.controller->smashPrefab = blast;
  // Aim is set along with the smash, yet useIKLook must go down: the smash takes precedence over
  // looking along the aim.
  h.driver->input.AttackState = Attack(MeleeAttackState::GroundSmash, RangedAttackState::None, true);
  Steps(1);
  engine::Animator* a = h.animator();
  EXPECT_TRUE(a->GetBool("DoSmash"));
  EXPECT_FALSE(a->GetBool("DoMelee"));
  EXPECT_FALSE(h.controller->useIKLook);
  Steps(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Smash"));
  // The smash clip's event calls the hook half-way through.
  h.driver->input.AttackState = Attack(MeleeAttackState::None, RangedAttackState::None, false);
  // The smash input has already been withdrawn, so a blast that appears now comes from the clip
  // and not from a held request. The loop gives the clip 60 steps, 1.2 s, to reach its event.
  bool placed = false;
  for (int i = 0; i < 60 && !placed; ++i) {
    Steps(1);
    if (auto* go = engine::GameObject::Find("Blast(Clone)"); go && go->activeInHierarchy()) {
      placed = true;
      // The expected place is one unit ahead of the hero, measured in the same step in which the
      // blast is first seen active.
      EXPECT_NEAR((go->transform()->position() - (h.position() + h.go->transform()->forward())).magnitude(), 0,
                  1e-3f);
    }
  }
  EXPECT_TRUE(placed);
}

TEST_F(MovementTest, LookAtFollowsTheLookPointWithIdleOrAimWeights) {
  Ground();
  Hero h = Spawn();
  // Given a value unlike the idle head weight of 2.5, so the checks below can tell which set of
  // weights was used.
  h.controller->advancedSettings.AimlookAtWeights.headWeight = 1.75f;
  h.driver->input.lookPos = Vector3(2, 1.6f, 8);
  Steps(1);
  engine::Animator* a = h.animator();
  EXPECT_EQ(a->lookAtPosition(), Vector3(2, 1.6f, 8));
  EXPECT_FLOAT_EQ(a->lookAtWeights().headWeight, 2.5f);
  EXPECT_FLOAT_EQ(a->lookAtWeights().bodyWeight, 0.2f);
  h.driver->input.AttackState = Attack(MeleeAttackState::None, RangedAttackState::Idle, true);
  Steps(1);
  EXPECT_FLOAT_EQ(a->lookAtWeights().headWeight, 1.75f);
  // A look target overrides the point.
  auto* target = engine::GameObject::Create("Target");
  target->transform()->set_position({-3, 2, 5});
  // The look point from the input is still set, so reading the target's position proves which of
  // the two wins.
  h.controller->lookTarget = target->transform();
  Steps(1);
  EXPECT_EQ(a->lookAtPosition(), Vector3(-3, 2, 5));
}

TEST_F(MovementTest, GettingOutOfAVehicleSetsItsParametersAndEndsAfterTheClip) {
  Ground();
  Hero h = Spawn();
  auto* carrier = engine::GameObject::Create("Car");
  // Seated under the car so that the last check can see the hero detached when the exit ends.
  h.go->transform()->SetParent(carrier->transform(), true);
  auto* owner = h.go->AddComponent<Player>();
  // The Player component was added after the spawn, so the controller has to look up its
  // components again before isPlayer can become true.
  h.controller->ComponentInitialize();
  ASSERT_TRUE(h.controller->isPlayer);
  h.controller->getInOut.GetInOutVehicle(VehicleType::Motorbike, false, true, true, false, false);
  engine::Animator* a = h.animator();
  EXPECT_EQ(a->GetInteger("VehicleType"), static_cast<int>(VehicleType::Motorbike));
  EXPECT_TRUE(a->GetBool("CharacterLeftFromVehicle"));
  EXPECT_FALSE(a->GetBool("JumpOut"));
  EXPECT_TRUE(a->GetBool("ForceGet"));
  EXPECT_TRUE(h.controller->getInOut.IsGettingInOrOut());
  Steps(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("GetOut"));
  // The delay is 0.7 of the clip playing when the call came (the 2 s idle): 1.4 s.
  Steps(60);
  // At 0.02 s a step the 1.4 s delay lasts 70 steps. This check falls at step 62, or 1.24 s, and
  // the next at step 77, or 1.54 s, one on each side of the end.
  EXPECT_TRUE(h.controller->getInOut.IsGettingInOrOut());
  Steps(15);
  EXPECT_FALSE(h.controller->getInOut.IsGettingInOrOut());
  EXPECT_TRUE(owner->enabled());
  EXPECT_EQ(h.go->transform()->parent(), nullptr);  // off the seat
}

TEST_F(MovementTest, StartingInACarMarksTheDeadDriverAndHoldsTheBody) {
  Ground();
  Hero h = Spawn();
  h.controller->getInOut.StartInCar(VehicleType::Car, false, true);
  // The parameters are read before any step, because StartInCar writes them at once; the animator
  // needs the two steps below to enter the state.
  engine::Animator* a = h.animator();
  EXPECT_TRUE(a->GetBool("DeadInCar"));
  EXPECT_FALSE(a->GetBool("ForceGet"));
  EXPECT_EQ(a->GetInteger("VehicleType"), 0);
  EXPECT_TRUE(h.controller->getInOut.IsGettingInOrOut());
  Steps(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("StartInCar"));
}

TEST_F(MovementTest, ResetClearsTheStepStateAndStandsTheBodyOnTheGround) {
  Ground();
  Hero h = Spawn();
  h.driver->input.AttackState = Attack(MeleeAttackState::None, RangedAttackState::Idle, true);
  h.driver->input.crouch = true;
  h.driver->input.camMove = Vector3(0, 0, 1);
  Steps(10);
  h.driver->controller = nullptr;  // the owner stops driving
  // With the driver detached nothing feeds the controller any more, so the aiming, crouching input
  // is copied in by hand. Reset then has something to clear, and no later step can overwrite what
  // it leaves.
  h.controller->input = h.driver->input;
  h.controller->Reset();
  EXPECT_FALSE(h.controller->input.AttackState.Aim);
  EXPECT_FALSE(h.controller->input.crouch);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_FALSE(h.controller->climbing.hasWall());
  EXPECT_FALSE(h.controller->superFlight.IsSuperFlying);
  EXPECT_EQ(h.controller->prevFallVelocity, Vector3::zero());
}

// Returns a distinct value for each of the two statistics the test looks at and 0 for the others,
// so a mix-up between them would show in the speeds.
class TestStats final : public contracts::IPlayerStatSource {
 public:
  float PlayerStat(StatsList stat) const override {
    return stat == StatsList::SuperFlySpeedMult ? 2.0f : stat == StatsList::MeleeWeaponAttackSpeed ? 1.5f : 0.0f;
  }
};

TEST_F(MovementTest, ThePlayersStatisticsSetTheAttackAndFlightSpeeds) {
  TestStats stats;
  core::Seam<contracts::IPlayerStatSource>::Connect(&stats);
  Hero h = Spawn();
  EXPECT_FLOAT_EQ(h.controller->superFlight.SuperFlySpeed, 10);  // not the player's body: the defaults stay
  h.go->AddComponent<Player>();
  // Initialization is what reads the statistics, so the source must be connected and the Player
  // component added before this call.
  h.controller->Initialization();
  // Disconnected before the assertion, which can leave the test early; the source is a local
  // object, and the seam must not keep a pointer to it after the test returns.
  core::Seam<contracts::IPlayerStatSource>::Disconnect(&stats);
  ASSERT_TRUE(h.controller->isPlayer);
  EXPECT_FLOAT_EQ(h.controller->meleeWeaponAttackSpeedMultipler, 1.5f);
  // The default of 10 times the multiplier of 2.
  EXPECT_FLOAT_EQ(h.controller->superFlight.SuperFlySpeed, 20);
  EXPECT_FLOAT_EQ(h.controller->superFlight.SuperFlyStrafeSpeed, 10);
  EXPECT_FLOAT_EQ(h.controller->superFlight.SuperFlyBackwardsSpeed, 10);
  EXPECT_FLOAT_EQ(h.controller->superFlight.SuperFlySprintSpeed, 60);
}

// In these rows shooting needs the ground and an inactive rope, while rotating depends on the
// state alone: Move and Crouch allow it, MoveAim, WallClimb and Jump do not. So AimGrounded shoots
// without rotating, and RopeActive rotates without shooting.
struct StateQueryCase {
  const char* name;
  AnimState state;
  bool grounded, rope;
  bool canShoot, canRotate;
};

class StateQueryTest : public MovementTest, public ::testing::WithParamInterface<StateQueryCase> {};

TEST_P(StateQueryTest, ShootingAndRotatingFollowTheState) {
  const StateQueryCase& c = GetParam();
  AnimationController ctl;
  ctl.animState = c.state;
  ctl.AnimOnGround = c.grounded;
  ctl.ropeStage.ropeIsActive = c.rope;
  EXPECT_EQ(ctl.CanShootInCurrentState(), c.canShoot);
  EXPECT_EQ(ctl.CanRotate(), c.canRotate);
  // Worked out from the case instead of stored in it: only climbing a wall or an active rope
  // refuses the flight, so a body in the air or in Jump may start one.
  EXPECT_EQ(ctl.superFlight.CanStartSuperFly(), c.state != AnimState::WallClimb && !c.rope);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateQueryTest,
    ::testing::Values(StateQueryCase{"MoveGrounded", AnimState::Move, true, false, true, true},
                      StateQueryCase{"MoveAirborne", AnimState::Move, false, false, false, true},
                      StateQueryCase{"CrouchGrounded", AnimState::Crouch, true, false, true, true},
                      StateQueryCase{"AimGrounded", AnimState::MoveAim, true, false, true, false},
                      StateQueryCase{"WallClimb", AnimState::WallClimb, true, false, false, false},
                      StateQueryCase{"RopeActive", AnimState::Move, true, true, false, true},
                      StateQueryCase{"Jump", AnimState::Jump, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace movement_test
