#pragma once
// A gauge shown as its current value in whole numbers.
#include "contracts/character_stat_display.h"
#include "engine/ui/graphic.h"

class StatText : public CharacterStatDisplay {
 public:
  engine::Handle<engine::Text> text;

  void UpdateDisplayValue() override;
  void OnChanged(float) override {}
};
