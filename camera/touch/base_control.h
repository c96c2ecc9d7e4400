#pragma once
// The base of every touch control: its screen area (fractions of the screen from the top left),
// the side of the screen it takes touches on, the input group it switches off while touched, the
// keys it answers to, and its layout entry.
#include <string>

#include "camera/touch/layout_entry.h"
#include "camera/touch/touch_processor.h"
#include "engine/math/rect.h"
#include "engine/scene/world.h"

namespace engine {
class Texture2D;
}

namespace Game::Character::Input {

class BaseControl : public engine::Behaviour {
 public:
  engine::Vector2 Position;
  engine::Vector2 Size;
  bool PreserveTextureRatio = true;
  ControlSide Side = ControlSide::Left;
  int DisableInputGroup = 3;
  int TouchIndex = -1;
  int TouchIndexAux = -1;
  std::string InputKey0;
  std::string InputKey1;
  bool HideGUI = false;
  int Priority = 1;
  float OperationTimer = 0.0f;
  bool Active = false;
  bool Operating = false;
  int Operations = 0;

  virtual ControlType Type() const = 0;
  virtual void Init(TouchProcessor* processor);
  virtual LayoutEntry SerializeJSON() const;
  // Throws LayoutError for a missing or mistyped key.
  virtual void DeserializeJSON(const LayoutEntry& entry);
  virtual void GameUpdate() {}
  virtual void Draw() = 0;
  virtual engine::Vector2 GetInputAxis() { return {}; }
  virtual bool AbortUpdateOtherControls() { return false; }
  virtual void DetectTouches();
  virtual void OnTouchDown();
  virtual void OnTouchUp();

  bool IsSide(engine::Vector2 point) const;
  // The texture resource "MobileResources/" + name, or null.
  static engine::Texture2D* FindTexture(const std::string& name);
  TouchProcessor* processor() const { return touchProcessor; }

 protected:
  SimTouch* Owned(int index) const;
  // The control's area in pixels (y from the top).
  engine::Rect ScreenRect() const;
  TouchProcessor* touchProcessor = nullptr;
};

}  // namespace Game::Character::Input
