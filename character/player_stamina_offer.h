#pragma once
// The rewarded stamina offer: asked once each time the player's stamina runs low, not on every
// step it stays low.

namespace character {

class PlayerInputStamina;

class PlayerStaminaOffer {
 public:
  // Listens to the stamina's low mark from now on.
  void Listen(PlayerInputStamina& stamina);

 private:
  static void Offer();
};

}  // namespace character
