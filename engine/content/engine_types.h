#pragma once
// Registration of the engine's own serialized types. Each library has one such function, called
// once by the start-up before anything loads (engine first, then core::RegisterTypes, ...).
namespace engine {
void RegisterEngineTypes();
}
