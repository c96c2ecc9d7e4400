/*
 * Marks a render texture as created and records its size then, which IsCreated compares with the
 * current one.
 */
#include "engine/render/texture.h"

#include "engine/base/log.h"

namespace engine {

bool RenderTexture::Create() {
  if (width <= 0 || height <= 0) {
    Log::Error("RenderTexture.Create failed: width and height must be larger than 0", this);
    created_ = false;
    return false;
  }
  created_ = true;
  createdWidth_ = width;
  createdHeight_ = height;
  return true;
}

}  // namespace engine
