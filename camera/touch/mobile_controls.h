#pragma once
// The touch-control layer: owns the touch controls on its object and one tracker of two fingers,
// updates them each frame, and answers axis, button and gesture queries by key from the first
// control (in component order) that carries the key. Layouts of controls are read from and
// written to documents "Config/MobileLayouts/" + name + "Layout".
#include <string>
#include <string_view>
#include <vector>

#include "camera/input/input_wrapper.h"
#include "camera/touch/base_control.h"
#include "core/scene_singleton.h"
#include "engine/ui/gui.h"

namespace Game::Character::Input {

class MobileControls : public core::SceneSingleton<MobileControls, engine::GuiBehaviour>,
                       public InputWrapper::TouchSource {
 public:
  enum class Layout { Empty = 0, FPS = 1, Orbit = 2, RPG = 3, RTS = 4, ThirdPerson = 5 };
  enum class ControlPriority { Pan = 0, ZoomRotate = 1 };
  using LayoutDocument = std::vector<LayoutEntry>;

  ControlPriority controlPriority = ControlPriority::Pan;
  int LeftPanelIndex = 0;
  int RightPanelIndex = 0;
  bool isPanning = false;

  // The live layer ("MobileControls" under the camera root), or null.
  static MobileControls* Instance() { return Find(); }
  static MobileControls* Existing() { return Find(); }

  float GetAxis(std::string_view key) override;
  bool GetButton(std::string_view key) override;
  bool GetButtonDown(std::string_view key) override;
  bool GetButtonUp(std::string_view key) override;
  engine::Vector2 GetPan(std::string_view key) override;
  float GetZoom(std::string_view key) override;
  float GetRotation(std::string_view key) override;

  // In component order: a strict order, so update, drawing and key lookup are predictable.
  std::vector<BaseControl*> GetControls() const;
  bool TryGetControl(std::string_view key, BaseControl*& control) const;

  static std::string LayoutResource(Layout layout);
  // Reads the layout's text resource; a missing or empty one changes nothing; a bad one is
  // refused whole (the controls stay) with an error naming the resource and the place.
  bool LoadLayout(Layout layout);
  LayoutDocument Serialize() const;
  // Replaces every control by the entries (an entry of an unknown type is skipped). The entries
  // are read onto new controls first: a bad entry throws LayoutError and changes nothing.
  void Deserialize(const LayoutDocument& entries);
  // The document text of a layout, and back (throws LayoutError naming the place).
  static std::string EncodeLayout(const LayoutDocument& entries);
  static LayoutDocument DecodeLayout(std::string_view text);

  BaseControl* CreateButton(const std::string& name);
  BaseControl* CreateZoom(const std::string& name);
  BaseControl* CreateRotation(const std::string& name);
  BaseControl* CreatePan(const std::string& name);
  BaseControl* CreateMasterControl(const std::string& axis0, const std::string& axis1, ControlType type, ControlSide side);
  void RemoveMasterControl(ControlSide side);
  void RemoveControl(BaseControl* control);
  static void DuplicateBasicValues(BaseControl& target, const BaseControl& source);
  static void DuplicateButtonValues(BaseControl& target, const BaseControl& source);
  BaseControl* DeserializeMasterControl(ControlType type);

  TouchProcessor* touchProcessor() { return &processor_; }

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

  static void Bind();

 private:
  void InitOnce();
  BaseControl* AddControl(ControlType type);
  template <typename T>
  T* FindByKey(std::string_view key) const;
  TouchProcessor processor_{2};
  bool initialized_ = false;
};

}  // namespace Game::Character::Input
