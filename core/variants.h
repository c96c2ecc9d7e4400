#pragma once
// The regular-expression patterns of the CPU benchmark.
#include <string>
#include <vector>

class Variants {
 public:
  // A new list of the nine patterns, in their fixed order.
  static std::vector<std::string> variantsCopy();
};
