#include "combat/player_stat_hook.h"
#include "combat/point_sound_hook.h"
#include "combat/rewarded_help_hook.h"

namespace combat {
PointSoundPlayer& PointSound() {
  static PointSoundPlayer p;
  return p;
}
PlayerStatReader& PlayerStatSource() {
  static PlayerStatReader r;
  return r;
}
PlayerStaminaReader& PlayerStaminaSource() {
  static PlayerStaminaReader r;
  return r;
}
RewardedHelpOffer& RewardedHelp() {
  static RewardedHelpOffer o;
  return o;
}
}  // namespace combat
