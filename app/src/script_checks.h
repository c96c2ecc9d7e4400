#pragma once
// The script actions on the virtual controls and the state checks:
//
//   1.0  axis Vertical 1                     set a virtual axis until it is set again (a finite
//                                            float; the axis holds it clamped to [-1, 1])
//   1.0  button Jump down                    press (down) or release (up) a virtual button that a
//                                            control registered or the game reads (else a failure)
//   3.0  expect GameCamera/CameraInput InputManager.Move.y > 0.9
//                                            a registered field or property of a component,
//                                            named by its registered short or full name;
//                                            .x .y .z pick a vector's part; ops == != < <= > >=
//                                            (numbers within 1e-4 for ==; true/false and names
//                                            with == and != only); Transform.position is the
//                                            world position; X.enabled is a behaviour's switch
//   3.0  expect log reached the menu         a line containing the text was logged since the start
//   3.0  expect active Canvas/Menu           the object exists and is active in the hierarchy
//   3.0  expect inactive Canvas/Dead         the object exists and is not active
//   3.0  mark Player                         remember the object's world position
//   5.0  expect Player moved >= 2            metres from the mark
//   4.0  track Player                        log the object's world position at the end of every
//                                            frame: "track Player <frame> <x> <y> <z>"
//
// Object paths start at a root object of a loaded scene (inactive objects included). An unknown
// object, component or member is a failed expectation with a message, never a crash.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class VirtualAxis;
}

namespace app {

class ScriptChecks {
 public:
  // Starts recording the log lines for `expect log`.
  ScriptChecks();
  ~ScriptChecks();
  ScriptChecks(const ScriptChecks&) = delete;
  ScriptChecks& operator=(const ScriptChecks&) = delete;

  // What is wrong with an action of these verbs ("" when nothing); nothing when the verb or the
  // expect form is not one of them.
  static std::optional<std::string> Check(const std::string& verb, const std::vector<std::string>& args);
  // Runs such an action; false with the failure text when it failed; `done` is the success text.
  bool Run(const std::string& verb, const std::vector<std::string>& args, std::string& failure, std::string& done);

 private:
  struct LogRecord;
  bool Expect(const std::vector<std::string>& args, std::string& failure, std::string& done);
  std::shared_ptr<LogRecord> log_;
  std::map<std::string, engine::Vector3> marks_;
  std::map<std::string, std::shared_ptr<engine::VirtualAxis>> ownAxes_;
};

}  // namespace app
