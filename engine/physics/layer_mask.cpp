/*
 * Keeps one process-wide table of 32 layer names, built with its defaults on first use, and turns
 * names into layer numbers and bit masks. Lookups and changes take the table's mutex, so callers
 * on different threads see whole strings. GetMask resolves names one at a time through NameToLayer
 * and holds no lock itself, because the mutex is not recursive.
 */
#include "engine/physics/layer_mask.h"

#include <mutex>

#include "engine/base/log.h"

namespace engine {
namespace {
struct LayerTable {
  std::mutex mu;
  std::array<std::string, 32> names;
  LayerTable() { Defaults(); }
  void Defaults() {
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};
LayerTable& Table() {
  static LayerTable t;
  return t;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& t = Table();
  std::lock_guard<std::mutex> lock(t.mu);
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 in the default table.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  auto& t = Table();
  std::lock_guard<std::mutex> lock(t.mu);
  return t.names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    int l = NameToLayer(n);
    // "Water" and "UI" give 1 << 4 | 1 << 5 = 48. The unsigned shift keeps layer 31 well defined.
    if (l >= 0) mask |= 1u << l;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer index out of range [0...31]: " + std::to_string(layer));
    return;
  }
  auto& t = Table();
  std::lock_guard<std::mutex> lock(t.mu);
  t.names[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() {
  auto& t = Table();
  std::lock_guard<std::mutex> lock(t.mu);
  t.Defaults();
}

}  // namespace engine
