#pragma once
// The three widgets of the character panels: opening disables the aim pad and enables the look pad
// and the move stick; closing disables all three.
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/touch_pad.h"

namespace character_widgets {

inline void Set(engine::Behaviour* widget, bool on) {
  if (widget) widget->set_enabled(on);
}
inline void Open(JoyPad* aim, TouchPad* rotate, Joystick* move) {
  Set(aim, false);
  Set(rotate, true);
  Set(move, true);
}
inline void Close(JoyPad* aim, TouchPad* rotate, Joystick* move) {
  Set(aim, false);
  Set(rotate, false);
  Set(move, false);
}

}  // namespace character_widgets
