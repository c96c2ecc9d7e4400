#pragma once
// Raw input for the presets other than third person: the touch-control layer while Mobile is
// set, otherwise the platform's named axes and buttons.
#include <string_view>

#include "core/seam.h"
#include "engine/math/vector2.h"

namespace Game::Character::Input {

class InputWrapper {
 public:
  // The queries the touch-control layer answers; it connects itself through SetTouchSource
  // (core::Seam<TouchSource>) while it lives.
  class TouchSource {
   public:
    virtual ~TouchSource() = default;
    virtual float GetAxis(std::string_view name) = 0;
    virtual bool GetButton(std::string_view name) = 0;
    virtual bool GetButtonDown(std::string_view name) = 0;
    virtual bool GetButtonUp(std::string_view name) = 0;
    virtual float GetZoom(std::string_view name) = 0;
    virtual float GetRotation(std::string_view name) = 0;
    virtual engine::Vector2 GetPan(std::string_view name) = 0;
  };

  // Copied from the input manager's MobileInput at each of its steps.
  static inline bool Mobile = false;

  // The touch layer in use (null: none; touch queries then read 0 / released).
  static void SetTouchSource(TouchSource* source) { core::Seam<TouchSource>::Connect(source); }
  static TouchSource* GetTouchSource() { return core::Seam<TouchSource>::Find(); }

  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Touch gestures; 0, 0 and the zero vector without Mobile.
  static float GetZoom(std::string_view name);
  static float GetRotation(std::string_view name);
  static engine::Vector2 GetPan(std::string_view name);
};

}  // namespace Game::Character::Input
