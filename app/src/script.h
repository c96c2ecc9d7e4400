#pragma once
// Scripted play (--script FILE): a plain text list of timed input and UI actions, one per line,
// each starting with its time in seconds since the start (unscaled). Blank lines and lines
// starting with '#' are ignored.
//
//   0.5  click Canvas/Menu/Play        press the UI button at that object path
//   1.0  key down Space                key down|up <KeyCode name, or input name like "space">
//   1.2  mouse move 100 200            mouse move <x> <y> | mouse down|up <button 0..2>
//   1.3  touch down 0 100 200          touch down|move <finger> <x> <y> | touch up <finger>
//   2.0  log reached the menu          write the text to the log
//   7.0  expect scene Game             the active scene must be this one (else an error)
//   7.5  quit                          end the run
//
// Virtual controls and state checks (axis, button, mark, expect on members, log lines, activity
// and distance moved) are listed in script_checks.h.
//
// Actions run in the order written once their time has come. A line that cannot be read is
// reported with its file and line number and skipped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ScriptChecks;

class Script {
 public:
  struct Action {
    double time = 0;
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
  };

  // Latest time a line may name (a day), and the largest script file read.
  static constexpr double kMaxTime = 86400;
  static constexpr uintmax_t kMaxFileBytes = 1 << 20;

  // Reads the file; nothing (and an error in the log) when it is not a readable file.
  static std::optional<Script> Load(const std::string& path);
  static Script Parse(const std::string& text, const std::string& file);

  // Runs every action whose time is at or before now (seconds since the start).
  void RunDue(double now);

  bool finished() const { return next_ >= actions_.size(); }
  bool quitRequested() const { return quit_; }
  // Failed expectations and actions that found nothing to act on.
  int failures() const { return failures_; }
  const std::vector<Action>& actions() const { return actions_; }

 private:
  void Run(const Action& a);
  void Fail(const Action& a, const std::string& text);

  std::string file_;
  std::shared_ptr<ScriptChecks> checks_;
  std::vector<Action> actions_;
  size_t next_ = 0;
  bool quit_ = false;
  int failures_ = 0;
};

}  // namespace app
