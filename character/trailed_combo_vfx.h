#pragma once
// A combo visual with trails whose objects are shown while it is active.
#include <vector>

#include "character/base_combo_vfx.h"
#include "engine/render/renderer.h"

class TrailedComboVFX : public BaseComboVFX {
 public:
  bool DebugLog_TrailedComboVFX = false;
  std::vector<engine::Handle<engine::TrailRenderer>> Trails;

  void ActivateFX() override;
  void DeactivateFX() override;
};
