#pragma once
namespace character {
// Installs the library: registers its types and connects what it offers the core through the core's
// seams (the upgraded statistics and the player info of the progress reset). Called once at start-up, lower libraries first.
void Install();
// The damageable bodies and their records (part of Install).
void RegisterBodyTypes();
// The player, its set-up and its statistics (part of Install).
void RegisterPlayerTypes();
// The player's progress, death and combos (part of Install).
void RegisterProgressTypes();
// The accessories, the cape, the aiming hand and the ground marker (part of Install).
void RegisterAccessoryTypes();
// The upgrade screen and the gauge views (part of RegisterProgressTypes).
void RegisterUpgradeTypes();
}  // namespace character
