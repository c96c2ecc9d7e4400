#pragma once
// Runs its handlers when a pointer goes up on the object.
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

class ButtonOnUp : public engine::Behaviour, public engine::IPointerUpHandler {
 public:
  engine::UIEvent<> OnUpEvents;

  void OnPointerUp(engine::PointerEventData&) override { OnUpEvents.Invoke(); }
};
