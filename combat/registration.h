#pragma once
namespace combat {
// Registers this library's types and its owners of saved progress; called once at start-up.
void RegisterTypes();
// Weapons, hit effects and the damage services (part of RegisterTypes).
void RegisterDamageTypes();
}  // namespace combat
