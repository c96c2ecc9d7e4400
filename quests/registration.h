#pragma once
namespace quests {
// Registers this library's types; called once at start-up.
void RegisterTypes();
}  // namespace quests
