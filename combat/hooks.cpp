/*
 * Keeps one RewardedHelpOffer for the whole program, built on first use.
 */
#include "combat/rewarded_help_hook.h"

namespace combat {
RewardedHelpOffer& RewardedHelp() {
  static RewardedHelpOffer o;
  return o;
}
}  // namespace combat
