/*
 * Passes the low-stamina signal on to the help manager as a request for stamina assistance; with
 * no manager connected, the signal is dropped.
 */
#include "character/player_stamina_offer.h"

#include "character/player_input_stamina.h"
#include "contracts/i_helpfull_ads_manager.h"

namespace character {

void PlayerStaminaOffer::Listen(PlayerInputStamina& stamina) { stamina.StaminaRanLow.Add(&PlayerStaminaOffer::Offer); }

void PlayerStaminaOffer::Offer() {
  if (auto* help = core::Seam<contracts::IHelpfullAdsManager>::Find()) help->OfferAssistance(HelpfullAdsType::Stamina, {});
}

}  // namespace character
