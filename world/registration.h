#pragma once
namespace world {
// Registers this library's types and the services it offers the core runtime (the game-sound
// mute of SoundManager); called once at start-up.
void RegisterTypes();
}  // namespace world
