/*
 * Describes the input manager, the input schemes and the cursor lock to the type registry under
 * their full text names. The manager gets its plain fields first, then one read-only property for
 * each input type below InputLast, added through the builder kept in a local variable. The schemes
 * name GameInput as their base and add just their own fields.
 */
#include "camera/registration.h"

#include "camera/input/custom_input.h"
#include "camera/input/fps_input.h"
#include "camera/input/input_manager.h"
#include "camera/input/orbit_input.h"
#include "camera/input/rpg_input.h"
#include "camera/input/rts_input.h"
#include "camera/input/third_person_input.h"
#include "camera/utils/cursor_locking.h"
#include "engine/serialization/type_registry.h"

namespace camera {

namespace {
using Game::Character::Input::InputManager;

// Each record's current value as a read-only property named after its type (the type's default
// while the record is not valid), so tools and scripted checks can read it.
template <typename T>
void RecordProperty(engine::TypeBuilder<InputManager>& b, InputType type) {
  // The getter captures the type by value because it is called long after the registering loop has
  // ended. The setter ignores what it is given, which makes the property read-only.
  b.Property(
      std::string(engine::EnumName(type)),
      [type](const InputManager* m) { return m->GetInput<T>(type, T{}); },
      [](InputManager*, const T&) {});
}
}  // namespace

void RegisterTypes() {
  using namespace Game::Character::Input;
  using Game::Character::Utils::CursorLocking;
  using engine::RegisterType;
  using engine::Vector2;
  using engine::Vector3;
  auto manager = RegisterType<InputManager>("Game.Character.Input.InputManager")
                     .Field("FilterInput", &InputManager::FilterInput)
                     .Field("InputPreset", &InputManager::InputPreset)
                     .Field("MobileInput", &InputManager::MobileInput);
  // InputLast is the end marker and gets no property.
  for (int i = 0; i < static_cast<int>(InputType::InputLast); ++i) {
    auto type = static_cast<InputType>(i);
    // The template argument is the type the getter asks GetInput for, so it has to agree with what
    // the record of that input holds.
    switch (type) {
      case InputType::Pan:
      case InputType::Rotate:
      case InputType::Move: RecordProperty<Vector2>(manager, type); break;
      case InputType::Zoom: RecordProperty<float>(manager, type); break;
      case InputType::WaypointPos: RecordProperty<Vector3>(manager, type); break;
      // Inputs not listed above are read as on/off flags; a new input carrying a number or a
      // vector needs its own case.
      default: RecordProperty<bool>(manager, type); break;
    }
  }
  RegisterType<GameInput>("Game.Character.Input.GameInput");
  RegisterType<ThirdPersonInput>("Game.Character.Input.ThirdPersonInput").Base<GameInput>();
  RegisterType<FPSInput>("Game.Character.Input.FPSInput").Base<GameInput>().Field("AlwaysAim", &FPSInput::AlwaysAim);
  RegisterType<OrbitInput>("Game.Character.Input.OrbitInput").Base<GameInput>();
  RegisterType<RTSInput>("Game.Character.Input.RTSInput")
      .Base<GameInput>()
      .Field("MouseRotateDirection", &RTSInput::MouseRotateDirection);
  RegisterType<RPGInput>("Game.Character.Input.RPGInput")
      .Base<GameInput>()
      .Field("MouseRotateDirection", &RPGInput::MouseRotateDirection)
      .Field("MoveOption", &RPGInput::MoveOption);
  RegisterType<CustomInput>("Game.Character.Input.CustomInput").Base<GameInput>();
  RegisterType<CursorLocking>("Game.Character.Utils.CursorLocking")
      .Field("LockCursor", &CursorLocking::LockCursor)
      .Field("LockKey", &CursorLocking::LockKey)
      .Field("UnlockKey", &CursorLocking::UnlockKey);
}

}  // namespace camera
