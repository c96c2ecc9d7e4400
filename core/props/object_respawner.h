#pragma once
// A spawn point for an entity or a pickup: takes a copy of its template from the pool when it is
// enabled (with its sector) and makes a new one a while after the copy was killed or taken. A
// copy returned for any other reason (its sector went to sleep) may come back at the next enable.
#include "core/props/respawned_object_type.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class ObjectRespawner : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::GameObject> ObjectPrefab;
  RespawnedObjectType ObjectType = RespawnedObjectType::None;
  float RespawnTime = 60;
  bool SpawnGuardNpc = false;
  bool SpawnManiacNpc = false;
  bool isTaken = false;
  bool DebugVal = false;
  engine::Handle<engine::GameObject> controlledObject;
  float lostControllTime = 0;
  bool awaked = false;

  void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }
  void SetIsTaken(bool value) { isTaken = value; }
  engine::GameObject* ControlledObject() const { return controlledObject.get(); }

  void OnEnable() override;

 protected:
  // The spawn step run on every enable.
  void Respawn();

 private:
  void BeforeReturn(engine::GameObject* copy);
  // The copy's pickup or entity, asked when it goes back.
  engine::Handle<engine::Component> controlledPart;
};
