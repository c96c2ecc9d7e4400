#pragma once

namespace engine {

// Registers the animator with the type registry so that documents can hold it. Its "controller"
// field is the content path of a controller document ("animation/Hero" for
// data/animation/Hero.json); each path is read once and shared.
void RegisterAnimationTypes();

}  // namespace engine
