/*
 * Takes a script through its whole course: text is parsed into timed actions, with bad lines
 * logged and dropped; RunDue then performs what is due against the current world, counts failures
 * and notes a request to quit. Most tests do this in process with hand-made objects and a captured
 * log. The last one starts the built game with script files it writes itself, and sees a failed
 * expectation as exit code 1.
 */
#include "app/src/script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"
#include "tests/support/log_capture.h"

namespace {

// Simulated keys and the world outlive a single test, so TearDown releases the keys and resets the
// world; otherwise a Space held down by one test could reach the next.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
  }
  void TearDown() override {
    engine::InputSimulator::ReleaseAll();
    engine::World::Reset();
    engine::Log::SetConsoleOutput(true);
  }
  void ClearLog() { log_.Clear(); }
  // The error lines logged so far.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : log_.lines())
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }

 private:
  test_support::LogCapture log_;
};

TEST_F(ScriptTest, BadLinesAreReportedWithTheirLineAndSkipped) {
  app::Script s = app::Script::Parse(
      "# a comment\n"
      "\n"
      "0.5 click Canvas/Menu/Play\n"
      "soon click Canvas/Menu/Play\n"
      "1 jump\n"
      "1 key down NoSuchKey\n"
      "1 key down Space\n"
      "2 touch down 0 10\n"
      "2 touch down 0 10 20\n"
      "3 mouse up 7\n"
      "3 log  reached   the menu\n"
      "-1 quit\n"
      "nan quit\n"
      "inf quit\n"
      "1e308 quit\n"
      "3 mouse move nan 4\n"
      "3 touch down 0 5 inf\n"
      "4 quit\n",
      "play.txt");
  ASSERT_EQ(s.actions().size(), 5u);
  EXPECT_EQ(s.actions()[0].line, 3);
  EXPECT_EQ(s.actions()[3].args[0], "reached   the menu");
  EXPECT_EQ(s.actions()[4].line, 18);
  // The upper bound catches what a test for finite numbers would let through: 1e308 is a finite
  // double, yet far beyond 86400.
  const std::string time = "a line starts with its time in seconds (0 to 86400), not ";
  const std::vector<std::string> expected = {
      "script play.txt:4: " + time + "'soon'",
      "script play.txt:5: unknown action 'jump'",
      "script play.txt:6: unknown key 'NoSuchKey'",
      "script play.txt:8: touch needs down|move <finger> <x> <y>, or up <finger>",
      "script play.txt:10: mouse needs move <x> <y>, or down|up <button 0..2>",
      "script play.txt:12: " + time + "'-1'",
      "script play.txt:13: " + time + "'nan'",
      "script play.txt:14: " + time + "'inf'",
      "script play.txt:15: " + time + "'1e308'",
      "script play.txt:16: mouse needs move <x> <y>, or down|up <button 0..2>",
      "script play.txt:17: touch needs down|move <finger> <x> <y>, or up <finger>",
  };
  // Comparing the whole list also pins the order of the messages and shows that no accepted line
  // logs an error.
  EXPECT_EQ(errors(), expected);
}

TEST_F(ScriptTest, ActionsRunInOrderOnceTheirTimeHasCome) {
  auto* go = engine::GameObject::Create("Play");
  auto* button = go->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  app::Script s = app::Script::Parse(
      "0.5 click Play\n"
      "0.5 key down Space\n"
      "1.0 click Missing\n"
      "1.5 expect scene Elsewhere\n"
      "2.0 quit\n",
      "t");
  // At 0.4 nothing is due. At 0.5 both lines with that time run, so a time equal to the action's
  // own counts as reached.
  s.RunDue(0.4);
  EXPECT_EQ(clicks, 0);
  s.RunDue(0.5);
  EXPECT_EQ(clicks, 1);
  engine::World::Current().Step(0.02f);
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Space));
  // One call catches up on everything due by 1.9, the lines at 1.0 and 1.5. Both fail, and neither
  // stops the script; quit at 2.0 has to wait.
  s.RunDue(1.9);
  EXPECT_EQ(s.failures(), 2);
  EXPECT_FALSE(s.quitRequested());
  EXPECT_EQ(errors().size(), 2u);
  EXPECT_NE(errors()[0].find("t:3: no active button at 'Missing'"), std::string::npos);
  EXPECT_NE(errors()[1].find("t:4: expected scene 'Elsewhere' but"), std::string::npos);
  s.RunDue(2.0);
  EXPECT_TRUE(s.quitRequested());
  EXPECT_TRUE(s.finished());
}

TEST_F(ScriptTest, AClickOnADisabledOrNonInteractableButtonFailsAndPressesNothing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they change comes in through the parameters.
    void (*prepare)(engine::GameObject& go, engine::Button& b);
    const char* error;
  };
  const Case cases[] = {
      {"not interactable", [](engine::GameObject&, engine::Button& b) { b.set_interactable(false); },
       "the button at 'Play' is not interactable"},
      {"in a non-interactable group",
       [](engine::GameObject& go, engine::Button&) { go.AddComponent<engine::CanvasGroup>()->interactable = false; },
       "the button at 'Play' is not interactable"},
      {"component disabled", [](engine::GameObject&, engine::Button& b) { b.set_enabled(false); },
       "the button at 'Play' is disabled"},
  };
  for (const Case& c : cases) {
    // The object and errors of the previous case have to go first: a second object named Play
    // would make the path ambiguous, and the check for exactly one error would count old lines.
    engine::World::Reset();
    ClearLog();
    auto* go = engine::GameObject::Create("Play");
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    c.prepare(*go, *button);
    app::Script s = app::Script::Parse("0 click Play\n", "t");
    s.RunDue(0);
    EXPECT_EQ(clicks, 0) << c.what;
    EXPECT_EQ(s.failures(), 1) << c.what;
    ASSERT_EQ(errors().size(), 1u) << c.what;
    EXPECT_NE(errors()[0].find(c.error), std::string::npos) << c.what << ": " << errors()[0];
  }
}

TEST_F(ScriptTest, AnUnreadableFileIsAnError) {
  EXPECT_FALSE(app::Script::Load("/nonexistent/play.txt").has_value());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "script /nonexistent/play.txt: not a file");
  // A folder is not an empty script.
  ClearLog();
  EXPECT_FALSE(app::Script::Load(std::filesystem::temp_directory_path().string()).has_value());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find(": not a file"), std::string::npos);
}



// Runs the game binary with a user folder of its own.
int RunGame(const std::string& args, const std::filesystem::path& userDir, std::string& output) {
  return test_support::RunGame(args, output, "GAME_USER_DIR=" + userDir.string());
}

TEST(ScriptedGame, TheMenuButtonTakesTheHeadlessGameIntoTheGameScene) {
  auto dir = std::filesystem::temp_directory_path() / ("scripted-game-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is closed and complete at the end of the statement,
  // before the game is started on it. Three seconds lie between the click and the next check,
  // which leaves time for the scene change.
  std::ofstream(dir / "play.txt") << "0.5 expect scene Menu\n"
                                     "1.0 click Canvas/Menu/Play\n"
                                     "4.0 expect scene Game\n"
                                     "4.0 quit\n";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + (dir / "play.txt").string(), dir / "user", out), 0) << out;
  EXPECT_NE(out.find("loaded scene 'Menu'"), std::string::npos) << out;
  EXPECT_NE(out.find("script: scene 'Menu' as expected"), std::string::npos) << out;
  EXPECT_NE(out.find("script: scene 'Game' as expected"), std::string::npos) << out;

  // Without the press the game stays in the menu, and the failed expectation fails the run.
  std::ofstream(dir / "stay.txt") << "2.0 expect scene Game\n2.0 quit\n";
  // The user folder is the one the first run used, but that run's end in Game does not carry over:
  // this one is still in Menu at 2.0.
  EXPECT_EQ(RunGame("--headless --script " + (dir / "stay.txt").string(), dir / "user", out), 1) << out;
  EXPECT_NE(out.find("expected scene 'Game' but 'Menu' is active"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
