#pragma once
// Engine objects loaded as resources: text, data assets, and light handles for textures, sprites,
// materials, audio clips and fonts (name and size; rendering and audio extend them).
#include <string>

#include "engine/math/rect.h"
#include "engine/scene/object.h"

namespace engine {

// A text file of the content folder (".json", ".txt", ".csv", ".bytes", ...).
class TextAsset : public Object {
 public:
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // The same content as raw bytes.
  const std::string& bytes() const { return text_; }

 private:
  std::string text_;
};

// A designer-made record shared for the whole run (one object per resource path). Subclasses
// register their fields with RegisterType; the document "<path>.asset.json" names the type in
// "$type" and sets the fields. OnEnable runs once the fields are set, OnDisable when resources
// are unloaded.
class DataAsset : public Object {
 public:
  DataAsset() = default;
  DataAsset(const DataAsset&) = default;
  virtual void OnEnable() {}
  virtual void OnDisable() {}
};

class Texture : public Object {
 public:
  int width = 0;
  int height = 0;
};

class Sprite : public Object {
 public:
  Handle<Texture> texture;
  Rect rect;  // pixels of the texture
};

// Authored as a document ("<path>.asset.json" with "$type": "Material").
class Material : public Object {
 public:
  Material() = default;
  Material(const Material&) = default;
  std::string shader;
};

class AudioClip : public Object {
 public:
  float length = 0;  // seconds (known for WAV files)
  int frequency = 0;
  int channels = 0;
};

class Font : public Object {};

}  // namespace engine
