#pragma once
// Window events into the engine's input layer: keys, typed text, mouse buttons, motion and wheel,
// touches, and the left mouse button as a touch (finger 0) on machines without a touch screen.
#include <SDL.h>

#include <map>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace engine::desktop {

// The engine key of an SDL key (None for keys the engine has no name for).
KeyCode KeyFromSdl(SDL_Keycode key);

class InputBridge {
 public:
  // Sizes of the window (event coordinates) and of the screen the game reads.
  void SetSizes(int windowW, int windowH, int screenW, int screenH);
  void Handle(const SDL_Event& e);
  // The mouse's left button also drives finger 0 when on (the default without a touch device).
  bool mouseAsTouch = true;
  // Releases every held key, button and finger (the window lost focus).
  void ReleaseAll();

 private:
  Vector2 ToScreen(float x, float y) const;  // window pixels, top-left origin
  int FingerFor(SDL_FingerID id, bool add);
  int windowW_ = 1, windowH_ = 1, screenW_ = 1, screenH_ = 1;
  std::map<SDL_FingerID, int> fingers_;
  bool mouseFinger_ = false;
};

}  // namespace engine::desktop
