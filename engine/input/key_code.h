#pragma once
// Keyboard keys and mouse buttons, with the names used by the axis mapping document.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
  CapsLock, Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket,
  RightBracket, BackQuote, Pause, Print,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "a", "5", "left", "space", "left shift", "[+]", "mouse 0", ... (lower case); nullopt when unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
