#pragma once
// Turns raw input into the fixed set of input records once per frame, through the active preset.
// Lives on "CameraInput" under the camera root; the camera manager calls GameUpdate before it
// steps the current camera mode.
#include <vector>

#include "camera/input/game_input.h"
#include "contracts/i_input_manager.h"
#include "core/scene_singleton.h"

namespace Game::Character::Input {

class InputManager : public core::SceneSingleton<InputManager>, public contracts::IInputManager {
 public:
  // Longest interval between two clicks that counts as a double click (desktop presets).
  static inline float DoubleClickTimeout = 0.25f;

  // Desktop presets use their smoothed pointer position instead of the raw one.
  bool FilterInput = true;
  // The preset that should be active; the step follows changes.
  ::Game::Character::Input::InputPreset InputPreset = ::Game::Character::Input::InputPreset::ThirdPerson;
  // Touch input is in use (forced on at start).
  bool MobileInput = false;
  // Set by every step.
  bool IsValid = false;

  // The live manager ("CameraInput" under the camera root), or null.
  static InputManager* Instance() { return Find(); }

  // The record of a type, valid or not; a type outside 0..18 raises std::out_of_range.
  Input& GetInput(InputType type);
  const Input& GetInput(InputType type) const override;
  // The record's value when valid, else defaultValue; a valid record of another kind raises
  // std::bad_variant_access.
  template <typename T>
  T GetInput(InputType type, T defaultValue) const {
    const Input& record = GetInput(type);
    return record.Valid ? std::get<T>(record.Value) : defaultValue;
  }

  // Makes the first preset component of that type current and stores the type; ignored when no
  // component matches.
  void SetInputPreset(::Game::Character::Input::InputPreset preset) override;
  ::Game::Character::Input::InputPreset GetInputPreset() const override { return InputPreset; }
  InputArray& GetInputArray() { return inputs; }
  GameInput* GetInputPresetCurrent() const { return currInput.get(); }
  // Sets Enabled of the group's records; None changes nothing.
  void EnableInputGroup(InputGroup group, bool status);
  // Clears Valid of every record.
  void ResetInputArray();
  // The per-frame step.
  void GameUpdate();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CollectPresets();

  InputArray inputs;
  std::vector<engine::Handle<GameInput>> GameInputs;
  int presetsCollectedAt_ = -1;  // component count of the object when GameInputs was built
  engine::Handle<GameInput> currInput;
};

}  // namespace Game::Character::Input
