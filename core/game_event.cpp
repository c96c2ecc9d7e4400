/*
 * Delivers a raise on a shared asset to its registered listeners, each of which runs its own list
 * of designer-set calls. Listeners join the channel in OnEnable and leave it in OnDisable; the
 * channel holds raw pointers, so a listener must unregister before it is destroyed. A call is
 * resolved at raise time: first the object, then the component type if one is given, then the
 * method by name.
 */
#include "core/game_event.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/serialization/type_registry.h"

void GameEvent::Raise() {
  // The listeners at the start, each called once; one removed before its turn is skipped.
  const std::vector<GameEventListener*> listeners = eventListeners;
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    // Only the address is compared with the live list, so a listener that unregistered and was
    // destroyed during the raise is not dereferenced.
    if (std::find(eventListeners.begin(), eventListeners.end(), *it) == eventListeners.end()) continue;
    (*it)->OnEventRaised();
  }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
  // A second entry would double the listener's calls in a raise and outlast one
  // UnregisterListener, which removes a single entry.
  if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
    eventListeners.push_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
  auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
  if (it != eventListeners.end()) eventListeners.erase(it);
}

void GameEventListener::OnEnable() {
  if (!Event) {
    engine::Log::Error("GameEventListener: the Event to listen to is not set", this);
    return;
  }
  Event->RegisterListener(this);
}

void GameEventListener::OnDisable() {
  if (!Event) {
    engine::Log::Error("GameEventListener: the Event to listen to is not set", this);
    return;
  }
  Event->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() {
  // Like CallList::Invoke, but an exception is left to the raise.
  const auto calls = Response.calls();
  for (const auto& call : calls) {
    engine::GameObject* go = call.target.get();
    if (!go) {
      engine::Log::Error("Call of '" + call.method + "' skipped: its object was destroyed",
                         this);
      // A destroyed target costs only its own call; the later ones still run.
      continue;
    }
    const engine::TypeInfo* type =
        call.component.empty() ? nullptr : engine::TypeRegistry::Find(std::string_view(call.component));
    bool called = false;
    for (const auto& c : go->components()) {
      // With type null no component is filtered out, and the first one that has the method gets
      // the call.
      if (type && !type->FromObject(c.get())) continue;
      // typeid of the dereferenced component gives its dynamic type, so methods are looked up for
      // the actual class, not the base.
      if (const auto* fn = engine::TypeRegistry::FindMethod(typeid(*c), call.method)) {
        (*fn)(*c, {});
        called = true;
        // One component per call: a second one with the same method is left alone.
        break;
      }
    }
    if (!called)
      engine::Log::Error("No method '" + call.method + "' on " + (call.component.empty() ? "a component" : call.component) +
                             " of '" + go->name() + "'",
                         go);
  }
}

void GameEvent::Bind() {
  engine::RegisterType<GameEvent>("GameEvent");
}

void GameEventListener::Bind() {
  engine::RegisterType<GameEventListener>("GameEventListener")
      .Field("Event", &GameEventListener::Event)
      .Field("Response", &GameEventListener::Response);
}
