#pragma once
// A projector throws its material onto the surfaces in front of it, as a decal: a frustum of
// fieldOfView degrees along the object's forward axis, cut by the clip planes. Headless it keeps
// its settings; it is switched by its enabled flag.
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Projector : public Behaviour {
 public:
  static void Bind();
  Handle<Material> material;
  float fieldOfView = 60.0f;  // degrees
  float aspectRatio = 1.0f;
  float nearClipPlane = 0.1f;
  float farClipPlane = 100.0f;
  bool orthographic = false;
  float orthographicSize = 10.0f;
  int ignoreLayers = 0;  // layer mask of the surfaces left undrawn
};

}  // namespace engine
