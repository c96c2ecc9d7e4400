#pragma once
// The super landing: an animator switch that picks the superhero landing animation.
class AnimationController;

class SuperLandingAbility {
 public:
  static inline bool isEnabled = false;
  static int UseSuperheroLandingsHash();

  static bool IsEnabled() { return isEnabled; }
  static void SetEnabled(bool value, AnimationController* controller) {
    isEnabled = value;
    RunAbility(value, controller);
  }
  static void RunAbility(bool value, AnimationController* controller);
};
