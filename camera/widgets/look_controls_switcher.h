#pragma once
// The area that turns looking into aiming and firing: while a finger rests on it the look pad is
// off, the aim pad under the finger steers the view and the buttons of InputButtons are held.
#include <string>
#include <vector>

#include "camera/widgets/button_handler.h"
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/touch_pad.h"

class LookControlsSwitcher : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Handle<::TouchPad> TouchPad;
  engine::Handle<::JoyPad> JoyPad;
  engine::Handle<::ButtonHandler> ButtonHandler;
  std::vector<std::string> InputButtons{"Aim", "Fire"};

  // Aim pad off, look pad on, buttons released (a focus change).
  void ResertLookControlsSwitcher();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { ResertLookControlsSwitcher(); }
  void OnApplicationFocus(bool) override { ResertLookControlsSwitcher(); }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData&) override { ResertLookControlsSwitcher(); }
};
