#pragma once
// The character control panel's answer to the player's move states: the flying sub-panel when
// super flight starts, the walking one when the player is back to the default state.

class Player;

namespace character {

class PlayerControlsPresenter {
 public:
  // 0 walking, 1 flying; nothing without the control panels in the scene.
  static void SelectCharacterSubPanel(int index);
  // Listens to the player's move steps from now on.
  void Listen(::Player& player);
};

}  // namespace character
