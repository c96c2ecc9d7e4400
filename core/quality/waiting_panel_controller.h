#pragma once
// The short "please wait" panel shown while a graphics preset is applied.
#include <functional>

#include "engine/scene/world.h"

class WaitingPanelController : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> PanelWaiting;
  // Frame number + 10 at the last request.
  int timer = 0;

  // The controller that woke last, else the first one in the scene; null when there is none.
  static WaitingPanelController* Instance();

  // Shows the panel, runs callback 2 s (real time) later and hides the panel 1 s after that. A
  // new request restarts the wait and drops the earlier callback.
  void StartWaiting(std::function<void()> callback);

  void Awake() override;
  void OnDestroy() override;

  static void Bind();

 private:
  engine::Routine Waiting(std::function<void()> callback);
  static inline engine::Handle<WaitingPanelController> instance_;
};
