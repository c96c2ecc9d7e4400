#pragma once
// A gauge shown as a slider: the fraction current / max (times fillAmountPercent); a change
// blinks the bar in its colour.
#include "contracts/character_stat_display.h"
#include "engine/animation/animator.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "contracts/palette_color.h"

class StatBar : public CharacterStatDisplay {
 public:
  bool DoSetColor = false;
  engine::Handle<PaletteColor> BarColor;
  float fillAmountPercent = 1;
  engine::Handle<engine::Image> fillImage;
  engine::Handle<engine::Slider> slider;
  bool DoBlink = true;
  engine::Handle<engine::Animator> BlinkingAnimator;
  engine::Handle<engine::Image> blinkingImage;

  // The shown fraction.
  float Shown() const { return dx; }
  // Blinks fired on the animator ("Blink" trigger).
  int BlinkCount() const { return blinks_; }
  bool BlinkDelayed() const { return delayedBlink; }

  void Awake() override;
  void OnEnable() override;
  void UpdateDisplayValue() override;
  void OnChanged(float amount) override;
  void Blink(engine::Color color);
  void BlinkRed() { Blink(engine::Color(1, 0, 0, 1)); }
  void BlinkGreen() { Blink(engine::Color(0, 1, 0, 1)); }

 private:
  engine::Color Colour() const { return BarColor ? BarColor->color : engine::Color(1, 1, 1, 1); }
  bool FindSlider();
  void FireBlink();
  bool delayedBlink = false;
  float dx = 0;
  int blinks_ = 0;
};
