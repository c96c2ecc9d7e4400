#pragma once
// Registration of the rendering components (cameras, lights, renderers) with the type registry,
// so that scene documents and templates can hold them. Called by engine::RegisterEngineTypes.
namespace engine {
void RegisterRenderTypes();
}
