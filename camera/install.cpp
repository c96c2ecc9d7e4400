/*
 * Registers the camera's input presets, cursor helper, on-screen widgets and control panels with
 * the engine's type registry, then connects the settings and the mobile controls. Install is the
 * entry point and runs the steps in order; RegisterPanels and two templates hold the repetitive
 * parts. Each registration pairs a string name with a C++ type or member, and the input manager
 * also gets one computed property per input record.
 */
#include "camera/install.h"

#include "camera/camera_settings_hook.h"
#include "camera/touch/mobile_controls.h"
#include "camera/view_registration.h"

#include "camera/input/custom_input.h"
#include "camera/input/fps_input.h"
#include "camera/input/input_manager.h"
#include "camera/input/orbit_input.h"
#include "camera/input/rpg_input.h"
#include "camera/input/rts_input.h"
#include "camera/input/third_person_input.h"
#include "camera/panels/aircraft_control_panel.h"
#include "camera/panels/bike_control_panel.h"
#include "camera/panels/car_control_panel.h"
#include "camera/panels/character_control_panel.h"
#include "camera/panels/character_fly_control_panel.h"
#include "camera/panels/controls_panel_manager.h"
#include "camera/panels/helicopter_control_panel.h"
#include "camera/panels/mech_control_panel.h"
#include "camera/panels/sub_character_panel.h"
#include "camera/panels/sub_panels_controller.h"
#include "camera/panels/tank_control_panel.h"
#include "camera/utils/cursor_locking.h"
#include "camera/utils/debug_draw.h"
#include "camera/camera_sensitivity_slider.h"
#include "camera/widgets/button_handler.h"
#include "camera/widgets/button_on_down.h"
#include "camera/widgets/button_on_up.h"
#include "camera/widgets/button_repeat.h"
#include "camera/widgets/control_button_manager.h"
#include "camera/widgets/input_button.h"
#include "camera/widgets/look_controls_switcher.h"
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/touch_pad.h"
#include "camera/widgets/wheel.h"
#include "camera/widgets/axis_touch_button.h"
#include "engine/serialization/type_registry.h"

namespace camera {

namespace {
using Game::Character::Input::InputManager;

// Registers a character panel with the three control fields shared by this group. The base comes
// from the panel's own ControlPanelBase alias, so P must define that type as well as all three
// members. The "template" keyword is required because the builder's type depends on P.
template <typename P>
void CharacterPanel(const char* name) {
  engine::RegisterType<P>(name)
      .template Base<typename P::ControlPanelBase>()
      .Field("AimJoystick", &P::AimJoystick)
      .Field("RotatePad", &P::RotatePad)
      .Field("MoveJoystick", &P::MoveJoystick);
}

// Registers widgets first and panels after them, with ControlPanel ahead of the types that name it
// as their base. The strings repeat the member names letter for letter, including case: Joystick
// has "axesToUse" while JoyPad has "AxesToUse". Renaming a member in C++ leaves its string as it
// was, so the two can be changed independently.
void RegisterPanels() {
  using engine::RegisterType;
  RegisterType<Joystick>("Joystick")
      .Field("DebugLog", &Joystick::DebugLog)
      .Field("InputModefaer", &Joystick::InputModefaer)
      .Field("MovementRange", &Joystick::MovementRange)
      .Field("Thumb", &Joystick::Thumb)
      .Field("Base", &Joystick::Base)
      .Field("StaticPosition", &Joystick::StaticPosition)
      .Field("axesToUse", &Joystick::axesToUse)
      .Field("horizontalAxisName", &Joystick::horizontalAxisName)
      .Field("verticalAxisName", &Joystick::verticalAxisName);
  // JoyPad shares no base registration with Joystick, so its range, thumb and axis fields are
  // listed again under its own spellings.
  RegisterType<JoyPad>("JoyPad")
      .Field("MovementRange", &JoyPad::MovementRange)
      .Field("Thumb", &JoyPad::Thumb)
      .Field("Base", &JoyPad::Base)
      .Field("AxesToUse", &JoyPad::AxesToUse)
      .Field("HorizontalAxisName", &JoyPad::HorizontalAxisName)
      .Field("VerticalAxisName", &JoyPad::VerticalAxisName)
      .Field("PadControlStyle", &JoyPad::PadControlStyle)
      .Field("UseJoy", &JoyPad::UseJoy)
      .Field("JoySensitivity", &JoyPad::JoySensitivity)
      .Field("JoySensitivityLimit", &JoyPad::JoySensitivityLimit)
      .Field("Multipler", &JoyPad::Multipler)
      .Field("UsePad", &JoyPad::UsePad);
  RegisterType<TouchPad>("TouchPad")
      .Field("AxesToUse", &TouchPad::AxesToUse)
      .Field("Sensitivity", &TouchPad::Sensitivity)
      .Field("ControlType", &TouchPad::ControlType)
      .Field("HorizontalAxisName", &TouchPad::HorizontalAxisName)
      .Field("VerticalAxisName", &TouchPad::VerticalAxisName);
  RegisterType<ControlButtonManager>("ControlButtonManager").Field("AxisName", &ControlButtonManager::AxisName);
  RegisterType<Wheel>("Wheel")
      .Field("WheelImage", &Wheel::WheelImage)
      .Field("MaxMinRotationAngle", &Wheel::MaxMinRotationAngle)
      .Field("WheelMoveSmoothness", &Wheel::WheelMoveSmoothness)
      .Field("horizontalAxisName", &Wheel::horizontalAxisName)
      .Field("WheelRadius", &Wheel::WheelRadius);
  RegisterType<AxisTouchButton>("AxisTouchButton")
      .Field("axisName", &AxisTouchButton::axisName)
      .Field("axisValue", &AxisTouchButton::axisValue)
      .Field("responseSpeed", &AxisTouchButton::responseSpeed)
      .Field("returnToCentreSpeed", &AxisTouchButton::returnToCentreSpeed);
  // SetDownState and SetUpState are registered as methods, so they can be called by name. The
  // casts select the overloads without parameters; a bare address of an overloaded member would
  // not tell the compiler which one to take.
  RegisterType<ButtonHandler>("ButtonHandler")
      .Field("Name", &ButtonHandler::Name)
      .Method("SetDownState", static_cast<void (ButtonHandler::*)()>(&ButtonHandler::SetDownState))
      .Method("SetUpState", static_cast<void (ButtonHandler::*)()>(&ButtonHandler::SetUpState));
  // The first three fields have the same names as widget types. Here they are members of
  // LookControlsSwitcher, and the qualified member pointers keep the two apart.
  RegisterType<LookControlsSwitcher>("LookControlsSwitcher")
      .Field("TouchPad", &LookControlsSwitcher::TouchPad)
      .Field("JoyPad", &LookControlsSwitcher::JoyPad)
      .Field("ButtonHandler", &LookControlsSwitcher::ButtonHandler)
      .Field("InputButtons", &LookControlsSwitcher::InputButtons);
  RegisterType<InputButton>("InputButton").Field("InputButtonName", &InputButton::InputButtonName);
  RegisterType<ButtonOnDown>("ButtonOnDown").Field("OnDownEvents", &ButtonOnDown::OnDownEvents);
  RegisterType<ButtonOnUp>("ButtonOnUp").Field("OnUpEvents", &ButtonOnUp::OnUpEvents);
  // The registered name includes the namespace, written with dots. CameraSensitivitySlider below
  // also lives in a namespace but is registered under its short name, so a registered name cannot
  // be derived from the C++ name by one rule.
  RegisterType<Game::UI::ButtonRepeat>("Game.UI.ButtonRepeat")
      .Field("m_repeatDelay", &Game::UI::ButtonRepeat::m_repeatDelay)
      .Field("m_button", &Game::UI::ButtonRepeat::m_button)
      .Field("m_RepeatRetriggerIntervalCurve", &Game::UI::ButtonRepeat::m_RepeatRetriggerIntervalCurve);
  RegisterType<Game::Character::CameraSensitivitySlider>("CameraSensitivitySlider")
      .Field("valueSlider", &Game::Character::CameraSensitivitySlider::valueSlider)
      .Method("ChangeSlider", &Game::Character::CameraSensitivitySlider::ChangeSlider);
  // ControlsType is registered once here; the panels below that name ControlPanel as their base do
  // not list it again.
  RegisterType<ControlPanel>("ControlPanel").Field("ControlsType", &ControlPanel::ControlsType);
  RegisterType<SubPanel>("SubPanel").Base<ControlPanel>();
  RegisterType<SubPanelsController>("SubPanelsController")
      .Base<ControlPanel>()
      .Field("ControlPanels", &SubPanelsController::ControlPanels)
      .Field("IndexForFirstPanel", &SubPanelsController::IndexForFirstPanel);
  // These three differ only in type and name, so the template covers them. The helicopter and mech
  // panels have the same three controls but add more fields and are written out in full.
  CharacterPanel<CharacterControlPanel>("CharacterControlPanel");
  CharacterPanel<CharacterFlyControlPanel>("CharacterFlyControlPanel");
  CharacterPanel<SubCharacterPanel>("SubCharacterPanel");
  RegisterType<CarControlPanel>("CarControlPanel").Base<ControlPanel>();
  RegisterType<BikeControlPanel>("BikeControlPanel")
      .Base<ControlPanel>()
      .Field("Joysticks", &BikeControlPanel::Joysticks)
      .Field("ButtonManager", &BikeControlPanel::ButtonManager)
      .Field("GetOutButton", &BikeControlPanel::GetOutButton)
      .Field("GetInAnimationLength", &BikeControlPanel::GetInAnimationLength);
  RegisterType<TankControlPanel>("TankControlPanel")
      .Base<ControlPanel>()
      .Field("ReloadIndicator", &TankControlPanel::ReloadIndicator)
      .Field("GetOutButton", &TankControlPanel::GetOutButton)
      .Field("GetInAnimationLength", &TankControlPanel::GetInAnimationLength);
  RegisterType<AircraftControlPanel>("AircraftControlPanel")
      .Base<ControlPanel>()
      .Field("MoveJoystick", &AircraftControlPanel::MoveJoystick)
      .Field("GetOutButton", &AircraftControlPanel::GetOutButton)
      .Field("AircraftSpeedSlider", &AircraftControlPanel::AircraftSpeedSlider);
  RegisterType<HelicopterControlPanel>("HelicopterControlPanel")
      .Base<ControlPanel>()
      .Field("AimJoystick", &HelicopterControlPanel::AimJoystick)
      .Field("RotatePad", &HelicopterControlPanel::RotatePad)
      .Field("MoveJoystick", &HelicopterControlPanel::MoveJoystick)
      .Field("ReloadIndicator", &HelicopterControlPanel::ReloadIndicator)
      .Field("GetOutButton", &HelicopterControlPanel::GetOutButton);
  // GetInAnimationLength is registered separately for the bike, tank and mech panels, because each
  // has its own member and ControlPanel registers none.
  RegisterType<MechControlPanel>("MechControlPanel")
      .Base<ControlPanel>()
      .Field("AimJoystick", &MechControlPanel::AimJoystick)
      .Field("RotatePad", &MechControlPanel::RotatePad)
      .Field("MoveJoystick", &MechControlPanel::MoveJoystick)
      .Field("ReloadIndicator", &MechControlPanel::ReloadIndicator)
      .Field("GetOutButton", &MechControlPanel::GetOutButton)
      .Field("RotateRight", &MechControlPanel::RotateRight)
      .Field("RotateLeft", &MechControlPanel::RotateLeft)
      .Field("isBigFoot", &MechControlPanel::isBigFoot)
      .Field("GetInAnimationLength", &MechControlPanel::GetInAnimationLength);
  RegisterType<ControlsPanelManager>("ControlsPanelManager");
}

// Each record's current value as a read-only property named after its type (the type's default
// while the record is not valid), so tools and scripted checks can read it.
template <typename T>
void RecordProperty(engine::TypeBuilder<InputManager>& b, InputType type) {
  // The getter captures the type by value, as the loop variable it came from is gone when the
  // property is read. T must be the kind the record stores: a mismatch goes unnoticed while the
  // record is invalid and raises std::bad_variant_access once it is valid. The empty setter
  // discards writes, so assigning the property cannot alter input.
  b.Property(
      std::string(engine::EnumName(type)),
      [type](const InputManager* m) { return m->GetInput<T>(type, T{}); },
      [](InputManager*, const T&) {});
}
}  // namespace

// Runs registration first and the two connecting calls last, so every type listed here is known to
// the registry before settings and mobile controls are hooked up.
void Install() {
  RegisterViewTypes();
  using namespace Game::Character::Input;
  using Game::Character::Utils::CursorLocking;
  using engine::RegisterType;
  using engine::Vector2;
  using engine::Vector3;
  // The builder is kept in a variable because the loop below goes on adding properties to the same
  // type.
  auto manager = RegisterType<InputManager>("Game.Character.Input.InputManager")
                     .Field("FilterInput", &InputManager::FilterInput)
                     .Field("InputPreset", &InputManager::InputPreset)
                     .Field("MobileInput", &InputManager::MobileInput);
  // Walks the values from 0 up to but not including InputLast. This relies on the record types
  // being numbered without gaps and on InputLast staying at the end; a type placed after it would
  // get no property.
  for (int i = 0; i < static_cast<int>(InputType::InputLast); ++i) {
    auto type = static_cast<InputType>(i);
    // Chooses the C++ type of each property to match the record: a vector for Pan, Rotate and
    // Move, a number for Zoom, a 3D point for WaypointPos.
    switch (type) {
      case InputType::Pan:
      case InputType::Rotate:
      case InputType::Move: RecordProperty<Vector2>(manager, type); break;
      case InputType::Zoom: RecordProperty<float>(manager, type); break;
      case InputType::WaypointPos: RecordProperty<Vector3>(manager, type); break;
      // Everything else is taken to be a button state. A new record type holding another kind of
      // value needs its own case, or reading its property fails as soon as the record is valid.
      default: RecordProperty<bool>(manager, type); break;
    }
  }
  // The common base is registered before the presets that refer to it.
  RegisterType<GameInput>("Game.Character.Input.GameInput");
  RegisterType<ThirdPersonInput>("Game.Character.Input.ThirdPersonInput").Base<GameInput>();
  RegisterType<FPSInput>("Game.Character.Input.FPSInput").Base<GameInput>().Field("AlwaysAim", &FPSInput::AlwaysAim);
  RegisterType<OrbitInput>("Game.Character.Input.OrbitInput").Base<GameInput>();
  RegisterType<RTSInput>("Game.Character.Input.RTSInput")
      .Base<GameInput>()
      .Field("MouseRotateDirection", &RTSInput::MouseRotateDirection);
  // MouseRotateDirection is registered here as well as on RTSInput, since the two presets are
  // siblings with separate members and can be set differently.
  RegisterType<RPGInput>("Game.Character.Input.RPGInput")
      .Base<GameInput>()
      .Field("MouseRotateDirection", &RPGInput::MouseRotateDirection)
      .Field("MoveOption", &RPGInput::MoveOption);
  RegisterType<CustomInput>("Game.Character.Input.CustomInput").Base<GameInput>();
  // Only the lock setting and its two keys are registered. IsLocked, the state ThirdPersonInput
  // checks before using the mouse, is left out.
  RegisterType<CursorLocking>("Game.Character.Utils.CursorLocking")
      .Field("LockCursor", &CursorLocking::LockCursor)
      .Field("LockKey", &CursorLocking::LockKey)
      .Field("UnlockKey", &CursorLocking::UnlockKey);
  RegisterType<Game::Character::Utils::DebugDraw>("Game.Character.Utils.DebugDraw");
  RegisterPanels();
  ConnectCameraSettings();
  Game::Character::Input::MobileControls::Bind();
}

}  // namespace camera
