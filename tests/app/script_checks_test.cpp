/*
 * Covers the script actions that drive virtual axes and buttons and the expect lines that inspect
 * the world. The in-process tests let Script::Parse read the lines and RunDue carry out those
 * whose time has come; World::Step then moves input on by a frame, and Controls shows what the
 * game would read. The ScriptedInputGame tests run the built game on prepared script files and
 * search its output. A failure shows up both in the log and in a count or exit code.
 */
#include "app/src/script_checks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/src/boot.h"
#include "app/src/script.h"
#include "camera/widgets/joystick.h"
#include "contracts/controls.h"
#include "engine/base/log.h"
#include "engine/input/virtual_input.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"
#include "tests/support/log_capture.h"

namespace {

const std::string kPlayData = std::string(GAME_DATA_DIR) + "/../tests/app/data/input_play";

// The world and the console switch are global, so a test starts from an empty world, and TearDown
// empties it again and turns the console back on. log still receives the lines that are not
// printed meanwhile.
class ScriptChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
    app::InstallLibraries();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(true);
  }
  test_support::LogCapture log;
};

TEST_F(ScriptChecksTest, NewActionsAreCheckedWhenTheScriptIsRead) {
  app::Script s = app::Script::Parse(
      "1 axis Vertical 1\n"
      "1 axis Vertical\n"
      "1 axis Vertical nan\n"
      "1 button Jump down\n"
      "1 button Jump pressed\n"
      "1 mark Player\n"
      "1 expect Player moved >= 2\n"
      "1 expect Player moved => 2\n"
      "1 expect Player Transform.position.x == 0\n"
      "1 expect Player position == 0\n"
      "1 expect log some words here\n"
      "1 expect active\n"
      "1 expect inactive Player\n"
      "1 expect scene Menu\n",
      "p.txt");
  // Six of the fourteen lines are refused, 2, 3, 5, 8, 10 and 12, with one error apiece, which
  // leaves eight actions. No object named Player exists here, and that is no error yet: objects
  // are looked up when a line runs, not when it is read.
  EXPECT_EQ(s.actions().size(), 8u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:2: axis needs a name and a finite number"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:3: axis needs a name and a finite number"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:5: button needs a name and down or up"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:8: unknown comparison '=>'"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:10: expect needs <Component>.<member>"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:12: expect active needs one object path"), 1);
}

TEST_F(ScriptChecksTest, AScriptedPressReadsAsWentDownInTheNextFrameOnly) {
  engine::VirtualInput::CreateButton("Fire");  // the control that has the button
  app::Script s = app::Script::Parse("0 button Fire down\n0 axis Lean 0.25\n1 button Fire up\n", "p.txt");
  // The axis value can be read at once, but the button press waits for the next Step. That step
  // shows it as gone down and held, the following one only as held; the release at time 1 waits
  // for a step in the same way.
  s.RunDue(0);
  EXPECT_FLOAT_EQ(Controls::GetAxis("Lean"), 0.25f);
  EXPECT_FALSE(Controls::GetButton("Fire"));
  engine::World::Current().Step(0.02f);
  EXPECT_TRUE(Controls::GetButtonDown("Fire"));
  EXPECT_TRUE(Controls::GetButton("Fire"));
  engine::World::Current().Step(0.02f);
  EXPECT_FALSE(Controls::GetButtonDown("Fire"));
  EXPECT_TRUE(Controls::GetButton("Fire"));
  s.RunDue(1);
  engine::World::Current().Step(0.02f);
  EXPECT_TRUE(Controls::GetButtonUp("Fire"));
  EXPECT_FALSE(Controls::GetButton("Fire"));
  EXPECT_EQ(s.failures(), 0);
}

// An axis value is a finite float; the axis holds it clamped to [-1, 1].
TEST_F(ScriptChecksTest, AnAxisTakesAFiniteFloatAndHoldsItClamped) {
  // The range that counts is that of float, not double: 3e38 is below the float maximum of about
  // 3.4e38, so it is read and clamped to 1, while 1e300 and -1e39 do not fit and are refused
  // during parsing, as inf and nan are. In the refused rows held has no meaning.
  const struct {
    const char* value;
    bool read;
    float held;
  } cases[] = {{"0.5", true, 0.5f},   {"3e38", true, 1.0f},   {"-3e38", true, -1.0f}, {"2", true, 1.0f},
               {"1e300", false, 0},   {"-1e39", false, 0},    {"inf", false, 0},      {"nan", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    engine::World::Reset();
    log.Clear();
    app::Script s = app::Script::Parse("# an axis\n0 axis Vertical " + std::string(c.value) + "\n", "p.txt");
    ASSERT_EQ(s.actions().size(), c.read ? 1u : 0u);
    if (!c.read) {
      EXPECT_EQ(log.Count(engine::LogLevel::Error,
                          "p.txt:2: axis needs a name and a finite number, not '" + std::string(c.value) + "'"),
                1);
      continue;
    }
    s.RunDue(0);
    EXPECT_EQ(Controls::GetAxis("Vertical"), c.held);
    EXPECT_EQ(s.failures(), 0);
  }
}

// A button no control registered and the game never read is a mistyped name: the line fails.
TEST_F(ScriptChecksTest, AButtonNoControlHasFailsTheLine) {
  engine::VirtualInput::CreateButton("Jump");
  // Reading Fire once is enough to make the name known, though no control created it. Jupm was
  // neither created nor read, so only the third line fails, and the two before it still press.
  Controls::GetButton("Fire");
  app::Script s = app::Script::Parse("0 button Jump down\n0 button Fire down\n0 button Jupm down\n", "p.txt");
  s.RunDue(0);
  EXPECT_EQ(s.failures(), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "p.txt:3: button: no control has a virtual button named 'Jupm'"), 1);
  engine::World::Current().Step(0.02f);
  EXPECT_TRUE(Controls::GetButtonDown("Jump"));
  EXPECT_TRUE(Controls::GetButtonDown("Fire"));
  EXPECT_FALSE(engine::VirtualInput::ButtonExists("Jupm")) << "the failed line presses nothing";
}

// The move stick goes with the controls when the hero dies and comes back with the resurrection; a
// scripted axis set meanwhile gives its name up to the stick, which registers again and takes the
// value over.
TEST_F(ScriptChecksTest, TheStickRegistersAgainAfterTheScriptSetItsAxisWhileItWasAway) {
  auto* controls = engine::GameObject::Create("Controls");
  auto* stick = controls->AddComponent<Joystick>();
  app::Script s = app::Script::Parse("1 axis Vertical 1\n2 axis Vertical 0.5\n", "p.txt");
  controls->SetActive(false);  // death
  s.RunDue(1);
  EXPECT_EQ(Controls::GetAxis("Vertical"), 1.0f);
  controls->SetActive(true);  // resurrection
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "already a virtual axis"), 0);
  EXPECT_EQ(Controls::GetAxis("Vertical"), 1.0f) << "the stick holds the scripted value until it writes";
  // The reset writes 0 through the stick. Reading 0 afterwards shows that the stick and Controls
  // use the same axis; had the script's own axis stayed in place, the read would still give 1.
  stick->ResetJoyStick();
  EXPECT_EQ(Controls::GetAxis("Vertical"), 0.0f) << "the stick's axis is the one read";
  s.RunDue(2);
  EXPECT_EQ(Controls::GetAxis("Vertical"), 0.5f);
  stick->ResetJoyStick();
  EXPECT_EQ(Controls::GetAxis("Vertical"), 0.0f) << "the script writes the stick's axis";
  EXPECT_EQ(s.failures(), 0);
}

// Passes the user folder through the environment rather than as an argument, so the game's saved
// data stays in the test's own folder.
int RunGame(const std::string& args, const std::filesystem::path& userDir, std::string& output) {
  return test_support::RunGame(args, output, "GAME_USER_DIR=" + userDir.string());
}

// The folder name holds the process id, so test processes running side by side do not share saved
// data. TearDown uses the error_code form of remove_all, so a failed clean-up does not fail the
// test.
class ScriptedInputGame : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Play(const std::string& script, int& code) {
    std::string out;
    code = RunGame("--headless --data " + kPlayData + " --script " + kPlayData + "/" + script, dir / "user", out);
    return out;
  }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("scripted-input-" + std::to_string(::getpid()));
};

TEST_F(ScriptedInputGame, AnAxisAndAButtonReachTheInputRecords) {
  int code = -1;
  std::string out = Play("input_records.script", code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("InputManager.Move.y == 1 as expected (found 1.0)"), std::string::npos) << out;
  EXPECT_NE(out.find("InputManager.Jump == true as expected (found true)"), std::string::npos) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

TEST_F(ScriptedInputGame, FailedChecksNameWhatWasExpectedAndFoundAndFailTheRun) {
  int code = -1;
  std::string out = Play("failures.script", code);
  EXPECT_EQ(code, 1) << out;
  // All ten texts come from one run: a failed check does not stop the script, and the exit code of
  // 1 reports the failures at the end. The texts start at the colon before the line number, so the
  // script's path does not matter. The last one shows that an absent object does not pass as an
  // inactive one.
  const char* expected[] = {
      ":2: expected Nowhere InputManager.Jump == true, found no object at 'Nowhere'",
      ":3: expected GameCamera/CameraInput NoSuchComponent.Jump == true, but no component 'NoSuchComponent' on the object",
      ":4: expected GameCamera/CameraInput InputManager.NoSuchMember == 1, but component "
      "Game.Character.Input.InputManager has no registered member 'NoSuchMember'",
      ":5: expected GameCamera/CameraInput InputManager.Jump.x == 1, but the member holds false (no .x)",
      ":6: expected GameCamera/CameraInput InputManager.Jump < 1, found false: only == and != compare a boolean",
      ":7: expected GameCamera/CameraInput InputManager.Move.y > 0.5, found 0.0",
      ":8: expected Walker moved > 1, but 'Walker' was never marked",
      ":9: expected a log line containing 'a line nobody wrote', found none",
      ":10: expected 'Hidden' active, found it inactive",
      ":11: expected inactive 'Missing/Child', found no object there",
  };
  for (const char* e : expected) EXPECT_NE(out.find(e), std::string::npos) << e << "\n" << out;
  EXPECT_NE(out.find("ran "), std::string::npos) << out;  // no crash: the run ended normally
}

}  // namespace
