#pragma once
// Shows a property view's content or its no-connection panel.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class CheckInternet : public engine::Behaviour {
 public:
  // True when the device reports no network reachability.
  static bool CheckInternetConnection();
  void ConnectInternet();

  engine::Handle<engine::GameObject> Another;
  engine::Handle<engine::GameObject> Propertys;
  engine::Handle<engine::GameObject> InternetConnectionPanel;
};
