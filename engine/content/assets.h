#pragma once
// Engine objects loaded as resources: text, data assets and font handles; textures, sprites and
// materials are the render layer's, audio clips the audio layer's.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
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

class Font : public Object {};

}  // namespace engine
