#pragma once
// The per-frame input records of the camera input (InputManager).
#include "contracts/input.h"
#include "contracts/input_preset.h"
#include "core/seam.h"

namespace contracts {

class IInputManager {
 public:
  class Unconnected;
  virtual ~IInputManager() = default;
  // The record of a type, valid or not; a type outside 0..18 raises std::out_of_range.
  virtual const Game::Character::Input::Input& GetInput(InputType type) const = 0;
  // The record's value when valid, else defaultValue; a valid record of another kind raises
  // std::bad_variant_access.
  template <typename T>
  T GetInput(InputType type, T defaultValue) const {
    const Game::Character::Input::Input& record = GetInput(type);
    return record.Valid ? std::get<T>(record.Value) : defaultValue;
  }
  // The preset that should be active.
  virtual Game::Character::Input::InputPreset GetInputPreset() const = 0;
  virtual void SetInputPreset(Game::Character::Input::InputPreset preset) = 0;
};

class IInputManager::Unconnected final : public IInputManager {
 public:
  const Game::Character::Input::Input& GetInput(InputType) const override { return none_; }
  Game::Character::Input::InputPreset GetInputPreset() const override {
    return Game::Character::Input::InputPreset::ThirdPerson;
  }
  void SetInputPreset(Game::Character::Input::InputPreset) override {
    core::seam_detail::NotConnected(logged_, "InputManager", core::seam_detail::Level::Info);
  }

 private:
  Game::Character::Input::Input none_;
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
