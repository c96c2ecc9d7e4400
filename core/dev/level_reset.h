#pragma once
// Development aid: a click on it reloads the active scene asynchronously.
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"

class LevelReset : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& e) override;
  void ResetLevel();
  static void Bind();
};
