#pragma once
namespace quests {
// Installs the library: registers its types. Called once at start-up.
void Install();
}  // namespace quests
