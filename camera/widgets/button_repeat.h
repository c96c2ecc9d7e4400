#pragma once
// Auto-repeat of a held UI button: the first repeat m_repeatDelay seconds (real time) after the
// press, each later one the curve's interval (over the active time) after the previous one.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace Game::UI {

class ButtonRepeat : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  float m_repeatDelay = 1;
  engine::Handle<engine::Button> m_button;
  // Retrigger interval in seconds over the active time, as points joined by straight lines.
  std::vector<engine::Vector2> m_RepeatRetriggerIntervalCurve{{0, 0.25f}};

  float lastTrigger() const { return m_lastTrigger; }
  float activeTime() const { return repeatActivetime; }

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData&) override;

 private:
  bool m_pointerData = false;
  float m_lastTrigger = 0;
  float repeatActivetime = 0;
};

}  // namespace Game::UI
