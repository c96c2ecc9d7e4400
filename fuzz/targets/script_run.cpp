// Play scripts run: parsed lines run against a small headless world (a few objects, a button, the
// virtual controls) over a few frames, through every verb's run step and its checks.
#include <cmath>
#include <string>
#include <vector>

#include "app/src/boot.h"
#include "app/src/script.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"
#include "fuzz/targets.h"

namespace fuzz {

// Builds a small world, parses the input bytes as a script and runs it at seven script times,
// stepping the world after each. The script's own counters are then compared with what the log
// handler and click listener observed.
int ScriptRun(const uint8_t* data, size_t size) {
  Init();
  // A static initialiser runs once per process, so the libraries are installed once however many
  // inputs follow, while the world is rebuilt on each call.
  static bool installed = [] {
    app::InstallLibraries();
    return true;
  }();
  (void)installed;
  engine::World::Reset();
  engine::GameObject* player = engine::GameObject::Create("Player");
  engine::GameObject::Create("Body")->transform()->set_parent(player->transform());
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  engine::GameObject* menu = engine::GameObject::Create("Menu");
  menu->transform()->set_parent(canvas->transform());
  engine::GameObject* play = engine::GameObject::Create("Play");
  play->transform()->set_parent(menu->transform());
  int clicks = 0;
  // The listener refers to a local, so the world is reset below while clicks is still in scope.
  play->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  engine::GameObject::Create("Hidden")->SetActive(false);
  engine::VirtualInput::CreateAxis("Horizontal");
  engine::VirtualInput::CreateButton("Jump");

  int runErrors = 0;
  bool running = false;
  auto handler = engine::Log::MessageReceived().Add([&](const std::string& text, const std::string&, engine::LogLevel l) {
    // rfind with position 0 is a prefix test. The running flag keeps errors logged while parsing
    // out of the count.
    if (running && l == engine::LogLevel::Error && text.rfind("script fuzz.txt:", 0) == 0) ++runErrors;
  });
  {
    app::Script s = app::Script::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    std::vector<std::string> axes = {"Horizontal"};
    bool quits = false;
    for (const auto& a : s.actions()) {
      // Axes named by the script are watched too. Reading args[0] relies on a parsed axis action
      // having an argument.
      if (a.verb == "axis") axes.push_back(a.args[0]);
      quits = quits || a.verb == "quit";
    }
    running = true;
    for (double t : {0.0, 0.5, 1.0, 2.0, 10.0, 100.0, app::Script::kMaxTime}) {
      s.RunDue(t);
      engine::World::Current().Step(1.0f / 60.0f);
      for (const std::string& name : axes) {
        float v = engine::VirtualInput::GetAxis(name);
        Check(std::isfinite(v) && std::fabs(v) <= 1, "virtual axes hold values in [-1, 1]");
      }
    }
    running = false;
    Check(s.finished(), "every line has run by the latest time");
    Check(s.failures() == runErrors, "each failure is logged once, naming the file and the line");
    Check(s.failures() <= static_cast<int>(s.actions().size()), "no more failures than lines");
    // Reads as an implication: a quit request needs a quit line, but a quit line without a request
    // passes.
    Check(!s.quitRequested() || quits, "only a quit line ends the run");
    Check(clicks <= static_cast<int>(s.actions().size()), "a click presses a button once");
    engine::Vector3 p = player->transform()->position();
    Check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "positions stay finite");
  }
  // The handler captures locals by reference, so it has to go before they do.
  engine::Log::MessageReceived().Remove(handler);
  engine::InputSimulator::ReleaseAll();
  engine::World::Reset();
  return 0;
}

}  // namespace fuzz
