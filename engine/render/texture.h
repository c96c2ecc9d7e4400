#pragma once
// Texture handles. Headless they carry their size and name; the desktop front end uploads pixels.
#include "engine/scene/object.h"

namespace engine {

class Texture : public Object {
 public:
  Texture() = default;
  Texture(int w, int h) : width(w), height(h) {}
  int width = 0;
  int height = 0;
};

class Texture2D : public Texture {
 public:
  Texture2D() = default;
  Texture2D(int w, int h) : Texture(w, h) {}
};

// A texture a camera renders into. Changing the size of a created texture releases it; it is
// created again on its next use (or by Create).
class RenderTexture : public Texture {
 public:
  RenderTexture() = default;
  RenderTexture(int w, int h, int depthBits = 24) : Texture(w, h), depth(depthBits) {}
  int depth = 24;

  bool Create();
  void Release() { created_ = false; }
  bool IsCreated() const { return created_ && createdWidth_ == width && createdHeight_ == height; }

 private:
  bool created_ = false;
  int createdWidth_ = 0, createdHeight_ = 0;
};

}  // namespace engine
