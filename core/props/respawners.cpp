/*
 * Spawns pooled copies of a template and decides when the next may appear. Each enable runs
 * Respawn, which takes a copy if none is out and the wait is over, and hooks BeforeReturn to the
 * copy's way back to the pool. BeforeReturn starts the wait only if the copy was taken or killed.
 * No timer runs here: once the wait ends, a new copy still needs another enable or a SetNewObject
 * call.
 */
#include "core/pool_manager.h"
#include "core/props/controlable_object_respawner.h"
#include "core/props/object_respawner.h"
#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

void ObjectRespawner::OnEnable() {
  // Setup for the first enable only; later enables go straight to Respawn.
  if (!awaked) {
    awaked = true;
    if (!ObjectPrefab) return;
    // An editor placeholder under the point.
    if (transform()->childCount() > 0) engine::Object::Destroy(transform()->GetChild(0)->gameObject());
    if (core::Seam<core::IRespawnedObjects>::Get().IsCollectionItem(ObjectPrefab.get())) {
      ObjectType = RespawnedObjectType::CollectionItem;
      if (DebugVal) engine::Log::Info("isTaken = " + std::string(isTaken ? "True" : "False"));
    }
  }
  Respawn();
}

void ObjectRespawner::Respawn() {
  if (!ObjectPrefab) return;
  auto& objects = core::Seam<core::IRespawnedObjects>::Get();
  const bool collection = ObjectType == RespawnedObjectType::CollectionItem;
  // A copy killed at time 100 with RespawnTime 60 sets lostControllTime to 160, so an enable at
  // 130 spawns nothing and one at 170 does. A collection item marked as taken never spawns again
  // while isTaken holds.
  if (!controlledObject && engine::Time::time() >= lostControllTime && !(collection && isTaken)) {
    engine::GameObject* copy =
        PoolManager::Instance().GetFromPool(ObjectPrefab.get(), transform()->position(), transform()->rotation());
    if (copy) {
      controlledObject = copy;
      if (ObjectType == RespawnedObjectType::Pickup || collection) {
        controlledPart = objects.FindPickup(copy);
      } else if (ObjectType == RespawnedObjectType::Entity) {
        controlledPart = objects.FindEntity(copy);
        objects.SetUpNpc(copy, SpawnGuardNpc, SpawnManiacNpc);
      }
      // The callback may run after this point is destroyed, so it holds a handle and checks it
      // instead of keeping a raw this.
      engine::Handle<ObjectRespawner> self(this);
      PoolManager::Instance().AddBeforeReturnEvent(
          copy, PoolEventProcessor::PoolEvent([self](engine::GameObject* obj) {
            if (ObjectRespawner* r = self.get()) r->BeforeReturn(obj);
          }));
    }
  }
  // Also reached with a copy still out from an earlier enable, which is then switched on again. It
  // becomes a sibling of the point, not its child.
  engine::GameObject* copy = controlledObject.get();
  if (!copy) return;
  copy->transform()->SetParent(transform()->parent(), true);
  copy->SetActive(true);
  if (collection) objects.OnCollectionPickupCreate(this, copy);
  if (DebugVal) {
    engine::Log::Info("controlledObject = " + copy->name());
    engine::Log::Info("respawner = " + gameObject()->name());
  }
}

void ObjectRespawner::BeforeReturn(engine::GameObject* copy) {
  // Only the copy now controlled counts; the return of another object must not clear the handles
  // or start a wait.
  if (copy != controlledObject.get()) return;
  auto& objects = core::Seam<core::IRespawnedObjects>::Get();
  engine::Component* part = controlledPart.get();
  bool gone = false;
  if (ObjectType == RespawnedObjectType::Pickup || ObjectType == RespawnedObjectType::CollectionItem)
    gone = part && objects.PickupWasTaked(part);
  else if (ObjectType == RespawnedObjectType::Entity)
    gone = part && objects.EntityWasKilled(part);
  // On any other return lostControllTime stays as it was, so the next enable may spawn at once.
  if (gone) lostControllTime = engine::Time::time() + RespawnTime;
  controlledObject = nullptr;
  controlledPart = nullptr;
}

void ControlableObjectRespawner::SetNewObject(engine::GameObject* prefab, RespawnedObjectType type,
                                              bool instantReturn) {
  if (!prefab) return;
  // Done before ObjectType changes, so that BeforeReturn can judge the old copy by its own kind.
  // Without instantReturn a live copy stays, and the new template is used only after it has gone
  // back.
  if (controlledObject && instantReturn) PoolManager::Instance().ReturnToPool(controlledObject.get());
  ObjectPrefab = prefab;
  if (type != RespawnedObjectType::None) ObjectType = type;
  // Overrides any wait still running: at time 100 with RespawnTime 60 this gives -20, which is
  // already past.
  lostControllTime = engine::Time::time() - 2 * RespawnTime;
  if (isActiveAndEnabled()) OnEnable();
}

void ObjectRespawner::Bind() {
  engine::RegisterType<ObjectRespawner>("ObjectRespawner")
      .Field("ObjectPrefab", &ObjectRespawner::ObjectPrefab)
      .Field("ObjectType", &ObjectRespawner::ObjectType)
      .Field("RespawnTime", &ObjectRespawner::RespawnTime)
      .Field("SpawnGuardNpc", &ObjectRespawner::SpawnGuardNpc)
      .Field("SpawnManiacNpc", &ObjectRespawner::SpawnManiacNpc)
      .Field("isTaken", &ObjectRespawner::isTaken)
      .Field("DebugVal", &ObjectRespawner::DebugVal);
}

void ControlableObjectRespawner::Bind() {
  engine::RegisterType<ControlableObjectRespawner>("ControlableObjectRespawner").Base<ObjectRespawner>();
}
