/*
 * Forwards axis and button queries by name to engine::VirtualInput and returns its answers,
 * keeping no state of its own.
 */
#include "camera/controls.h"

#include "engine/input/virtual_input.h"

float Controls::GetAxis(std::string_view axeName) { return engine::VirtualInput::GetAxis(axeName); }
bool Controls::GetButton(std::string_view btnName) { return engine::VirtualInput::GetButton(btnName); }
bool Controls::GetButtonDown(std::string_view btnName) { return engine::VirtualInput::GetButtonDown(btnName); }
bool Controls::GetButtonUp(std::string_view btnName) { return engine::VirtualInput::GetButtonUp(btnName); }
