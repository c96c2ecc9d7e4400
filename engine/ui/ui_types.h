#pragma once
// Registration of the UI's serialized types (rectangle transforms, canvases, graphics, controls,
// layout), so that scene documents and templates can hold UI. Called once at start-up after
// engine::RegisterEngineTypes.
namespace engine {
void RegisterUITypes();
}
