/*
 * Translates SDL events into InputSimulator calls, changing SDL key codes into engine keys and
 * window positions into game screen positions. SetSizes supplies the two sizes that the position
 * conversion depends on, so it has to be called again whenever either one changes. Touches, and
 * optionally the left mouse button, share one set of small finger numbers, which stay reserved
 * from press to release.
 */
#include "engine/desktop/input_bridge.h"

#include <set>

#include "engine/input/input.h"

namespace engine::desktop {

// The range cases add an offset to the first key, so they need KeyCode to number those keys
// consecutively: SDLK_c becomes A + 2. Keys with no match give None, which Handle drops.
KeyCode KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LGUI: return KeyCode::LeftCommand;
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_PRINTSCREEN: return KeyCode::Print;
    default: return KeyCode::None;
  }
}

// Sizes below 1 become 1, so ToScreen never divides by zero.
void InputBridge::SetSizes(int windowW, int windowH, int screenW, int screenH) {
  windowW_ = windowW > 0 ? windowW : 1;
  windowH_ = windowH > 0 ? windowH : 1;
  screenW_ = screenW > 0 ? screenW : 1;
  screenH_ = screenH > 0 ? screenH : 1;
}

// Window y grows downwards and screen y upwards, hence the flip. With a 1280 x 720 window and a
// 640 x 360 screen, (320, 180) becomes (160, 270).
Vector2 InputBridge::ToScreen(float x, float y) const {
  return {x * screenW_ / windowW_, (windowH_ - y) * screenH_ / windowH_};
}

// Returns the number already held by this SDL finger. An unknown finger gets -1, or a new number
// when add is set: with 0 and 2 taken it gets 1.
int InputBridge::FingerFor(SDL_FingerID id, bool add) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!add) return -1;
  // The lowest number no finger (nor the mouse's finger 0) holds.
  std::set<int> used;
  for (auto& [k, v] : fingers_) used.insert(v);
  if (mouseFinger_) used.insert(0);
  int n = 0;
  while (used.count(n)) ++n;
  fingers_[id] = n;
  return n;
}

void InputBridge::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is skipped so that holding a key counts as one press.
      if (!e.key.repeat)
        if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) InputSimulator::PressKey(k);
      break;
    case SDL_KEYUP:
      if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) InputSimulator::ReleaseKey(k);
      break;
    case SDL_TEXTINPUT: InputSimulator::TypeText(e.text.text); break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events; the finger cases handle those, so taking them
      // here would count each touch twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (SDL_GetRelativeMouseMode()) {
        // In relative mode only the movement counts, so it is scaled without an origin and y is
        // just negated: with equal sizes, yrel = 10 moves the mouse by -10.
        InputSimulator::MoveMouse({static_cast<float>(e.motion.xrel) * screenW_ / windowW_,
                                   -static_cast<float>(e.motion.yrel) * screenH_ / windowH_});
      } else {
        Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        InputSimulator::SetMousePosition(p);
        if (mouseFinger_) InputSimulator::MoveTouch(0, p);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers the middle button 2 and the right one 3, while the engine side gets right as 1
      // and middle as 2.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button + 1;
      Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (!SDL_GetRelativeMouseMode()) InputSimulator::SetMousePosition(p);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) InputSimulator::PressMouseButton(b);
      else InputSimulator::ReleaseMouseButton(b);
      if (b == 0 && mouseAsTouch) {
        // The mouse becomes finger 0 only while no real finger is down, as one of those may
        // already hold number 0.
        if (down && !mouseFinger_ && fingers_.empty()) {
          mouseFinger_ = true;
          InputSimulator::BeginTouch(0, p);
        } else if (!down && mouseFinger_) {
          mouseFinger_ = false;
          // Moves the touch to the release point first, so that it ends where the button came up.
          InputSimulator::MoveTouch(0, p);
          InputSimulator::EndTouch(0);
        }
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      InputSimulator::Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_FINGERDOWN: {
      int f = FingerFor(e.tfinger.fingerId, true);
      // SDL gives finger positions as fractions of the window, so they are scaled to window units
      // before ToScreen: 0.25 of a 1280 wide window is 320.
      InputSimulator::BeginTouch(f, ToScreen(e.tfinger.x * windowW_, e.tfinger.y * windowH_));
      break;
    }
    case SDL_FINGERMOTION: {
      int f = FingerFor(e.tfinger.fingerId, false);
      if (f >= 0) InputSimulator::MoveTouch(f, ToScreen(e.tfinger.x * windowW_, e.tfinger.y * windowH_));
      break;
    }
    case SDL_FINGERUP: {
      int f = FingerFor(e.tfinger.fingerId, false);
      // A finger not in the map, such as one held down across ReleaseAll, is ignored.
      if (f < 0) break;
      InputSimulator::MoveTouch(f, ToScreen(e.tfinger.x * windowW_, e.tfinger.y * windowH_));
      InputSimulator::EndTouch(f);
      // Erased only after EndTouch, which frees the number for the next finger.
      fingers_.erase(e.tfinger.fingerId);
      break;
    }
    default: break;
  }
}

// Forgets the finger numbers along with the pressed state, so later motion or release of a finger
// still down finds no number and does nothing.
void InputBridge::ReleaseAll() {
  InputSimulator::ReleaseAll();
  fingers_.clear();
  mouseFinger_ = false;
}

}  // namespace engine::desktop
