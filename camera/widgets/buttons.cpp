// The look-or-fire switch and the button behaviours.
#include "camera/widgets/button_repeat.h"
#include "camera/widgets/input_button.h"
#include "camera/widgets/look_controls_switcher.h"
#include "camera/widgets/point_curve.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

// Look-or-fire switch

void LookControlsSwitcher::Awake() {
  if (!TouchPad) {
    engine::Transform* parent = transform()->parent();
    // The search starts at the parent, so a pad beside this object is found too. The leading :: is
    // needed because the member TouchPad hides the class of the same name.
    if (::TouchPad* pad = parent ? parent->gameObject()->GetComponentInChildren<::TouchPad>(true) : nullptr) TouchPad = pad;
  }
  if (!TouchPad) {
    engine::Log::Error("Can't find TouchPad");
    set_enabled(false);
    return;
  }
  if (!JoyPad) {
    if (::JoyPad* pad = GetComponent<::JoyPad>()) JoyPad = pad;
  }
  if (!JoyPad) {
    engine::Log::Error("Can't find JoyPad");
    set_enabled(false);
    return;
  }
  if (!ButtonHandler) {
    if (::ButtonHandler* handler = GetComponent<::ButtonHandler>()) ButtonHandler = handler;
  }
  if (!ButtonHandler) {
    engine::Log::Error("Can't find ButtonHandler");
    set_enabled(false);
  }
}

void LookControlsSwitcher::Start() {
  if (JoyPad) JoyPad->Start();
}

void LookControlsSwitcher::OnEnable() {
  if (JoyPad) JoyPad->ResetJoypadPosition();
}

void LookControlsSwitcher::OnPointerDown(engine::PointerEventData& e) {
  if (!TouchPad || !JoyPad || !ButtonHandler) return;
  // The look pad gives the look axes up before the aim pad takes them.
  TouchPad->set_enabled(false);
  JoyPad->set_enabled(true);
  // The press landed on this object, so it is passed on by hand, once the aim pad is enabled.
  JoyPad->OnPointerDown(e);
  for (const std::string& name : InputButtons) ButtonHandler->SetDownState(name);
}

// Undoes OnPointerDown, again switching one pad off before the other goes on, so the two do not
// hold the look axes together. It also runs on disable and focus changes, so it must work without
// a preceding press.
void LookControlsSwitcher::ResertLookControlsSwitcher() {
  if (!TouchPad || !JoyPad || !ButtonHandler) return;
  JoyPad->set_enabled(false);
  TouchPad->set_enabled(true);
  JoyPad->ResetJoyPad();
  for (const std::string& name : InputButtons) ButtonHandler->SetUpState(name);
}

// Buttons

void InputButton::Update() {
  if (!engine::VirtualInput::GetButtonDown(InputButtonName)) return;
  // Looked up at the first press and then kept; while none is found, the next press searches
  // again.
  if (!button) {
    if (engine::Button* b = GetComponent<engine::Button>()) button = b;
  }
  if (button) button->onClick.Invoke();
}

namespace Game::UI {

void ButtonRepeat::Awake() {
  if (!m_button) {
    if (engine::Button* b = GetComponent<engine::Button>()) m_button = b;
  }
}

void ButtonRepeat::OnPointerDown(engine::PointerEventData&) {
  m_pointerData = true;
  m_lastTrigger = engine::Time::realtimeSinceStartup();
  repeatActivetime = 0;
}

void ButtonRepeat::OnPointerUp(engine::PointerEventData&) {
  m_pointerData = false;
  m_lastTrigger = 0;
  repeatActivetime = 0;
}

void ButtonRepeat::Update() {
  if (!m_pointerData) return;
  float now = engine::Time::realtimeSinceStartup();
  if (now - m_lastTrigger < m_repeatDelay) return;
  // An empty curve falls back to m_repeatDelay, so repeats then stay one full delay apart.
  float interval = widgets::EvaluatePoints(m_RepeatRetriggerIntervalCurve, repeatActivetime, m_repeatDelay);
  // Back-dates the trigger so that the same delay test serves the shorter interval. With delay 1,
  // interval 0.25 and now = 10 it stores 9.25, and the test passes again at 10.25.
  m_lastTrigger = now - (m_repeatDelay - interval);
  if (m_button) m_button->Press();
  repeatActivetime += engine::Time::unscaledDeltaTime();
}

}  // namespace Game::UI
