#pragma once
namespace character {
// Registers this library's types and its owners of saved progress; called once at start-up.
void RegisterTypes();
// The damageable bodies and their records (part of RegisterTypes).
void RegisterBodyTypes();
// The player, its set-up and its statistics (part of RegisterTypes).
void RegisterPlayerTypes();
}  // namespace character
