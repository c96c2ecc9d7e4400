/*
 * Registers the projector's eight settings with the type registry under fixed string names;
 * renaming a string changes the key under which serialized data has to supply that setting.
 */
#include "engine/render/projector.h"

#include "engine/serialization/type_registry.h"

void engine::Projector::Bind() {
  RegisterType<Projector>("Projector")
      .Field("material", &Projector::material)
      .Field("fieldOfView", &Projector::fieldOfView)
      .Field("aspectRatio", &Projector::aspectRatio)
      .Field("nearClipPlane", &Projector::nearClipPlane)
      .Field("farClipPlane", &Projector::farClipPlane)
      .Field("orthographic", &Projector::orthographic)
      .Field("orthographicSize", &Projector::orthographicSize)
      .Field("ignoreLayers", &Projector::ignoreLayers);
}
