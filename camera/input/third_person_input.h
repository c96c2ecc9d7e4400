/*
 * Declares the preset together with the names it passes to Controls, so UpdateInput contains no
 * string literals of its own. The constants are views of literals and stay valid for the whole
 * run.
 */
#pragma once
// The game's preset: the named virtual axes and buttons of Controls, fed by the on-screen widgets.
#include <string_view>

#include "camera/input/game_input.h"

namespace Game::Character::Input {

class ThirdPersonInput : public GameInput {
 public:
  // These strings are lookup keys. A changed spelling here must also be made wherever the same
  // axis or button is fed, or the two sides no longer meet.
  static constexpr std::string_view Horizontal = "Horizontal";
  static constexpr std::string_view Vertical = "Vertical";
  static constexpr std::string_view MouseX = "Mouse X";
  static constexpr std::string_view MouseY = "Mouse Y";
  // Read before the mouse pair, which is consulted only when both of these axes are at rest.
  static constexpr std::string_view HorizontalR = "Horizontal_R";
  static constexpr std::string_view VerticalR = "Vertical_R";
  static constexpr std::string_view ResetButton = "Reset";
  static constexpr std::string_view AimButton = "Aim";
  static constexpr std::string_view FireButton = "Fire";
  static constexpr std::string_view CrouchButton = "Crouch";
  static constexpr std::string_view WalkButton = "Walk";
  static constexpr std::string_view JumpButton = "Jump";
  static constexpr std::string_view SprintButton = "Sprint";
  static constexpr std::string_view JabButton = "Jab";
  static constexpr std::string_view CrossButton = "Cross";
  static constexpr std::string_view ShootRopeButton = "ShootRope";
  static constexpr std::string_view FlyButton = "Fly";
  static constexpr std::string_view ActionButton = "Action";

  ::Game::Character::Input::InputPreset PresetType() const override { return InputPreset::ThirdPerson; }
  void UpdateInput(InputArray& inputs) override;
};

}  // namespace Game::Character::Input
