/*
 * Stores colour and alpha keys as two independent sorted lists and samples them at a time in 0..1.
 * SetKeys establishes the range and order that the binary search in Locate needs. Evaluate runs
 * Locate once per non-empty list and combines the colour's r, g, b with the separately blended
 * alpha.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace engine {
namespace {
// Index of the key to read and the blend weight toward the key after it.
template <typename Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float t, GradientMode mode) {
  // keys must not be empty, or size() - 1 would wrap around. With keys at 0.2 and 0.6 and t = 0.3,
  // Blend gives index 0 with weight 0.25, Fixed gives index 1.
  auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float v, const Key& k) { return v < k.time; });
  if (later == keys.end()) return {keys.size() - 1, 0.0f};
  size_t i = static_cast<size_t>(later - keys.begin());
  if (mode == GradientMode::Fixed || i == 0) return {i, 0.0f};
  const Key& a = keys[i - 1];
  return {i - 1, (t - a.time) / (later->time - a.time)};
}
}  // namespace

Gradient::Gradient() {
  SetKeys({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Mathf::Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Mathf::Clamp01(k.time);
  // Stable sorting after clamping keeps the given order for keys that clamping moved to the same
  // time.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  // Clamp01 lets NaN through, so it is replaced first.
  float t = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
  Color out = Color::white();
  if (!colorKeys_.empty()) {
    auto [i, w] = Locate(colorKeys_, t, mode);
    Color c = colorKeys_[i].color;
    // A positive weight comes only from between two keys, so i + 1 is in range.
    if (w > 0.0f) c = Color::LerpUnclamped(c, colorKeys_[i + 1].color, w);
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys_.empty()) {
    auto [i, w] = Locate(alphaKeys_, t, mode);
    float a = alphaKeys_[i].alpha;
    if (w > 0.0f) a += (alphaKeys_[i + 1].alpha - a) * w;
    out.a = a;
  }
  return out;
}

}  // namespace engine
