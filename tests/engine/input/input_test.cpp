/*
 * Drives the input layer through InputSimulator, without a window, and checks what Input reports
 * frame by frame. Simulated presses, moves and touches wait until World::Step samples them, so a
 * test calls Frame() before it reads them. The tests go from keys and mouse through axes and their
 * mapping to touches. Resetting the world around each test keeps input from one out of the next,
 * and the captured log lets tests count error lines.
 */
#include "engine/input/input.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
  }
  void TearDown() override {
    World::Reset();
  }
  // The step length matters to the axis tests, because smoothing moves by a rate per second times
  // dt.
  void Frame(float dt = 0.1f) { World::Current().Step(dt); }
  // The error lines logged during the test.
  std::vector<std::string> errors() const { return log.Texts(LogLevel::Error); }
  test_support::LogCapture log;
};

TEST_F(InputTest, KeyReadsDownForOneFrameThenHeldUntilUp) {
  InputSimulator::PressKey(KeyCode::Space);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "not seen before the frame samples";
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  InputSimulator::ReleaseKey(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Both edges survive when they fall between two samples, while the held state shows only where the
// button ended up.
TEST_F(InputTest, PressAndReleaseBetweenFramesReadAsDownAndUpInOneFrame) {
  InputSimulator::PressMouseButton(0);
  InputSimulator::ReleaseMouseButton(0);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, UpdateHooksSeeTheFramesInput) {
  // Records the key from inside Update, which shows that input is sampled before the hooks run and
  // that the press is seen by exactly one of them.
  struct Reader : Behaviour {
    std::vector<bool> downs;
    void Update() override { downs.push_back(Input::GetKeyDown(KeyCode::Escape)); }
  };
  auto* r = GameObject::Create("r")->AddComponent<Reader>();
  Frame();
  InputSimulator::PressKey(KeyCode::Escape);
  Frame();
  Frame();
  EXPECT_EQ(r->downs, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, MousePositionAndMotionAxes) {
  InputSimulator::SetMousePosition({100, 50});
  // This frame sets the position that motion is measured from. The move to (120, 40) is then 20
  // and -10 pixels, or 2.0 and -1.0 at 0.1 per pixel.
  Frame();
  InputSimulator::SetMousePosition({120, 40});
  InputSimulator::Scroll({0, 2});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(120, 40, 0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);   // 20 px * 0.1
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), 0.2f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "motion is per frame";
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2());
}

TEST_F(InputTest, LockedCursorKeepsPositionButReportsMotion) {
  Cursor::set_lockState(CursorLockMode::Locked);
  Cursor::set_visible(false);
  InputSimulator::SetMousePosition({10, 10});
  Frame();
  // Relative motion still feeds the axis while the cursor is locked, 30 pixels times 0.1, but the
  // reported position does not move.
  InputSimulator::MoveMouse({30, 0});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());
}

TEST_F(InputTest, KeyAxisSmoothsRawSnapsAndFallsBack) {
  InputSimulator::PressKey(KeyCode::D);
  // The smoothed value climbs 3 per second, so each 0.1 s frame adds 0.3, while the raw axis is at
  // 1 from the first frame.
  Frame(0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);  // sensitivity 3 per second
  Frame(0.1f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f);
  InputSimulator::ReleaseKey(KeyCode::D);
  InputSimulator::PressKey(KeyCode::LeftArrow);
  // The value was 0.6. Snapping sets it to 0 before the step of -0.3; without the snap it would
  // read 0.3.
  Frame(0.1f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "snap jumps to 0 on reversal";
  InputSimulator::ReleaseKey(KeyCode::LeftArrow);
  // With no key held the value falls back towards 0 by 3 * 0.05 = 0.15, from -0.3 to -0.15.
  Frame(0.05f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);  // gravity 3 per second
  EXPECT_TRUE(Input::GetButtonUp("Horizontal"));
}

TEST_F(InputTest, NamedButtonsFollowTheirKeys) {
  InputSimulator::PressKey(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButton("Crouch"));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndLogsOnce) {
  Frame();
  EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
  EXPECT_FALSE(Input::GetButton("NoSuchAxis"));
  EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
  // Three lookups of the unknown name leave two error lines, so a repeated lookup does not log
  // each time.
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[0], "No input axis named 'NoSuchAxis' in the input mapping");
}

TEST_F(InputTest, ShippedMappingNamesEveryPlatformAxisTheGameReads) {
  for (const char* n : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal_R",
                        "Vertical_R", "Pan", "RotatePan", "ZoomIn", "ZoomOut", "RotateLeft", "RotateRight",
                        "Waypoint", "Aim", "Fire", "Crouch", "Walk", "Jump", "Sprint"})
    EXPECT_TRUE(Input::HasAxis(n)) << n;
  // Looking up names that exist logs nothing.
  EXPECT_TRUE(errors().empty());
}

// Each document breaks one thing, such as bad syntax, an unknown key, a missing name, an unknown
// type, a root that is no object, a negative rate or a number too large for a float. Clearing the
// log inside the loop makes the count of one error apply to each document separately.
TEST_F(InputTest, BrokenMappingIsRejectedAndTheCurrentOneKept) {
  size_t before = Input::axisMapping().size();
  for (const char* doc : {"{not json", R"({"axes":[{"name":"X","positive":"no such key"}]})",
                          R"({"axes":[{"type":"key"}]})", R"({"axes":[{"name":"X","type":"joystick"}]})", "[]",
                          R"({"axes":[{"name":"X","type":5}]})", R"({"axes":[{"name":"X","sensitivity":-1}]})",
                          R"({"axes":[{"name":"X","gravity":-3}]})", R"({"axes":[{"name":"X","dead":1e300}]})"}) {
    log.Clear();
    EXPECT_FALSE(Input::LoadAxisMappingText(doc)) << doc;
    EXPECT_EQ(errors().size(), 1u) << doc;
  }
  EXPECT_EQ(Input::axisMapping().size(), before);
  EXPECT_FALSE(Input::LoadAxisMapping("/nonexistent/input_axes.json"));
  EXPECT_TRUE(Input::HasAxis("Horizontal"));
}

TEST_F(InputTest, MappingFileWithATypeThatIsNotTextIsRefusedAndTheAxesKept) {
  // The process id keeps test processes running at the same time from sharing the file. The
  // temporary stream below closes at the end of its statement, so the text is on disk before it is
  // loaded.
  auto file = std::filesystem::temp_directory_path() / ("input_axes_bad_type_" + std::to_string(::getpid()) + ".json");
  { std::ofstream(file) << R"({"axes":[{"name":"X","type":["mouse"]}]})"; }
  log.Clear();
  EXPECT_FALSE(Input::LoadAxisMapping(file));
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_TRUE(Input::HasAxis("Horizontal"));
  EXPECT_FALSE(Input::HasAxis("X"));
  std::filesystem::remove(file);
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  InputSimulator::BeginTouch(3, {100, 200});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(100, 200));
  EXPECT_EQ(t.tapCount, 1);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputSimulator::MoveTouch(3, {110, 195});
  Frame(0.05f);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // The delta is taken from the previous position, (110, 195) minus (100, 200), while rawPosition
  // keeps the point where the touch began.
  EXPECT_EQ(t.deltaPosition, Vector2(10, -5));
  EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
  EXPECT_EQ(t.rawPosition, Vector2(100, 200));
  InputSimulator::EndTouch(3);
  Frame();
  // An ended touch is still listed for this one frame, so that readers can see its Ended phase.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Unlike a mouse button, which shows both edges in one frame, a touch has a single phase, so the
// end is held back to the next frame and Began is not lost.
TEST_F(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
  InputSimulator::BeginTouch(0, {5, 5});
  InputSimulator::EndTouch(0);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, CancelledTouchAndTwoFingers) {
  InputSimulator::BeginTouch(0, {10, 10});
  InputSimulator::BeginTouch(1, {500, 10});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  InputSimulator::CancelTouch(0);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Frame();
  // The cancelled finger is gone a frame later, and finger 1 moves down to index 0 with its id
  // unchanged.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // Finger 0 is no longer listed, so the 0 here comes from the default touch. The bad index also
  // logs the one error counted below.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "a bad index gives a default touch";
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(InputTest, TapCountGrowsForQuickTapsAtOnePlace) {
  struct Case {
    float gap;
    Vector2 second;
    int taps;
  };
  // A second tap 0.1 s later at the same place counts as 2. Waiting 0.5 s, or tapping 200 pixels
  // away, starts again at 1.
  for (Case c : {Case{0.1f, {100, 100}, 2}, Case{0.5f, {100, 100}, 1}, Case{0.1f, {300, 100}, 1}}) {
    // Clears the taps of the previous case, which would otherwise affect this one's count.
    World::Reset();
    InputSimulator::BeginTouch(0, {100, 100});
    InputSimulator::EndTouch(0);
    // The first two frames show the tap's Began and Ended phases, and the third adds the case's
    // gap before the second touch.
    Frame(0.02f);
    Frame(0.02f);
    Frame(c.gap);
    InputSimulator::BeginTouch(0, c.second);
    Frame(0.02f);
    EXPECT_EQ(Input::GetTouch(0).tapCount, c.taps) << c.gap;
  }
}

}  // namespace
