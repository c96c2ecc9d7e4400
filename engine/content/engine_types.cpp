/*
 * Registers the transform and material types directly and then calls one registration function
 * each for physics, animation, render and navigation, so start-up needs a single call.
 */
#include "engine/content/engine_types.h"

#include "engine/animation/animation_registration.h"
#include "engine/content/assets.h"
#include "engine/navigation/navigation_types.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/render_types.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

namespace engine {

void RegisterEngineTypes() {
  RegisterTypes<Transform, Material>();
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterNavigationTypes();
}

}  // namespace engine
