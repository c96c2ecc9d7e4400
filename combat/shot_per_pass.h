#pragma once
// Fires a weapon once per pass of a looping shooting state: on the first update of a pass, and
// armed again once the pass is past 90%.

namespace combat {
template <typename WeaponLayer>
void ShootOncePerPass(WeaponLayer* layer, bool& shot, float normalizedTime) {
  if (!layer) return;
  if (!shot) {
    layer->AttackWithWeapon();
    shot = true;
  }
  float t = normalizedTime - static_cast<float>(static_cast<int>(normalizedTime));
  if (t > 0.9f) shot = false;
}
}  // namespace combat
