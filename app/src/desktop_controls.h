#pragma once
// Keyboard and mouse on the desktop feed the named virtual axes and buttons that the on-screen
// controls feed on a device, so the game reads one set of names either way. The document
// data/input/desktop_controls.json lists the names; each takes the platform axis or button of the
// same name (keys and mouse as data/input/input_axes.json maps them):
//
//   {"axes": ["Horizontal", "Vertical", "Mouse X", ...], "buttons": ["Jump", "Sprint", ...]}
//
// An axis entry may also be {"virtual": name, "platform": [names]}: the strongest of those
// platform axes feeds the virtual one (keys and mouse motion on the same look axis).
//
// An axis is written only while its keys or mouse give a value and once more when they fall back
// to 0, so an on-screen widget feeding the same name is not overwritten by an idle keyboard. A
// name no widget registered gets an axis of its own only while its keys or mouse give a value:
// at rest the name is given up, so a widget enabled later (the next panel, the next scene)
// registers it without a clash.
//
// A mouse press on an on-screen control (button, stick, pad, wheel) belongs to that control: the
// virtual buttons mapped to that mouse button (Fire, Aim) are not pressed for it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/virtual_input.h"
#include "engine/scene/world.h"

namespace app {

class DesktopControls final : public engine::WorldModule {
 public:
  // Reads the document and installs the mapping in the current world (replacing an earlier one).
  // A broken document is refused whole with an error naming the file and the place; the
  // keyboard then feeds nothing.
  static bool Load(std::string_view path = "input/desktop_controls");
  static bool LoadFromText(std::string_view text, const std::string& source);

  void OnInput() override;
  // After the platform input was sampled.
  engine::ModuleOrder order() const override { return engine::ModuleOrder::DesktopControls; }

 private:
  struct Axis {
    std::string name;
    std::vector<std::string> platform;
    std::shared_ptr<engine::VirtualAxis> own;
    float last = 0;
  };
  struct Button {
    std::string name;
    std::vector<int> mouse;  // the mouse buttons mapped to it
    bool heldByControl = false;  // pressed with the mouse on an on-screen control
  };
  std::vector<Axis> axes_;
  std::vector<Button> buttons_;
};

}  // namespace app
