/*
 * Turns script text into a list of checked actions and plays them against the simulated input, the
 * UI and the log. Load hands the file's text to Parse, which drops a line that fails CheckAction,
 * so Run can index and convert arguments without testing them again. RunDue moves one cursor
 * forward through the list and never back. A failure while playing is logged and counted, and the
 * script goes on; a line refused at reading is only logged.
 */
#include "app/src/script.h"

#include "app/src/script_checks.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/content/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"

namespace app {
namespace {

// A finite number that also fits a float ("nan", "inf" and 1e300 are not numbers here).
bool ReadNumber(const std::string& s, double& out) {
  // Read into a local first, so out keeps its old value when the text is refused. The whole text
  // must be used up: "1.5s" stops at the s and is no number.
  double d = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d) ||
      std::fabs(d) > std::numeric_limits<float>::max())
    return false;
  out = d;
  return true;
}

bool ReadInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A key by its KeyCode member name ("Space", "LeftShift") or its input name ("space").
std::optional<engine::KeyCode> KeyByName(const std::string& name) {
  if (auto k = engine::EnumParse<engine::KeyCode>(name)) return k;
  return engine::KeyCodeFromName(name);
}

// What each verb needs, checked when the script is read.
std::string CheckAction(const Script::Action& a) {
  // An empty result means the action is good, otherwise it is the problem to report. These rules
  // have to match what Run indexes: a verb let through with too few arguments would make Run read
  // past the end of args.
  const auto& v = a.args;
  auto numbers = [&](size_t from) {
    for (size_t i = from; i < v.size(); ++i) {
      double d = 0;
      if (!ReadNumber(v[i], d)) return false;
    }
    return true;
  };
  if (a.verb == "click") return v.size() == 1 ? "" : "click needs one object path";
  if (a.verb == "key") {
    if (v.size() != 2 || (v[0] != "down" && v[0] != "up")) return "key needs down or up and a key name";
    return KeyByName(v[1]) ? "" : "unknown key '" + v[1] + "'";
  }
  if (a.verb == "mouse") {
    if (v.size() == 3 && v[0] == "move" && numbers(1)) return "";
    int b = 0;
    if (v.size() == 2 && (v[0] == "down" || v[0] == "up") && ReadInt(v[1], b) && b >= 0 && b <= 2) return "";
    return "mouse needs move <x> <y>, or down|up <button 0..2>";
  }
  if (a.verb == "touch") {
    int finger = 0;
    if (v.size() == 4 && (v[0] == "down" || v[0] == "move") && ReadInt(v[1], finger) && numbers(2)) return "";
    if (v.size() == 2 && v[0] == "up" && ReadInt(v[1], finger)) return "";
    return "touch needs down|move <finger> <x> <y>, or up <finger>";
  }
  if (a.verb == "log") return "";
  // ScriptChecks gives nothing for a form it does not know, an empty text for a good one and a
  // message for a bad one. Asked first, it leaves to the expect line below just the scene check
  // and forms that neither knows.
  if (auto problem = ScriptChecks::Check(a.verb, a.args)) return *problem;
  if (a.verb == "expect") return v.size() == 2 && v[0] == "scene" ? "" : "expect needs: scene <name>";
  if (a.verb == "quit") return v.empty() ? "" : "quit takes nothing";
  return "unknown action '" + a.verb + "'";
}

float F(const std::string& s) {
  double d = 0;
  ReadNumber(s, d);
  return static_cast<float>(d);
}

int I(const std::string& s) {
  int n = 0;
  ReadInt(s, n);
  return n;
}

}  // namespace

std::optional<Script> Script::Load(const std::string& path) {
  std::error_code ec;
  // The error_code overloads do not throw on a file system error, so a missing path ends as a
  // logged message.
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Error("script " + path + ": not a file");
    return std::nullopt;
  }
  // On an error file_size gives the largest uintmax_t, so a file whose size cannot be found is
  // refused here as well.
  if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
    engine::Log::Error("script " + path + ": the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("script " + path + ": the file cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

Script Script::Parse(const std::string& text, const std::string& file) {
  Script s;
  s.file_ = file;
  // ScriptChecks records the log from the moment it is made, so a later "expect log" can find what
  // is logged from here on, even the errors of this loop.
  s.checks_ = std::make_shared<ScriptChecks>();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank lines and comments are skipped, so messages give the line as an editor
    // shows it.
    ++number;
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    Action a;
    a.line = number;
    auto where = file + ":" + std::to_string(number) + ": ";
    if (!ReadNumber(first, a.time) || a.time < 0 || a.time > kMaxTime) {
      engine::Log::Error("script " + where + "a line starts with its time in seconds (0 to " +
                         std::to_string(static_cast<int>(kMaxTime)) + "), not '" + first + "'");
      continue;
    }
    if (!(words >> a.verb)) {
      engine::Log::Error("script " + where + "no action after the time");
      continue;
    }
    if (a.verb == "log") {
      // The rest of the line stays one argument, inner spaces kept and leading blanks dropped. A
      // log without text gets one empty argument, since Run reads v[0].
      std::string rest;
      std::getline(words, rest);
      size_t start = rest.find_first_not_of(" \t");
      a.args.push_back(start == std::string::npos ? "" : rest.substr(start));
    } else {
      for (std::string w; words >> w;) a.args.push_back(w);
    }
    std::string problem = CheckAction(a);
    if (!problem.empty()) {
      engine::Log::Error("script " + where + problem);
      continue;
    }
    s.actions_.push_back(std::move(a));
  }
  return s;
}

void Script::RunDue(double now) {
  while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) Run(actions_[next_++]);
}

void Script::Fail(const Action& a, const std::string& text) {
  ++failures_;
  engine::Log::Error("script " + file_ + ":" + std::to_string(a.line) + ": " + text);
}

void Script::Run(const Action& a) {
  const auto& v = a.args;
  using engine::InputSimulator;
  if (a.verb == "click") {
    // The button is found by path and pressed directly; no mouse position is read or changed. Each
    // reason a click can fail has its own message.
    engine::GameObject* go = engine::GameObject::Find(v[0]);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) return Fail(a, "no active button at '" + v[0] + "'");
    if (!button->isActiveAndEnabled()) return Fail(a, "the button at '" + v[0] + "' is disabled");
    if (!button->IsInteractable()) return Fail(a, "the button at '" + v[0] + "' is not interactable");
    button->Press();
  } else if (a.verb == "key") {
    // Dereferenced untested because CheckAction lets only known key names through.
    engine::KeyCode key = *KeyByName(v[1]);
    if (v[0] == "down")
      InputSimulator::PressKey(key);
    else
      InputSimulator::ReleaseKey(key);
  } else if (a.verb == "mouse") {
    if (v[0] == "move")
      InputSimulator::SetMousePosition({F(v[1]), F(v[2])});
    else if (v[0] == "down")
      InputSimulator::PressMouseButton(I(v[1]));
    else
      InputSimulator::ReleaseMouseButton(I(v[1]));
  } else if (a.verb == "touch") {
    if (v[0] == "down")
      InputSimulator::BeginTouch(I(v[1]), {F(v[2]), F(v[3])});
    else if (v[0] == "move")
      InputSimulator::MoveTouch(I(v[1]), {F(v[2]), F(v[3])});
    else
      InputSimulator::EndTouch(I(v[1]));
  } else if (a.verb == "log") {
    engine::Log::Info("script: " + v[0]);
  } else if (ScriptChecks::Check(a.verb, a.args)) {
    // The condition above only asks whether ScriptChecks handles this action; its text is empty by
    // now, since a bad line never reached the list.
    std::string failure, done;
    if (!checks_->Run(a.verb, a.args, failure, done)) return Fail(a, failure);
    if (!done.empty()) engine::Log::Info("script: " + done);
  } else if (a.verb == "expect") {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // No active scene counts as an empty name, so the expectation fails with a message and no null
    // scene is read.
    std::string name = active ? active->name() : "";
    if (name != v[1]) return Fail(a, "expected scene '" + v[1] + "' but '" + name + "' is active");
    engine::Log::Info("script: scene '" + name + "' as expected");
  } else if (a.verb == "quit") {
    // Only sets a flag: other actions due in the same RunDue call still run, and the loop that
    // calls RunDue ends the run.
    quit_ = true;
  }
}

}  // namespace app
