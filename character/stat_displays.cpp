/*
 * Implements a slider gauge, a number label and a level-up effect. The two gauges read the current
 * and max values held by their base class whenever UpdateDisplayValue runs. The bar also reacts to
 * changes by firing an animator trigger, or by remembering one blink until it is enabled. The
 * effect switcher works apart from them, driven by the level manager's event.
 */
#include <cstdio>

#include "character/on_level_up_effect_enabler.h"
#include "character/player_interactions_manager.h"
#include "character/stat_bar.h"
#include "character/stat_text.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"

void StatBar::Awake() {
  if (DoSetColor && FindSlider()) {
    if (!slider->fillRect) {
      engine::Log::Error("Can't set the color because fillRect is null", this);
    } else if (auto* image = slider->fillRect->GetComponent<engine::Image>()) {
      fillImage = image;
      image->set_color(Colour());
    } else {
      engine::Log::Error("Can't set the color because can't find Image", this);
    }
  }
  if (!BlinkingAnimator) BlinkingAnimator = GetComponentInChildren<engine::Animator>(true);
  if (!BlinkingAnimator) {
    engine::Log::Error("Can't find blinkingAnimator", this);
  } else if (!blinkingImage) {
    blinkingImage = BlinkingAnimator->GetComponent<engine::Image>();
    if (!blinkingImage) engine::Log::Error("Can't find blinkingImage", this);
  }
  CharacterStatDisplay::Awake();
}

// Caches the slider on first use. On failure the component disables itself, and callers must stop
// when this returns false.
bool StatBar::FindSlider() {
  if (slider) return true;
  slider = GetComponent<engine::Slider>();
  if (slider) return true;
  engine::Log::Error("Can't find Slider", this);
  set_enabled(false);
  return false;
}

void StatBar::UpdateDisplayValue() {
  if (!FindSlider()) return;
  // A maximum of zero or less shows an empty bar instead of dividing. With current 50, max 200 and
  // fillAmountPercent 0.5, dx is 0.25 and the slider gets 0.125.
  dx = max > 0 ? engine::Mathf::Clamp(current / max, 0.0f, 1.0f) : 0.0f;
  slider->set_value(fillAmountPercent * dx);
}

void StatBar::OnChanged(float) {
  if (DoBlink) Blink(Colour());
}

void StatBar::Blink(engine::Color color) {
  if (!BlinkingAnimator || !blinkingImage) return;
  if (DoSetColor) blinkingImage->set_color(engine::Color(color.r, color.g, color.b, 0));
  if (isActiveAndEnabled()) {
    FireBlink();
  } else {
    // A single flag, so several blinks requested while hidden collapse into one.
    delayedBlink = true;
  }
}

void StatBar::OnEnable() {
  CharacterStatDisplay::OnEnable();
  // A blink asked for while hidden plays, in the colour it was given, once the bar shows.
  if (delayedBlink && BlinkingAnimator && blinkingImage) {
    delayedBlink = false;
    FireBlink();
  }
}

void StatBar::FireBlink() {
  BlinkingAnimator->SetTrigger("Blink");
  ++blinks_;
}

void StatText::UpdateDisplayValue() {
  if (!text) text = GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Error("Can't find Text", this);
    set_enabled(false);
    return;
  }
  char buf[32];
  // Rounds rather than truncates: 99.6 shows as 100.
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(current));
  text->set_text(buf);
}

void OnLevelUpEffectEnabler::Awake() {
  if (Effect) Effect->SetActive(false);
  levels_ = LevelManager::Instance();
  if (LevelManager* lm = levels_.get()) handler_ = lm->OnLevelUpAction.Add(engine::Event<>::Handler::Bind(this, &OnLevelUpEffectEnabler::OnLevelUp));
}

void OnLevelUpEffectEnabler::OnDestroy() {
  if (LevelManager* lm = levels_.get()) lm->OnLevelUpAction.Remove(handler_);
  levels_ = nullptr;
}

void OnLevelUpEffectEnabler::OnLevelUp() {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  // A level gained in a vehicle is skipped, not postponed.
  if (pim && pim->inVehicle) return;
  if (Effect) Effect->SetActive(true);
}
