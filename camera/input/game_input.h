#pragma once
// Base of the input presets: a component on the input manager's object that, once per frame,
// reads one kind of raw input and writes the input records.
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "contracts/input.h"
#include "contracts/input_filter.h"
#include "contracts/input_preset.h"
#include "engine/scene/world.h"

namespace Game::Character::Input {

inline constexpr int kInputCount = static_cast<int>(InputType::InputLast) + 1;
using InputArray = std::array<Input, kInputCount>;

class GameInput : public engine::Behaviour {
 public:
  // Whether the manager clears every record before this preset runs.
  bool ResetInputArray = true;

  virtual ::Game::Character::Input::InputPreset PresetType() const = 0;
  // Creates the two filters and sets ResetInputArray.
  void Awake() override;
  virtual void UpdateInput(InputArray& inputs) = 0;

  // Stores the value and marks the record valid when the record is enabled; a disabled record is
  // not touched.
  static void SetInput(InputArray& inputs, InputType type, InputValue value);
  // The world point under a screen position (see the source for the rule); false when the ray
  // from the main camera hits nothing.
  static bool FindWaypointPosition(engine::Vector2 screenPosition, engine::Vector3& position);

  // A value counts as zero when its squared length (a float: its absolute value) is not above the
  // smallest positive float.
  static bool IsZero(engine::Vector2 v) { return !(v.sqrMagnitude() > std::numeric_limits<float>::denorm_min()); }
  static bool IsZero(float v) { return !(std::fabs(v) > std::numeric_limits<float>::denorm_min()); }

  const InputFilter* MouseFilter() const { return mouseFilter ? &*mouseFilter : nullptr; }
  const InputFilter* PadFilter() const { return padFilter ? &*padFilter : nullptr; }

 protected:
  std::optional<InputFilter> mouseFilter;
  std::optional<InputFilter> padFilter;
  // Seconds since the last middle-button click (orbit preset).
  float doubleClickTimeout = 0.0f;
};

}  // namespace Game::Character::Input
