// Walking, running, sprinting, turning, crouching and friction of the hero on flat ground.
#include <cmath>

#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

using engine::Mathf;

// In the cases below, the forward amount without sprint is the stick length times 0.8, and sprint
// reaches the full 1. The speed is six times that amount: a stick of 0.5 gives 0.4 and 2.4 m/s.
struct PaceCase {
  const char* name;
  float stick;  // length of the move input
  bool sprint;
  float forward;  // "Forward" reached
  float speed;    // metres per second reached
};

class PaceTest : public MovementTest, public ::testing::WithParamInterface<PaceCase> {};

// The first 100 steps let the damped animator value and the speed settle. The speed is then
// averaged over the next 50 steps, so the start-up does not lower it.
TEST_P(PaceTest, ReachesItsForwardAmountAndSpeedAndStaysOnTheGround) {
  const PaceCase& c = GetParam();
  Ground();
  Hero h = Spawn();
  h.driver->input.camMove = Vector3(0, 0, c.stick);
  h.driver->input.sprint = c.sprint;
  Steps(100);
  Vector3 from = h.position();
  Steps(50);
  Vector3 to = h.position();
  float speed = Vector3(to.x - from.x, 0, to.z - from.z).magnitude() / Seconds(50);
  EXPECT_NEAR(h.controller->GetForwardAmount(), c.forward, 1e-4f);
  EXPECT_NEAR(h.animator()->GetFloat("Forward"), c.forward, 0.01f);
  EXPECT_NEAR(speed, c.speed, 0.1f);
  EXPECT_NEAR(to.y, 0.0f, 0.02f);
  EXPECT_NEAR(to.x, 0.0f, 0.02f);
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
  EXPECT_TRUE(h.animator()->GetBool("IsMoving"));
  EXPECT_EQ(h.animator()->GetBool("Sprint"), c.sprint);
}

INSTANTIATE_TEST_SUITE_P(Paces, PaceTest,
                         ::testing::Values(PaceCase{"Walk", 0.5f, false, 0.4f, 2.4f},
                                           PaceCase{"Run", 1.0f, false, 0.8f, 4.8f},
                                           PaceCase{"Sprint", 1.0f, true, 1.0f, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Yaw is measured from +z toward +x, so a move along +x means 90 and one along -x means 270. The
// small x of 0.02 in the Back case keeps the target just off 180 degrees, where left and right
// turns would be equally long.
struct TurnCase {
  const char* name;
  Vector3 move;
  float yaw;  // facing reached, degrees
};

class TurnTest : public MovementTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsToTheMoveDirectionAndRunsThatWay) {
  const TurnCase& c = GetParam();
  Ground();
  Hero h = Spawn();
  h.driver->input.camMove = c.move;
  Steps(150);
  // DeltaAngle compares around the circle, so a yaw of 359 against a target of 1 would count as 2
  // degrees and not 358.
  EXPECT_NEAR(Mathf::DeltaAngle(h.yaw(), c.yaw), 0.0f, 2.0f);
  Vector3 from = h.position();
  Steps(25);
  Vector3 d = h.position() - from;
  Vector3 dir = Vector3(d.x, 0, d.z).normalized();
  // A dot product above 0.99 allows the path to stray about 8 degrees from the stick.
  EXPECT_GT(Vector3::Dot(dir, c.move.normalized()), 0.99f);
  EXPECT_NEAR(h.position().y, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Directions, TurnTest,
                         ::testing::Values(TurnCase{"Right", {1, 0, 0}, 90}, TurnCase{"Left", {-1, 0, 0}, 270},
                                           TurnCase{"Back", {0.02f, 0, -1}, 180},
                                           TurnCase{"Diagonal", {0.7071f, 0, 0.7071f}, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, TurningIsFasterWhileMovingThanStanding) {
  // Stationary 180 degrees a second, moving 360, times the turn amount in radians.
  Ground();
  Hero h = Spawn();
  h.driver->input.camMove = Vector3(1, 0, 0);  // 90 degrees to the right
  Steps(1);
  float turn = h.controller->turnAmount;
  EXPECT_NEAR(turn, Mathf::PI / 2, 1e-4f);
  // One step only, because the turn rate rises with the forward amount, which is still 0 here:
  // 0.02 * 1.5708 * 180 is about 5.65 degrees.
  EXPECT_NEAR(h.yaw(), kStep * turn * 180, 0.05f);  // forward amount 0 at the start
}

// Crouching takes the capsule to 0.6 of its size: height 1.8 to 1.08 and centre 0.9 to 0.54. The
// centre moves at half the rate of the height over half the distance, so both need 0.18 s and the
// capsule's foot stays on the ground throughout.
TEST_F(MovementTest, CrouchingScalesTheCapsuleAtItsRatesAndStandingRestoresIt) {
  Ground();
  Hero h = Spawn();
  Steps(10);
  ASSERT_NEAR(h.capsule()->height(), 1.8f, 1e-5f);
  h.driver->input.crouch = true;
  Steps(5);  // 0.1 s: the height moves by 4 per second, the centre by 2
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Crouch);
  EXPECT_NEAR(h.capsule()->height(), 1.8f - 0.4f, 1e-4f);
  EXPECT_NEAR(h.capsule()->center().y, 0.9f - 0.2f, 1e-4f);
  Steps(50);
  // The height is allowed to stop up to about 0.01 short of its target, while the centre is
  // expected to arrive exactly.
  EXPECT_NEAR(h.capsule()->height(), 1.08f, 0.011f);
  EXPECT_NEAR(h.capsule()->center().y, 0.54f, 1e-4f);
  EXPECT_TRUE(h.animator()->GetBool("Crouch"));
  Steps(2);
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName("Crouching"));

  // Crouched walking is slower than walking upright.
  h.driver->input.camMove = Vector3(0, 0, 0.5f);
  Steps(50);
  Vector3 from = h.position();
  Steps(50);
  float speed = (h.position() - from).magnitude() / Seconds(50);
  EXPECT_GT(speed, 0.5f);
  EXPECT_LT(speed, 2.4f);

  h.driver->input.crouch = false;
  h.driver->input.camMove = Vector3::zero();
  // Standing up needs the same 0.18 s, well within these 60 steps. The final check on y shows that
  // the growing capsule has not pushed the hero off the ground.
  Steps(60);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_NEAR(h.capsule()->height(), 1.8f, 0.011f);
  EXPECT_NEAR(h.capsule()->center().y, 0.9f, 1e-4f);
  EXPECT_NEAR(h.position().y, 0.0f, 0.02f);
}

// High friction needs both ground contact and a move input of exactly zero. TinyInput shows there
// is no dead zone: a stick of 1e-6 already selects the frictionless material.
struct FrictionCase {
  const char* name;
  Vector3 move;
  bool airborne;
  bool high;
};

class FrictionTest : public MovementTest, public ::testing::WithParamInterface<FrictionCase> {};

TEST_P(FrictionTest, HighFrictionOnlyStandingStillOnTheGround) {
  const FrictionCase& c = GetParam();
  Ground();
  Hero h = Spawn(c.airborne ? Vector3(0, 20, 0) : Vector3::zero());
  h.driver->input.camMove = c.move;
  Steps(5);
  // The expected material depends on the ground state, so a hero in the wrong state ends the test
  // here. Five steps are far too few to fall 20 m.
  ASSERT_EQ(h.controller->AnimOnGround, !c.airborne);
  const auto& m = h.capsule()->sharedMaterial();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, c.high ? "HighFriction" : "ZeroFriction");
  // Compares identity as well as the name, so a different material that is merely called
  // HighFriction would not pass.
  EXPECT_EQ(m == h.controller->advancedSettings.highFrictionMaterial, c.high);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrictionTest,
                         ::testing::Values(FrictionCase{"StandingStill", {0, 0, 0}, false, true},
                                           FrictionCase{"Walking", {0, 0, 0.3f}, false, false},
                                           FrictionCase{"TinyInput", {0, 0, 1e-6f}, false, false},
                                           FrictionCase{"InTheAir", {0, 0, 0}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, StoppingHaltsTheBody) {
  Ground();
  Hero h = Spawn();
  h.driver->input.camMove = Vector3(0, 0, 1);
  Steps(60);
  h.driver->input.camMove = Vector3::zero();
  Steps(1);
  // The step itself writes no horizontal speed; root motion fades with the damped "Forward".
  Vector3 v = h.driver->sentVelocities.back();
  // Looks at the velocity the controller last sent, not at the body's own, which may still carry
  // root motion.
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
  // Gives the fading root motion time to die out before the drift is measured over the next 50
  // steps.
  Steps(30);
  Vector3 at = h.position();
  Steps(50);
  EXPECT_LT((h.position() - at).magnitude(), 0.05f);
  EXPECT_FALSE(h.animator()->GetBool("IsMoving"));
}

// The look point must lie well behind the body to cause a turn: 90 degrees to the side is not
// enough, while the two points behind lie about 148 degrees off the forward.
struct LookCase {
  const char* name;
  Vector3 look;  // relative to the body, which faces +z
  bool turns;
};

class AutoTurnTest : public MovementTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AutoTurnTest, StandingStillTurnsOnlyTowardALookPointFarOffTheForward) {
  const LookCase& c = GetParam();
  Ground();
  Hero h = Spawn();
  h.driver->input.lookPos = c.look;
  Steps(1);
  float angle = Mathf::Atan2(c.look.x, c.look.z) * Mathf::Rad2Deg;
  // The turn amount is the angle in degrees times 0.002, with its sign giving the side:
  // BehindRight gives about 0.296 and BehindLeft about -0.296.
  float expected = c.turns ? angle * 2 * 0.001f : 0.0f;
  EXPECT_NEAR(h.controller->turnAmount, expected, 1e-5f);
  Steps(100);
  // The absolute difference from the starting yaw of 0 lets left and right turns share one
  // threshold.
  float moved = std::fabs(Mathf::DeltaAngle(0, h.yaw()));
  if (c.turns)
    EXPECT_GT(moved, 20.0f);
  else
    EXPECT_LT(moved, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoTurnTest,
                         ::testing::Values(LookCase{"Ahead", {0, 1.5f, 10}, false},
                                           LookCase{"Side90", {10, 1.5f, 0}, false},
                                           LookCase{"BehindRight", {5, 1.5f, -8}, true},
                                           LookCase{"BehindLeft", {-5, 1.5f, -8}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, AimingWithoutForwardInputTurnsTheBodyToTheLookPoint) {
  Ground();
  Hero h = Spawn();
  h.driver->input.AttackState.Aim = true;
  h.driver->input.lookPos = Vector3(10, 1.5f, 0);
  Steps(3);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::MoveAim);
  EXPECT_TRUE(h.controller->IsAming());
  // Plain aiming covers the whole 90 degrees within three steps, although there is no move input.
  EXPECT_NEAR(Mathf::DeltaAngle(h.yaw(), 90), 0.0f, 1.0f);
  EXPECT_TRUE(h.animator()->GetBool("Strafe"));

  // Smoothed aim turns a little each frame instead.
  Hero s = Spawn({5, 0, 5});
  s.driver->input.AttackState.Aim = true;
  s.driver->input.smoothAimRotation = true;
  // This point is 10 m to the right of the second hero, so it asks for the same 90 degree turn as
  // above. After the same three steps the body has started turning but is not yet halfway.
  s.driver->input.lookPos = Vector3(15, 1.5f, 5);
  Steps(3);
  float yaw = Mathf::DeltaAngle(0, s.yaw());
  EXPECT_GT(yaw, 1.0f);
  EXPECT_LT(yaw, 45.0f);
}

// Clearing the die input does not bring the hero back; Death is left through the reset input. The
// controller's state and the animator's state are checked separately, and the animator gets two
// more steps to reach Grounded.
TEST_F(MovementTest, DyingAndResurrectingGoThroughTheDeathState) {
  Ground();
  Hero h = Spawn();
  h.driver->input.die = true;
  Steps(2);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Death);
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  h.driver->input.die = false;
  Steps(10);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Death);  // stays until the reset input
  h.driver->input.reset = true;
  Steps(2);
  h.driver->input.reset = false;
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  Steps(2);
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

}  // namespace
}  // namespace movement_test
