/*
 * A table-driven CRC-32: the table is computed at compile time, so hashing a name costs one
 * lookup, one shift and one XOR per byte.
 */
#include "engine/animation/animator_hash.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace

int AnimatorHash(std::string_view name) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = kTable[(c ^ ch) & 0xFFu] ^ (c >> 8);
  // Hashes above 0x7FFFFFFF come out as negative ints.
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

}  // namespace engine
