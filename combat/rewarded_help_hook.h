#pragma once
// Where a player's empty gun asks for rewarded help; the services' help manager installs itself
// here. Without it nothing is offered.
#include <functional>

namespace combat {
// Help kinds as the help manager numbers them.
enum class HelpKind { Stamina = 3, Ammo = 6 };
using RewardedHelpOffer = std::function<void(HelpKind)>;
RewardedHelpOffer& RewardedHelp();
inline void OfferRewardedHelp(HelpKind kind) {
  if (RewardedHelp()) RewardedHelp()(kind);
}
}  // namespace combat
