#pragma once
// Runs its handlers when a pointer goes down on the object.
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

class ButtonOnDown : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  engine::UIEvent<> OnDownEvents;

  void OnPointerDown(engine::PointerEventData&) override { OnDownEvents.Invoke(); }
};
