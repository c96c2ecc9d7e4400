/*
 * Stands in for a vehicle's occupant so that hits on the seat reach the right target. Init must
 * run first: it decides whether the occupant is a dummy driver or the player and copies the
 * matching values. Hits on the player are forwarded to the player's own entity, and other hits use
 * the inherited handling. Death informs the occupant's side and then gives the object back to the
 * pool.
 */
#include "contracts/driver_status.h"

#include "contracts/i_factions_manager.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "core/pool_manager.h"
#include "core/seam.h"
#include "engine/serialization/type_registry.h"

void DriverStatus::Bind() {
  engine::RegisterType<DriverStatus>("DriverStatus")
      .Base<HitEntity>()
      .Field("IsPlayer", &DriverStatus::IsPlayer)
      .Field("InArmoredVehicle", &DriverStatus::InArmoredVehicle);
}

void DriverStatus::Init(engine::GameObject* driverObject, bool vulnerable) {
  // Must precede the copying below, because it refills Health and would overwrite the occupant's
  // values.
  Initialization(true, true);
  InArmoredVehicle = !vulnerable;
  Dead = false;
  driver = driverObject;
  // Clears the handles of an earlier occupant, since the object can be reused from the pool.
  dummyDriver = nullptr;
  playerScript = nullptr;
  IsPlayer = false;
  if (!driverObject) return;
  if (auto* seated = driverObject->GetComponent<contracts::IDummyDriver>()) {
    dummyDriver = seated;
    if (HitEntity* npc = seated->DriverNPCStatus()) {
      // Only the two numbers are taken, so this entity keeps its own regeneration and display.
      Health.Current = npc->Health.Current;
      Health.Max = npc->Health.Max;
      Defence = npc->Defence;
      Faction = npc->Faction;
    }
  } else if (auto* found = driverObject->GetComponent<contracts::IPlayer>()) {
    playerScript = found;
    HitEntity* player = found->Entity();
    Health.Current = player->Health.Current;
    Health.Max = player->Health.Max;
    Defence = player->Defence;
    Faction = player->Faction;
    IsPlayer = true;
  }
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
                         engine::Vector3 hitVector, float defenceReduction) {
  contracts::IPlayer* found = IsPlayer ? playerScript.get() : nullptr;
  HitEntity* player = found ? found->Entity() : nullptr;
  // Armour stops everything but Instant, the type Die uses; a player in robot form is not
  // shielded. Blocked hits return before the faction report.
  if (InArmoredVehicle && damageType != DamageType::Instant && !(found && found->InRobotForm())) return;
  if (owner && owner->Faction == Faction::Player)
    if (contracts::IFactionsManager* f = core::Seam<contracts::IFactionsManager>::Find()) f->PlayerAttackHuman(this);
  if (player) {
    player->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // The player's own death in a vehicle is handled by the player.
    Health = player->Health;
    return;
  }
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
  // Guards the steps below too: a second call would otherwise notify the occupant and return the
  // object to the pool again.
  if (Dead) return;
  HitEntity::OnDie();
  if (IsPlayer) {
    core::Seam<contracts::IPlayerInteractionsManager>::Get().DieInCar();
  } else if (contracts::IDummyDriver* seated = dummyDriver.get()) {
    seated->DriverDie();
  }
  PoolManager* pool = PoolManager::instance();
  // Last, because the steps above still use this object.
  if (pool) pool->ReturnToPool(gameObject());
}
