/*
 * Declares an effect that holds a list of scene objects and overrides the start, stop, activate
 * and deactivate steps of BaseFX.
 */
#pragma once
// A timed effect that shows its objects.
#include <vector>

#include "contracts/base_fx.h"
#include "engine/scene/game_object.h"

class BaseGameObjectsVFX : public BaseFX {
 public:
  static void Bind();
  bool DebugLog_BaseGameObjectsVFX = false;
  std::vector<engine::Handle<engine::GameObject>> GameObjects;

  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void DeactivateFX() override;
};
