#pragma once
namespace combat {
// Installs the library: registers its types and connects what it offers the core through the core's
// seams (the weapon names and the player relations of the progress reset). Called once at start-up, lower libraries first.
void Install();
// Weapons, hit effects and the damage services (part of Install).
void RegisterDamageTypes();
// Factions, NPCs, their controllers and ragdolls (part of Install).
void RegisterNpcTypes();
// What the core's respawn points ask about pickups and entities (part of Install).
void InstallRespawnedObjects();
}  // namespace combat
