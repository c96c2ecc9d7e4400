// What the core's respawn points learn about the pickups and entities they spawn.
#include "contracts/hit_entity.h"
#include "combat/base_npc.h"
#include "combat/collection_pick_ups_manager.h"
#include "combat/collection_pickup.h"
#include "combat/install.h"
#include "combat/pick_up.h"
#include "combat/entity_manager.h"
#include "combat/pick_up_manager.h"
#include "combat/smart_humanoid_controller.h"
#include "core/seams.h"

namespace combat {
namespace {
// Keeps no data: each call looks up the combat component or manager afresh. A component of the
// wrong type yields false and a missing manager is passed over, so the respawn points need not
// check for either.
class RespawnedObjects final : public core::IRespawnedObjects {
 public:
  engine::Component* FindPickup(engine::GameObject* copy) override { return copy->GetComponent<PickUp>(); }
  bool PickupWasTaked(engine::Component* pickup) override {
    auto* p = dynamic_cast<PickUp*>(pickup);
    PickUpManager* m = PickUpManager::Instance();
    return p && m && m->PickupWasTaked(p);
  }
  engine::Component* FindEntity(engine::GameObject* copy) override {
    return copy->GetComponentInChildren<HitEntity>(true);
  }
  // The Dead flag covers an entity the registry does not report as killed, and the case of no
  // registry.
  bool EntityWasKilled(engine::Component* entity) override {
    auto* e = dynamic_cast<HitEntity*>(entity);
    if (!e) return false;
    EntityManager* registry = EntityManager::Instance();
    return (registry && registry->EntityWasKilled(e)) || e->Dead;
  }
  void SetUpNpc(engine::GameObject* copy, bool guard, bool maniac) override {
    auto* npc = copy->GetComponent<BaseNPC>();
    // A pedestrian keeps walking the sidewalks: the district's respawn points stand in for the
    // traffic's pedestrian spawning.
    if (!npc || (npc->QuietControllerType == BaseNPC::NPCControllerType::Pedestrian && !guard)) return;
    // Guards get Simple as their quiet kind too, though they are put under the Smart controller; a
    // pedestrian posted as a guard therefore stops being one.
    npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
    npc->ChangeController(guard ? BaseNPC::NPCControllerType::Smart : BaseNPC::NPCControllerType::Simple);
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) {
      if (!guard) smart->InitBackToDummyLogic();
      // Guards get the flag whatever maniac says; for others it matters only if the controller in
      // force after the change is a smart one.
      smart->IsFCKingManiac = maniac || guard;
    }
  }
  bool IsCollectionItem(const engine::GameObject* prefab) override {
    return prefab && prefab->GetComponent<CollectionPickup>();
  }
  void OnCollectionPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickup) override {
    if (CollectionPickUpsManager* m = CollectionPickUpsManager::Instance()) m->OnPickupCreate(respawner, pickup);
  }
};
}  // namespace

void InstallRespawnedObjects() {
  // Connect is handed a bare address, so the object is static to outlive this call.
  static RespawnedObjects objects;
  core::Seam<core::IRespawnedObjects>::Connect(&objects);
}
}  // namespace combat
