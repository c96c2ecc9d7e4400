#pragma once
#include <string>

namespace app {
// Installs every library, lowest first: the engine's types, then each game library's Install()
// (its types and its connections to the core's seams). A new library adds its Install() here.
void InstallLibraries();
// Sets the content folder (empty: the built-in one), registers the types and loads the first
// scene of the scene list. False when that scene cannot be loaded.
bool Boot(const std::string& dataDir);
}  // namespace app
