#pragma once
namespace world {
// Installs the library: registers its types and connects what it offers through the core's seams
// and the contracts (the game-sound mute and the volumes of the world's SoundManager, the traffic
// density setting). Called once at start-up, lower libraries first.
void Install();
}  // namespace world
