/*
 * Runs the life cycle of a damageable entity: set up, hit, death and possible revival. OnHit
 * reduces the damage by the defence share, offers it to body armour, then to health, and calls
 * OnDie if health is gone and no health kit saves the entity. Armour and kits apply only to the
 * current player. The Dead flag ties the steps together, as hits and repeated deaths are ignored
 * while it is set.
 */
#include "contracts/hit_entity.h"

#include <algorithm>

#include "contracts/game_item.h"
#include "contracts/i_blood_hit_effect.h"
#include "contracts/i_body_armor_manager.h"
#include "contracts/i_entity_manager.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_pick_up_manager.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "contracts/i_shop_manager.h"
#include "contracts/i_sparks_hit_effect.h"
#include "contracts/player_equipment_item_display.h"
#include "core/seam.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"

// Room for ten entries covers the seven damage types without reallocation.
void HitEntity::Awake() { Defence.Init(10); }

engine::Vector3 HitEntity::NPCShootVectorOffset() const {
  const engine::Transform* t = transform();
  return t->right() * NpcShootVectorOffset.x + t->up() * NpcShootVectorOffset.y +
         t->forward() * NpcShootVectorOffset.z;
}

void HitEntity::Initialization(bool setUpHealth, bool registerIManager) {
  // Removes handlers left from an earlier life, so subscribe to DiedEvent after this call. The
  // other events keep theirs.
  DiedEvent.Clear();
  Dead = false;
  if (setUpHealth) Health.Setup();
  if (registerIManager)
    core::Seam<contracts::IEntityManager>::Get().Register(this);
  LastDamageType = DamageType::Instant;
}

void HitEntity::Resurrect(bool registerInManager) {
  // Works only on a dead entity and, unlike Initialization, keeps the DiedEvent handlers.
  if (!Dead) return;
  Health.Setup();
  Dead = false;
  if (registerInManager)
    core::Seam<contracts::IEntityManager>::Get().Register(this);
  if (!ResurrectedEvent.empty()) ResurrectedEvent.Invoke();
}

// Twice the current health still kills through an Instant defence of 0.5: from 80, 160 is sent and
// 80 is applied.
void HitEntity::Die() { OnHit(DamageType::Instant, nullptr, 2 * Health.Current, {}, {}, 0); }

void HitEntity::Die(HitEntity* lastHitOwner) {
  OnHit(DamageType::Instant, lastHitOwner, 2 * Health.Current, {}, {}, 0);
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
                      engine::Vector3 hitVector, float defenceReduction) {
  if (Dead) return;
  float d = Defence.GetValue(damageType);
  LastHitOwner = owner;
  LastHitVector = hitVector;
  // With damage 50, defence 0.6 and reduction 0.2, the blocked share is 0.4 and 30 is applied. The
  // max stops a reduction larger than the defence from raising the damage.
  float applied = damage - std::max(0.0f, d - defenceReduction) * damage;
  LastDamage = applied;
  LastDamageType = damageType;
  if (!Immortal) {
    // The sign flips because both gauges take a change, not a loss.
    if (!UsedBodyArmor(damageType, -applied)) Health.Change(-applied);
    if (!OnHitEvent.empty()) OnHitEvent.Invoke(owner);
    // The short circuit means a kit is spent only once health has run out. The code below still
    // uses this object after OnDie, so an override must not destroy it at once.
    if (Health.Current <= 0 && !UsedHealthKit(damageType)) OnDie();
    if (!DamageEvent.empty()) DamageEvent.Invoke(applied, owner);
  }
  // Outside the Immortal test, so immortal entities also show the effect.
  SpecifficEffect(hitPos);
}

namespace {
// The current player when it is this entity.
contracts::IPlayer* PlayerIfThis(const HitEntity* self) {
  auto& players = core::Seam<contracts::IPlayerInteractionsManager>::Get();
  HitEntity* player = players.PlayerEntity();
  return player && player == self ? players.CurrentPlayer() : nullptr;
}
}  // namespace

bool HitEntity::UsedBodyArmor(DamageType damageType, float amount) {
  // Water damage passes by the armour and goes to health.
  if (!PlayerIfThis(this) || damageType == DamageType::Water) return false;
  auto& armor = core::Seam<contracts::IBodyArmorManager>::Get();
  if (!armor.HasArmor()) return false;
  armor.Change(amount);
  // True makes OnHit skip the health change, so the armour takes the whole hit.
  return true;
}

bool HitEntity::UsedHealthKit(DamageType damageType) {
  contracts::IPlayer* player = PlayerIfThis(this);
  if (!player) return false;
  // Kits answer only melee and bullet hits; death from other types goes ahead.
  if (damageType != DamageType::MeleeHit && damageType != DamageType::Bullet) return false;
  GameItem* kit = core::Seam<contracts::IPickUpManager>::Get().HealthKitItem();
  auto& shop = core::Seam<contracts::IShopManager>::Get();
  if (!kit || !shop.Available()) return false;
  int stock = shop.GetBIValue(kit->ID, kit->ShopVariables.gemPrice);
  if (stock <= 0) return false;
  // One kit is used up before healing: a stock of 3 is written back as 2, and the display is told
  // 2.
  shop.SetBIValue(kit->ID, stock - 1, kit->ShopVariables.gemPrice);
  PlayerEquipmentItemDisplay::CallEvent(kit, stock - 1);
  player->AddHealth(player->MaxHealth());
  return true;
}

void HitEntity::OnDie() {
  if (Dead) return;
  // Set before anyone is notified, so a handler that causes another hit or calls OnDie again
  // returns at once.
  Dead = true;
  core::Seam<contracts::IEntityManager>::Get().OnDeath(this);
  if (!DiedEvent.empty()) DiedEvent.Invoke();
  // The last hit's owner may be null, as after Die() without an owner.
  if (IEvent* events = core::Seam<contracts::IGameEventManager>::Get().Event())
    events->NpcKilledEvent(transform()->position(), Faction, this, LastHitOwner.get());
}

void HitEntity::OnDieEventCaller() { OnDie(); }

void HitEntity::SpecifficEffect(engine::Vector3 hitPos) {
  if (HitEffect == HitEffectType::Blood) {
    core::Seam<contracts::IBloodHitEffect>::Get().Emit(hitPos);
  } else if (HitEffect == HitEffectType::Sparks) {
    core::Seam<contracts::ISparksHitEffect>::Get().Emit(hitPos);
  }
}

bool HitEntity::OnHealthPickUp(float hp) {
  // Change caps the result: 90 of 100 plus 30 gives 100. The dead are not healed.
  if (!Dead && Health.Current < Health.Max) Health.Change(hp);
  return false;
}

void HitEntity::Bind() {
  engine::RegisterType<HitEntity>("HitEntity")
      .Field("Faction", &HitEntity::Faction)
      .Field("MainCollider", &HitEntity::MainCollider)
      .Field("HitEffect", &HitEntity::HitEffect)
      .Field("Immortal", &HitEntity::Immortal)
      .Field("Health", &HitEntity::Health)
      .Field("Defence", &HitEntity::Defence)
      .Field("ExperienceForAKill", &HitEntity::ExperienceForAKill)
      .Field("NpcShootVectorOffset", &HitEntity::NpcShootVectorOffset)
      .Field("IsDebug", &HitEntity::IsDebug);
}
