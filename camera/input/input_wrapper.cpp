#include "camera/input/input_wrapper.h"

#include "engine/input/input.h"

namespace Game::Character::Input {

float InputWrapper::GetAxis(std::string_view name) {
  if (Mobile) return touch_ ? touch_->GetAxis(name) : 0.0f;
  return engine::Input::GetAxis(name);
}

bool InputWrapper::GetButton(std::string_view name) {
  if (Mobile) return touch_ && touch_->GetButton(name);
  return engine::Input::GetButton(name);
}

bool InputWrapper::GetButtonDown(std::string_view name) {
  if (Mobile) return touch_ && touch_->GetButtonDown(name);
  return engine::Input::GetButtonDown(name);
}

bool InputWrapper::GetButtonUp(std::string_view name) {
  if (Mobile) return touch_ && touch_->GetButtonUp(name);
  return engine::Input::GetButtonUp(name);
}

float InputWrapper::GetZoom(std::string_view name) {
  return Mobile && touch_ ? touch_->GetZoom(name) : 0.0f;
}

float InputWrapper::GetRotation(std::string_view name) {
  return Mobile && touch_ ? touch_->GetRotation(name) : 0.0f;
}

engine::Vector2 InputWrapper::GetPan(std::string_view name) {
  return Mobile && touch_ ? touch_->GetPan(name) : engine::Vector2::zero();
}

}  // namespace Game::Character::Input
