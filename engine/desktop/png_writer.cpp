/*
 * Turns RGBA8 pixels into PNG bytes and back. Writing a file goes through the in-memory encoder
 * first, so pixels that cannot be encoded fail before the file is opened or truncated.
 */
#include "engine/desktop/png_writer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>

#include "engine/base/log.h"

namespace engine::desktop {

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  // The cast makes the product a size_t, so large sizes do not overflow int before the comparison.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
  std::string out;
  // stb may hand over the PNG in several pieces, so they are appended in order.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  const int ok = stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4);
  return ok ? out : std::string();
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  std::string bytes = EncodePng(width, height, rgba);
  if (bytes.empty()) {
    Log::Error("PNG: cannot encode a " + std::to_string(width) + " x " + std::to_string(height) + " image");
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  // Tested after close, because buffered bytes may fail to reach the disk until then.
  if (!f) {
    Log::Error("PNG: cannot write " + path);
    return false;
  }
  return true;
}

bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba) {
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &w, &h, &channels, 4);
  if (!px) return false;
  // Copied before stb's buffer is freed.
  rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  width = w;
  height = h;
  return true;
}

}  // namespace engine::desktop
