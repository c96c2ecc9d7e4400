#pragma once
// A respawn point whose template code can swap (the garage's vehicle).
#include "core/props/object_respawner.h"

class ControlableObjectRespawner : public ObjectRespawner {
 public:
  static void Bind();
  // Nothing for an empty template. With instantReturn a live copy goes back to the pool at once;
  // the next spawn is allowed at once (also right now when the point is active and enabled).
  void SetNewObject(engine::GameObject* prefab, RespawnedObjectType type, bool instantReturn);
  engine::GameObject* GetControlledObject() const { return controlledObject.get(); }
};
