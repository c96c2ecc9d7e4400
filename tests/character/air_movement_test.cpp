// Jumping and its gates, falling, landing, slopes and steps of the hero.
#include <cmath>
#include <vector>

#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

using engine::Mathf;

// Tests spawn a hero over blocks or in empty air, feed it through the driver's input or by setting
// controller and body state, and advance in fixed steps. Results are read from the controller's
// state, the animator, and the lists of velocities the driver sent and received. Tests that press
// jump first step for at least half a second, so the repeat delay has run out and the body stands
// on the ground. Gate names the single condition a jump case closes; None leaves them all open and
// HighCeiling is a ceiling too far up to matter.
enum class Gate { None, RecentlyAirborne, Ceiling, HighCeiling, AnimatorNotGrounded, Aiming, Crouching };

struct JumpCase {
  const char* name;
  Gate gate;
  bool jumps;
};

class JumpGateTest : public MovementTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpGateTest, AJumpPressLeavesTheGroundOnlyWhenEveryGateIsOpen) {
  const JumpCase& c = GetParam();
  Ground();
  Hero h = Spawn();
  int jumpEvents = 0;
  h.controller->JumpEvent.Add([&] { ++jumpEvents; });
  // The block is 0.1 thick, so its underside is at 2.1, only 0.3 above the 1.8 mark; the high one
  // has its underside at 3.3 and must not block the jump.
  if (c.gate == Gate::Ceiling) Block("Ceiling", {0, 1.8f + 0.3f + 0.05f, 0}, {4, 0.1f, 4});
  if (c.gate == Gate::HighCeiling) Block("Ceiling", {0, 1.8f + 1.5f + 0.05f, 0}, {4, 0.1f, 4});
  if (c.gate == Gate::Aiming) {
    h.driver->input.AttackState.Aim = true;
  }
  h.driver->input.crouch = c.gate == Gate::Crouching;
  Steps(25);
  // Set after the 25 settling steps, because those last 0.5 s and would age the value past the
  // quarter-second delay. At 0.2 s the gate is still closed.
  if (c.gate == Gate::RecentlyAirborne) h.controller->lastAirTime = engine::Time::time() - 0.2f;
  if (c.gate == Gate::AnimatorNotGrounded) {
    h.animator()->Play("Swim");
    // One step lets the animator enter Swim before the press, so the jump is judged with the
    // animator outside Grounded.
    Steps(1);
  }
  h.driver->jumpOnce = true;
  Steps(1);
  EXPECT_EQ(jumpEvents, c.jumps ? 1 : 0);
  if (c.jumps) {
    EXPECT_EQ(h.controller->CurAnimState(), AnimState::Jump);
    EXPECT_FALSE(h.controller->AnimOnGround);
    EXPECT_NEAR(h.driver->sentVelocities.back().y, 12.0f, 1e-4f);
    // Ten steps are 0.2 s: 12 m/s gives about 2.2 m of height, well over the 1 m bound, while a
    // refused jump stays at ground level.
    Steps(10);
    EXPECT_GT(h.position().y, 1.0f);
  } else {
    EXPECT_NE(h.controller->CurAnimState(), AnimState::Jump);
    Steps(10);
    EXPECT_LT(h.position().y, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Gates, JumpGateTest,
                         ::testing::Values(JumpCase{"Open", Gate::None, true},
                                           JumpCase{"WithinTheRepeatDelay", Gate::RecentlyAirborne, false},
                                           JumpCase{"CeilingOverhead", Gate::Ceiling, false},
                                           JumpCase{"CeilingOutOfReach", Gate::HighCeiling, true},
                                           JumpCase{"AnimatorOutsideGrounded", Gate::AnimatorNotGrounded, false},
                                           JumpCase{"Aiming", Gate::Aiming, false},
                                           JumpCase{"Crouching", Gate::Crouching, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, TheRepeatDelayOpensAQuarterSecondAfterTheLastAirborneStep) {
  Ground();
  Hero h = Spawn();
  Steps(25);
  // The two samples sit 0.01 s on either side of the 0.25 s limit. lastAirTime is written directly
  // and CanJump asked without a step between, so no time passes that could blur the margin.
  h.controller->lastAirTime = engine::Time::time() - 0.26f;
  EXPECT_TRUE(h.controller->CanJump());
  h.controller->lastAirTime = engine::Time::time() - 0.24f;
  EXPECT_FALSE(h.controller->CanJump());
}

struct JumpMoveCase {
  const char* name;
  float stick;
  bool sprint;
  float airSpeed;  // horizontal take-off speed
};

class JumpLandingTest : public MovementTest, public ::testing::WithParamInterface<JumpMoveCase> {};

TEST_P(JumpLandingTest, AJumpRisesFallsAndLandsWithOneImpactOfARecentVelocity) {
  const JumpMoveCase& c = GetParam();
  Ground();
  Hero h = Spawn({0, 0, 0}, /*asPlayer=*/true);
  std::vector<Vector3> impacts;
  size_t impactStep = 0;
  h.controller->OnFallImpactCallback.Add([&](Vector3 v) {
    impacts.push_back(v);
    // The number of velocities sent so far serves as the index of the landing step, for both the
    // sent and the received list below.
    impactStep = h.driver->sentVelocities.size();
  });
  h.driver->input.camMove = Vector3(0, 0, c.stick);
  h.driver->input.sprint = c.sprint;
  // Sixty steps let the run reach full pace, so the take-off keeps the horizontal speed given in
  // the case.
  Steps(60);
  h.driver->jumpOnce = true;
  Steps(1);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::Jump);
  Vector3 takeOff = h.driver->sentVelocities.back();
  EXPECT_NEAR(takeOff.z, c.airSpeed, 1e-3f);
  EXPECT_NEAR(takeOff.y, 12.0f, 1e-3f);

  float peak = 0;
  bool sawFall = false;
  int steps = 0;
  // Ends at the first impact, with 400 steps (8 s) as the limit. Up and down at 12 m/s under 9.81
  // takes about 2.45 s, or some 122 steps, hence the lower bound of 100 below.
  while (impacts.empty() && steps < 400) {
    Steps(1);
    ++steps;
    peak = std::max(peak, h.position().y);
    if (h.animator()->GetFloat("Jump") < -3) sawFall = true;
    // Gravity is checked only while no impact has arrived, since the landing step itself may
    // already have switched it off.
    if (impacts.empty()) {
      EXPECT_TRUE(h.body()->useGravity());
    }
  }
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_GT(peak, 6.5f);  // 12 m/s up under 9.81: about 7.3 m
  EXPECT_LT(peak, 8.0f);
  EXPECT_TRUE(sawFall);
  EXPECT_GT(steps, 100);  // about 2.4 s in the air

  // The impact carries a velocity sampled no more than five steps before the landing step.
  const auto& got = h.driver->receivedVelocities;
  bool recent = false;
  // The index is unsigned, so a landing before step 5 must start at 0 rather than wrap round. A
  // landing at step 180 looks at entries 175 to 179.
  for (size_t i = impactStep >= 5 ? impactStep - 5 : 0; i < impactStep; ++i)
    if ((got[i] - impacts[0]).magnitude() < 1e-3f) recent = true;
  EXPECT_TRUE(recent);
  // The body comes down at about 12 m/s, and a sample five steps old is only about 1 m/s slower,
  // so it still clears this bound.
  EXPECT_LT(impacts[0].y, -9.0f);
  // A handled landing stops the horizontal motion of that step.
  const auto& sent = h.driver->sentVelocities;
  EXPECT_NEAR(sent[impactStep].x, 0.0f, 1e-4f);
  EXPECT_NEAR(sent[impactStep].z, 0.0f, 1e-4f);

  Steps(30);
  EXPECT_EQ(impacts.size(), 1u);
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_FALSE(h.body()->useGravity());
  EXPECT_NEAR(h.position().y, 0.0f, 0.05f);
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

INSTANTIATE_TEST_SUITE_P(Paces, JumpLandingTest,
                         ::testing::Values(JumpMoveCase{"Standing", 0, false, 0},
                                           JumpMoveCase{"Running", 1, false, 4.8f},
                                           JumpMoveCase{"Sprinting", 1, true, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, FallingTurnsTheJumpIntoMoveAndTheSoundOfTheGroundEndsIt) {
  Ground();
  Hero h = Spawn({0, 0, 0}, /*asPlayer=*/true);
  Steps(25);
  h.driver->jumpOnce = true;
  Steps(1);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::Jump);
  // Rising: still Jump. Falling faster than 3: the player's body goes back to Move in the air.
  Steps(40);
  // After 41 steps, about 0.8 s, the body still rises at roughly 4 m/s; the top comes at about 1.2
  // s.
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Jump);
  // Waits until the fall is clearly past the switching speed of 3, for at most 200 steps. The step
  // after the loop lets the controller act on that velocity.
  int step = 0;
  while (h.body()->velocity().y > -3.5f && step++ < 200) Steps(1);
  Steps(1);
  EXPECT_FALSE(h.controller->AnimOnGround);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName("Airborne"));
}

TEST_F(MovementTest, RisingFasterThanHalfTheJumpPowerKeepsTheGroundFlagWithoutSensing) {
  // No ground at all: sensing would clear the flag.
  Hero h = Spawn({0, 50, 0});
  h.body()->set_useGravity(false);
  struct Case {
    float vy;
    bool startFlag;
    bool endFlag;
  } cases[] = {{8, true, true}, {8, false, false}, {5.9f, true, false}};
  // Half the jump power of 12 is 6. At 8 the flag keeps whatever value it had, true or false; at
  // 5.9 sensing runs, finds nothing below and clears it. Move is called directly, so no physics
  // step alters the velocity first.
  for (const auto& c : cases) {
    h.controller->AnimOnGround = c.startFlag;
    h.controller->animState = AnimState::Jump;
    h.body()->set_velocity({0, c.vy, 0});
    h.controller->Move(h.driver->input);
    EXPECT_EQ(h.controller->AnimOnGround, c.endFlag) << "vy " << c.vy;
  }
}

TEST_F(MovementTest, WalkingOffALedgeFallsAndLands) {
  Block("Ledge", {0, 2.5f, 0}, {4, 1, 4});  // top at 3
  Ground();
  Hero h = Spawn({0, 3, 0}, /*asPlayer=*/true);
  int impacts = 0;
  h.controller->OnFallImpactCallback.Add([&](Vector3) { ++impacts; });
  h.driver->input.camMove = Vector3(0, 0, 1);
  // The ledge ends at z = 2, and 30 steps of running carry the hero over its edge. A 3 m drop
  // takes about 0.8 s, well within the 150 steps of the loop.
  Steps(30);
  EXPECT_GT(h.position().z, 2.0f);
  bool airborne = false;
  for (int i = 0; i < 150 && impacts == 0; ++i) {
    Steps(1);
    if (!h.controller->AnimOnGround) airborne = true;
  }
  EXPECT_TRUE(airborne);
  EXPECT_EQ(impacts, 1);
  h.driver->input.camMove = Vector3::zero();
  Steps(40);
  EXPECT_NEAR(h.position().y, 0.0f, 0.05f);
  EXPECT_TRUE(h.controller->AnimOnGround);
}

TEST_F(MovementTest, FallSpeedIsClampedForThePlayersBody) {
  Hero h = Spawn({0, 5000, 0}, /*asPlayer=*/true);
  h.controller->MaxFallSpeed = 20;
  h.controller->animState = AnimState::Move;
  // Four seconds of free fall would reach about 39 m/s, so ending between 19 and 20 shows that the
  // limit was reached and held. The height of 5000 keeps any landing out of the test.
  Steps(200);
  EXPECT_GE(h.driver->sentVelocities.back().y, -20.0f - 1e-3f);
  EXPECT_LT(h.driver->sentVelocities.back().y, -19.0f);
}

TEST_F(MovementTest, AFastFallHighAboveTheGroundGlidesUntilTheLanding) {
  Ground();
  Hero h = Spawn({0, 60, 0}, /*asPlayer=*/true);
  h.controller->animState = AnimState::Move;
  bool glided = false;
  // One step before the loop, so its condition reads a ground flag sensed in the air rather than
  // the value left from spawning.
  Steps(1);
  for (int i = 0; i < 400 && !h.controller->AnimOnGround; ++i) {
    Steps(1);
    float vy = h.body()->velocity().y;
    if (vy > -9.5f) {
      EXPECT_FALSE(h.controller->glide.IsGliding()) << "at " << vy;
    }
    if (h.controller->glide.IsGliding()) {
      glided = true;
      EXPECT_TRUE(h.animator()->GetBool("Gliding"));
    }
  }
  EXPECT_TRUE(glided);
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_FALSE(h.controller->glide.IsGliding());

  // Too close to the ground for a glide.
  Hero low = Spawn({20, 4, 0}, /*asPlayer=*/true);
  low.controller->animState = AnimState::Move;
  // Faster than the 9.5 that still rules a glide out above, so only the height can refuse it. Two
  // steps at 12 m/s use up about half a metre of the 4, leaving the body in the air.
  low.body()->set_velocity({0, -12, 0});
  Steps(2);
  EXPECT_FALSE(low.controller->glide.IsGliding());
}

struct GravityCase {
  const char* name;
  bool useMults;
  AnimState state;
  float expected;  // multiple of gravity
};

class GravityTest : public MovementTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, GravityMultipliersApplyByStateWhenSwitchedOn) {
  const GravityCase& c = GetParam();
  // High enough that no landing disturbs the measurement. The hero is not spawned as the player,
  // whose body would leave Jump for Move once it fell faster than 3 and so change the multiplier
  // midway.
  Hero h = Spawn({0, 500, 0});
  h.controller->useGravityMults = c.useMults;
  h.controller->fallGravityMultiplier = 2;
  h.controller->jumpGravityMultiplier = 1.5f;
  h.controller->gravityMultiplier = 3;  // used as it is without the switch
  h.controller->animState = c.state;
  Steps(5);
  float v0 = h.body()->velocity().y;
  Steps(25);
  // Acceleration is the change of velocity over 25 steps, taken after 5 steps of settling. With a
  // multiplier of 2 it should be near -19.62, within 5 percent.
  float accel = (h.body()->velocity().y - v0) / Seconds(25);
  EXPECT_NEAR(accel, -9.81f * c.expected, 0.05f * 9.81f * c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GravityTest,
                         ::testing::Values(GravityCase{"FallInMove", true, AnimState::Move, 2},
                                           GravityCase{"JumpState", true, AnimState::Jump, 1.5f},
                                           GravityCase{"Off", false, AnimState::Move, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
  const char* name;
  float degrees;
  bool climbs;
};

class SlopeTest : public MovementTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, RunningUpARampKeepsTheFeetOnIt) {
  const SlopeCase& c = GetParam();
  Ground();
  // A ramp rising along +z from z = 2.
  float a = c.degrees * Mathf::Deg2Rad;
  float len = 12;
  // Half a length along the slope and half a thickness below its face, which puts the lower edge
  // of the top face exactly at y = 0, z = 2. For 10 degrees the centre is at about y 0.55, z 8.0.
  Vector3 centre(0, std::sin(a) * len * 0.5f - std::cos(a) * 0.5f, 2 + std::cos(a) * len * 0.5f + std::sin(a) * 0.5f);
  Block("Ramp", centre, {6, 1, len}, engine::Quaternion::Euler(-c.degrees, 0, 0));
  Hero h = Spawn();
  h.driver->input.camMove = Vector3(0, 0, 1);
  float offGround = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    if (!h.controller->AnimOnGround) offGround += kStep;
  }
  Vector3 p = h.position();
  if (c.climbs) {
    ASSERT_GT(p.z, 4.0f);
    // Height of the ramp's face under the hero: at z = 4 on 10 degrees it is 2 * tan(10), about
    // 0.35.
    float rampHeight = (p.z - 2) * std::tan(a);
    EXPECT_NEAR(p.y, rampHeight, 0.25f);
    EXPECT_LT(offGround, 0.1f);
  } else {
    EXPECT_LT(p.z, 3.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{"Gentle10", 10, true}, SlopeCase{"Steep25", 25, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  float height;  // of the step up (positive) or down (negative) at z = 3
  bool passes;   // the walk carries on past it
};

class StepTest : public MovementTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, RidesOverKerbsStaysOnTheGroundDownStepsAndStopsAtLedges) {
  const StepCase& c = GetParam();
  Ground();
  float start = 0;
  if (c.height > 0) {
    Block("Step", {0, c.height * 0.5f, 6}, {6, c.height, 6});  // from z = 3 to 9
  } else {
    // A step down starts on a platform as high as the drop. For -0.28 the hero spawns at 0.28,
    // walks off at z = 3 and should end at 0.
    start = -c.height;
    Block("Platform", {0, start * 0.5f, -3}, {6, start, 12});  // up to z = 3
  }
  Hero h = Spawn({0, start, 0});
  int impacts = 0;
  h.controller->OnFallImpactCallback.Add([&](Vector3) { ++impacts; });
  h.driver->input.camMove = Vector3(0, 0, 1);
  bool airborne = false;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    if (!h.controller->AnimOnGround) airborne = true;
  }
  Vector3 p = h.position();
  float end = c.height > 0 ? c.height : 0;
  if (c.passes) {
    EXPECT_GT(p.z, 5.0f);
    EXPECT_NEAR(p.y, end, 0.02f);
    EXPECT_FALSE(airborne);  // sticking keeps the feet down over small rises and drops
    // A drop absorbed by sticking must not count as a landing, so the impact callback stays
    // silent.
    EXPECT_EQ(impacts, 0);
  } else {
    // The wall's face is at z = 3, so the hero is held in front of it at the height it started
    // from.
    EXPECT_LT(p.z, 3.0f);
    EXPECT_NEAR(p.y, start, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{"Kerb2cm", 0.02f, true}, StepCase{"Kerb5cm", 0.05f, true},
                                           StepCase{"Down20cm", -0.2f, true}, StepCase{"Down28cm", -0.28f, true},
                                           StepCase{"Wall1m", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace movement_test
