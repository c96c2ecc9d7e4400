#pragma once
namespace world {
// Installs the library: registers its types and connects what it offers the core through the core's
// seams (the game-sound mute of SoundManager). Called once at start-up, lower libraries first.
void Install();
}  // namespace world
