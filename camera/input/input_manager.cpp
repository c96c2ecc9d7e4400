/*
 * Owns the input records and picks the preset that fills them. Awake builds the records, gathers
 * the presets and enables everything; each GameUpdate then clears old validity if the preset wants
 * that, follows a changed InputPreset and runs the current preset on the shared array.
 */
#include "camera/input/input_manager.h"

#include <stdexcept>

#include "camera/input/input_wrapper.h"
#include "camera/touch/mobile_controls.h"

namespace Game::Character::Input {

Input& InputManager::GetInput(InputType type) {
  // A negative value becomes a huge index in the cast, so the one comparison catches both ends.
  const auto index = static_cast<size_t>(type);
  if (index >= inputs.size()) throw std::out_of_range("InputManager: no input record " + std::to_string(index));
  return inputs[index];
}

const Input& InputManager::GetInput(InputType type) const {
  // The cast is harmless because the other overload changes nothing itself.
  return const_cast<InputManager*>(this)->GetInput(type);
}

void InputManager::CollectPresets() {
  GameInputs.clear();
  for (GameInput* preset : gameObject()->GetComponents<GameInput>()) GameInputs.emplace_back(preset);
  // Remembered so that SetInputPreset can tell from a different count that the list must be
  // gathered again.
  presetsCollectedAt_ = gameObject()->componentCount();
}

void InputManager::SetInputPreset(::Game::Character::Input::InputPreset preset) {
  // Presets added to the object after it woke are picked up here.
  if (presetsCollectedAt_ != gameObject()->componentCount()) CollectPresets();
  // The first match wins; with no match, the current preset and InputPreset stay as they were.
  for (const auto& candidate : GameInputs) {
    if (candidate && candidate->PresetType() == preset) {
      currInput = candidate.get();
      InputPreset = preset;
      return;
    }
  }
}

void InputManager::EnableInputGroup(InputGroup group, bool status) {
  // The ranges are inclusive positions in InputType, so reordering that enum changes which records
  // a group covers.
  int first = 0, last = -1;
  switch (group) {
    case InputGroup::CameraMove: first = 0, last = 5; break;
    case InputGroup::Character: first = 6, last = 17; break;
    case InputGroup::All: first = 0, last = kInputCount - 1; break;
    default: return;
  }
  for (int i = first; i <= last; ++i) inputs[i].Enabled = status;
}

void InputManager::ResetInputArray() {
  // Values and enabled flags stay; a record merely stops counting as fresh.
  for (auto& record : inputs) record.Valid = false;
}

void InputManager::GameUpdate() {
  InputWrapper::Mobile = MobileInput;
  IsValid = true;
  GameInput* current = currInput.get();
  // This comes before a possible switch, so in that frame the outgoing preset's flag decides about
  // clearing.
  if (current && current->ResetInputArray) ResetInputArray();
  // Also catches InputPreset being assigned directly, without SetInputPreset.
  if (!current || current->PresetType() != InputPreset) {
    SetInputPreset(InputPreset);
    current = currInput.get();
  }
  // Without a matching preset there is nothing to run.
  if (current) current->UpdateInput(inputs);
}

void InputManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IInputManager>::Connect(this);
  // Replaces whole records, enabled flags included, so the enabling below has to come after it.
  for (int i = 0; i < kInputCount; ++i) inputs[i] = Input(static_cast<InputType>(i));
  CollectPresets();
  SetInputPreset(InputPreset);
  EnableInputGroup(InputGroup::All, true);
}

void InputManager::Start() {
  // This build has no development editor: touch input is what the game runs on.
  MobileInput = true;
  // The touch layer is optional; its object is activated before the component is enabled.
  if (MobileControls* layer = MobileControls::Instance()) {
    layer->gameObject()->SetActive(true);
    layer->set_enabled(true);
  }
}

void InputManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  // Undoes the Connect made in Awake, so the seam does not keep a destroyed manager.
  core::Seam<contracts::IInputManager>::Disconnect(this);
}

}  // namespace Game::Character::Input
