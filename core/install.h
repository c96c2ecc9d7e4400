#pragma once
namespace core {
// Installs the core runtime: registers its serialized components and assets and connects the time
// stamps to the profile's progress reset. Called once at start-up, after the engine's types.
void Install();
}  // namespace core
