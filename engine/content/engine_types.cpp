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
  RegisterType<Transform>("Transform")
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale);
  RegisterType<Material>("Material")
      .Property("shader", &Material::shaderName, &Material::set_shaderName)
      .Property("color", &Material::color, &Material::set_color);
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterNavigationTypes();
}

}  // namespace engine
