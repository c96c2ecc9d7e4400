/*
 * Searches the children anew at each opening and closing, so widgets added under the panel need no
 * registration.
 */
#include "camera/panels/car_control_panel.h"

#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "engine/scene/hierarchy_queries.h"

void CarControlPanel::SetWidgets(bool on) {
  for (Joystick* stick : GetComponentsInChildren<Joystick>(true)) stick->set_enabled(on);
  for (JoyPad* pad : GetComponentsInChildren<JoyPad>(true)) pad->set_enabled(on);
}
