#pragma once
// Event channels: a shared asset that a raiser raises and listeners placed in scenes hear, without
// either knowing the other.
#include <vector>

#include "engine/content/assets.h"
#include "engine/content/call_list.h"
#include "engine/scene/world.h"

class GameEventListener;

class GameEvent : public engine::DataAsset {
 public:
  static void Bind();
  // Calls the listeners registered at the start, from the last to the first, each at most once;
  // one unregistered before its turn is not called, nor one registered during the raise. An
  // exception ends the raise.
  void Raise();
  // Appends the listener unless it is registered already.
  void RegisterListener(GameEventListener* listener);
  void UnregisterListener(GameEventListener* listener);
  int ListenerCount() const { return static_cast<int>(eventListeners.size()); }

 private:
  std::vector<GameEventListener*> eventListeners;
};

// Hears one channel while enabled and runs its designer-set calls.
class GameEventListener : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<GameEvent> Event;
  engine::CallList Response;

  // Runs the Response calls in order; an exception from a call propagates (and so ends the raise).
  virtual void OnEventRaised();

  void OnEnable() override;
  void OnDisable() override;
};
