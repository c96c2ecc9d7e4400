/*
 * Each query picks its source from the static Mobile flag: the connected touch layer while it is
 * set, the engine's named input otherwise. The source is looked up again on every call, so nothing
 * here holds a pointer to a layer that has gone.
 */
#include "camera/input/input_wrapper.h"

#include "engine/input/input.h"

namespace Game::Character::Input {

namespace {
InputWrapper::TouchSource* Touch() { return InputWrapper::GetTouchSource(); }
}  // namespace

float InputWrapper::GetAxis(std::string_view name) {
  // With Mobile set and no source connected the axis reads 0; it does not fall back to the engine.
  if (Mobile) return Touch() ? Touch()->GetAxis(name) : 0.0f;
  return engine::Input::GetAxis(name);
}

bool InputWrapper::GetButton(std::string_view name) {
  if (Mobile) return Touch() && Touch()->GetButton(name);
  return engine::Input::GetButton(name);
}

bool InputWrapper::GetButtonDown(std::string_view name) {
  if (Mobile) return Touch() && Touch()->GetButtonDown(name);
  return engine::Input::GetButtonDown(name);
}

bool InputWrapper::GetButtonUp(std::string_view name) {
  if (Mobile) return Touch() && Touch()->GetButtonUp(name);
  return engine::Input::GetButtonUp(name);
}

float InputWrapper::GetZoom(std::string_view name) {
  return Mobile && Touch() ? Touch()->GetZoom(name) : 0.0f;
}

float InputWrapper::GetRotation(std::string_view name) {
  return Mobile && Touch() ? Touch()->GetRotation(name) : 0.0f;
}

engine::Vector2 InputWrapper::GetPan(std::string_view name) {
  return Mobile && Touch() ? Touch()->GetPan(name) : engine::Vector2::zero();
}

}  // namespace Game::Character::Input
