#pragma once
// Registration of the navigation components (agents, obstacles, surfaces, modifiers) with the
// type registry, so that scene documents and templates can hold them. Called by
// engine::RegisterEngineTypes.
namespace engine {
void RegisterNavigationTypes();
}
