/*
 * Maps key codes to lower-case names and back through one table indexed by the enum's integer
 * value. The table is built on the first lookup that needs it and is only read afterwards. Code to
 * name is a direct array access, while name to code scans the table in enum order.
 */
#include "engine/input/key_code.h"

#include <array>
#include <string>

namespace engine {
namespace {

// A key added to the enum without an entry here keeps an empty name, which no lookup by name can
// find.
struct Names {
  std::array<std::string, kKeyCodeCount> byCode;
  Names() {
    auto set = [&](KeyCode k, const char* n) { byCode[static_cast<int>(k)] = n; };
    set(KeyCode::None, "none");
    set(KeyCode::Backspace, "backspace");
    set(KeyCode::Tab, "tab");
    set(KeyCode::Return, "return");
    set(KeyCode::Escape, "escape");
    set(KeyCode::Space, "space");
    set(KeyCode::Delete, "delete");
    set(KeyCode::Insert, "insert");
    set(KeyCode::Home, "home");
    set(KeyCode::End, "end");
    set(KeyCode::PageUp, "page up");
    set(KeyCode::PageDown, "page down");
    set(KeyCode::UpArrow, "up");
    set(KeyCode::DownArrow, "down");
    set(KeyCode::LeftArrow, "left");
    set(KeyCode::RightArrow, "right");
    // Needs the digits to stay consecutive in the enum: i = 3 names Alpha3 "3" and Keypad3 "[3]".
    // The brackets keep the two rows apart when searching by name.
    for (int i = 0; i < 10; ++i) {
      byCode[static_cast<int>(KeyCode::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
      byCode[static_cast<int>(KeyCode::Keypad0) + i] = std::string("[").append(1, static_cast<char>('0' + i)).append("]");
    }
    for (int i = 0; i < 26; ++i) byCode[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('a' + i));
    set(KeyCode::KeypadPeriod, "[.]");
    set(KeyCode::KeypadDivide, "[/]");
    set(KeyCode::KeypadMultiply, "[*]");
    set(KeyCode::KeypadMinus, "[-]");
    set(KeyCode::KeypadPlus, "[+]");
    set(KeyCode::KeypadEnter, "enter");
    set(KeyCode::KeypadEquals, "equals");
    // The offset counts from 0 but the names from 1, so i = 11 gives F12 the name "f12".
    for (int i = 0; i < 12; ++i) byCode[static_cast<int>(KeyCode::F1) + i] = std::string("f").append(std::to_string(i + 1));
    set(KeyCode::LeftShift, "left shift");
    set(KeyCode::RightShift, "right shift");
    set(KeyCode::LeftControl, "left ctrl");
    set(KeyCode::RightControl, "right ctrl");
    set(KeyCode::LeftAlt, "left alt");
    set(KeyCode::RightAlt, "right alt");
    set(KeyCode::LeftCommand, "left cmd");
    set(KeyCode::RightCommand, "right cmd");
    set(KeyCode::CapsLock, "caps lock");
    set(KeyCode::Minus, "-");
    set(KeyCode::Equals, "=");
    set(KeyCode::Comma, ",");
    set(KeyCode::Period, ".");
    set(KeyCode::Slash, "/");
    set(KeyCode::Backslash, "\\");
    set(KeyCode::Semicolon, ";");
    set(KeyCode::Quote, "'");
    set(KeyCode::LeftBracket, "[");
    set(KeyCode::RightBracket, "]");
    set(KeyCode::BackQuote, "`");
    set(KeyCode::Pause, "pause");
    set(KeyCode::Print, "print screen");
    for (int i = 0; i < 7; ++i) byCode[static_cast<int>(KeyCode::Mouse0) + i] = "mouse " + std::to_string(i);
  }
};
const Names& N() {
  // Built once and kept until program exit, so the views handed out by KeyCodeName stay valid.
  static const Names n;
  return n;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto& n = N();
  // Starting at 1 skips None, so "none" gives nullopt. The match is exact and case-sensitive:
  // "Space" is not found.
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (n.byCode[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  // Guards the array index against Count and integers cast from outside the enum; these give an
  // empty view.
  if (i < 0 || i >= kKeyCodeCount) return {};
  return N().byCode[i];
}

}  // namespace engine
