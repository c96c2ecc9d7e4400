#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The identifier of a parameter, state, tag or layer name (CRC-32 of the UTF-8 text).
int AnimatorHash(std::string_view name);

}  // namespace engine
