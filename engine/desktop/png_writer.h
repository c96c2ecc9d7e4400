#pragma once
// PNG files of RGBA8 pixels (rows top first), written by stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

// The bytes of a PNG of width x height pixels, 4 bytes each; empty when the sizes do not match.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Writes the PNG; false (error logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine::desktop
