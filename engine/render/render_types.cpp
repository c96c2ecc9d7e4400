/*
 * Passes ten component types to the registry in one list, with Renderer ahead of the five
 * renderers whose Bind names it as their base.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/serialization/type_registry.h"

namespace engine {

void RegisterRenderTypes() {
  RegisterTypes<
      Camera,
      Light,
      Projector,
      Renderer,
      MeshFilter,
      MeshRenderer,
      SkinnedMeshRenderer,
      SpriteRenderer,
      LineRenderer,
      TrailRenderer>();
}

}  // namespace engine
