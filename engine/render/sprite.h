#pragma once
// A sprite: a rectangle of a texture with a pivot, drawn at pixelsPerUnit pixels per world unit.
#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public Object {
 public:
  Handle<Texture> texture;
  Rect rect;                               // pixels of the texture
  Vector2 pivot = {0.5f, 0.5f};            // fraction of the rectangle
  float pixelsPerUnit = 100.0f;

  // Size in world units.
  Vector2 size() const {
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return {rect.width / ppu, rect.height / ppu};
  }
};

}  // namespace engine
