#pragma once
#include <string>

namespace app {
// Registers the serialized types of every library, lowest first. A library adds its own
// registration function here (core::RegisterTypes(), character::RegisterTypes(), ...).
void RegisterAllTypes();
// Sets the content folder (empty: the built-in one), registers the types and loads the first
// scene of the scene list. False when that scene cannot be loaded.
bool Boot(const std::string& dataDir);
}  // namespace app
