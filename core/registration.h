#pragma once
namespace core {
// Registers the core runtime's serialized components and assets (names, fields and the methods
// designer call lists may bind); called once at start-up, after the engine's.
void RegisterTypes();
}  // namespace core
