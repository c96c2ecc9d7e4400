#pragma once
// Development button: deletes every key of the preference store (the whole profile and the plain
// keys).
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"

class ClearPrefsButton : public engine::Behaviour {
 public:
  void ClearPrefs();
  void Awake() override;
  void OnDestroy() override;
  static void Bind();

 private:
  engine::UIEvent<>::Handler listener_;
};
