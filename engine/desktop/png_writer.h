#pragma once
// PNG files of RGBA8 pixels (rows top first), written by stb_image_write and read by stb_image.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

// The bytes of a PNG of width x height pixels, 4 bytes each; empty when the sizes do not match.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Writes the PNG; false (error logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// The pixels of a PNG, converted to RGBA8; false (and the outputs left alone) when the bytes are
// not a readable image.
bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace engine::desktop
