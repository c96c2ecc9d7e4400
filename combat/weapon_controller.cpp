/*
 * Manages a character's weapons in two modes: slots whose weapons are copied from templates, and a
 * plain list stepped through by index. Both modes share CurrentWeapon, and a switch runs
 * DeInitWeapon on the old weapon, stores the new handle, then runs InitWeapon. An attack is first
 * recorded by one of the Attack overloads and carried out later by InvokedAttack. The weapon
 * reports back through the events hooked up in InitWeapon, which become damage, sound, muzzle
 * flash and ammunition text. Initialization has to run first, because it fills the slots and finds
 * the player and the owner.
 */
#include "combat/weapon_controller.h"

#include "engine/serialization/type_registry.h"

#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "combat/melee_weapon.h"
#include "combat/player_stats.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_manager.h"
#include "core/pool_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "contracts/game_item_weapon.h"
#include "contracts/player_store_profile.h"
#include "contracts/i_shop_manager.h"

bool WeaponSlot::Available() const {
  if (!BuyToUnlock) return true;
  // Without a shop manager the purchase can't be confirmed, so a slot with an unlock item counts
  // as unavailable.
  contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find();
  return shop && shop->BoughtAlredy(BuyToUnlock);
}

Weapon* WeaponSet::WeaponInSlot(int i) const {
  // The index is checked while still signed; a negative one cast to size_t would become huge. An
  // index out of range gives the same null as an empty slot.
  if (i < 0 || i >= static_cast<int>(Slots.size())) return nullptr;
  return Slots[static_cast<size_t>(i)].WeaponPrefab.get();
}

int WeaponSet::FirstSlotOfType(WeaponSlotTypes type) const {
  for (size_t i = 0; i < Slots.size(); ++i)
    if (Slots[i].WeaponSlotType == type) return static_cast<int>(i);
  return -1;
}

WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
  int i = FirstSlotOfType(type);
  return i < 0 ? nullptr : &Slots[static_cast<size_t>(i)];
}

// Matches the exact type and ignores the unlock state, unlike GetEmptySlotOfTypeInt.
WeaponSlot* WeaponSet::GetEmptySlotOfType(WeaponSlotTypes type) {
  for (WeaponSlot& s : Slots)
    if (s.WeaponSlotType == type && !s.WeaponPrefab) return &s;
  return nullptr;
}

int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes type) const {
  for (size_t i = 0; i < Slots.size(); ++i) {
    const WeaponSlot& s = Slots[i];
    // Universal slots compete on equal terms with slots of the asked type, so the lowest index
    // wins. With an empty Universal slot at 2 and an empty Main slot at 3, both available, a
    // request for Main returns 2.
    if ((s.WeaponSlotType == type || s.WeaponSlotType == WeaponSlotTypes::Universal) && s.Available() &&
        !s.WeaponPrefab)
      return static_cast<int>(i);
  }
  return -1;
}

void WeaponController::Initialization() {
  // The player is looked up before any weapon is activated, because UpdateAmmoText, reached
  // through ActivateFists and InitWeapon, writes nothing without it.
  player = GetComponent<contracts::IPlayer>();
  // Slots authored with a template get their copy now; later changes go through EquipWeapon.
  for (size_t i = 0; i < WeaponSet.Slots.size(); ++i)
    if (WeaponSet.Slots[i].WeaponPrefab && !WeaponSet.Slots[i].WeaponInstance)
      UpdateWeaponSlotPlaceholder(static_cast<int>(i));
  // Has to follow the slot loop: the fists are taken from WeaponInstance, which the loop has just
  // filled.
  ActivateFists();
  Owner = GetComponent<HitEntity>();
  if (!Owner) engine::Log::Error("Can't find owner!");
  if (player && !AmmoText) engine::Log::Error("AmmoText is not set");
  attackTargetParameters.AttackMethod = AttackMethod::None;
}

// ---- requests ----

void WeaponController::Attack() {
  // Only records the request; the blow or shot happens in InvokedAttack. With no current weapon
  // the earlier request is left as it was.
  if (CurrentWeapon) attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* entity) {
  if (!CurrentWeapon) return;
  attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
  attackTargetParameters.Victim = entity;
}

void WeaponController::Attack(engine::Vector3 direction) {
  if (!CurrentWeapon) return;
  attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
  attackTargetParameters.Direction = direction;
}

// Performs the last recorded request with the current weapon. The request is not cleared
// afterwards, so a second call repeats the same kind of attack with the stored victim or
// direction. A call before the first request finds AttackMethod::None and logs the error.
void WeaponController::InvokedAttack() {
  Weapon* w = CurrentWeapon.get();
  if (!w) return;
  switch (attackTargetParameters.AttackMethod) {
    case AttackMethod::Attack: w->Attack(Owner.get()); break;
    case AttackMethod::AttackByDirection: w->Attack(Owner.get(), attackTargetParameters.Direction); break;
    case AttackMethod::AttackEntity: w->Attack(Owner.get(), attackTargetParameters.Victim.get()); break;
    default: engine::Log::Error("Unsupported attack method!");
  }
}

void WeaponController::MeleeWeaponAttack(int attackState) {
  if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon.get())) melee->MeleeAttack(attackState);
}

// ---- current weapon ----

void WeaponController::InitWeapon() {
  Weapon* w = CurrentWeapon.get();
  if (!w) return;
  if (WeaponImage) WeaponImage->sprite = w->image;
  w->gameObject()->SetActive(true);
  w->Init();
  // Clearing before adding leaves exactly one handler per event. InitWeapon can run again on the
  // same weapon, and a second handler would apply each hit twice.
  w->PerformAttackEvent.Clear();
  w->PerformAttackEvent.Add(this, &WeaponController::PerformAttackEvent);
  w->InflictDamageEvent.Clear();
  w->InflictDamageEvent.Add(this, &WeaponController::InflictDamageEvent);
  auto* ranged = dynamic_cast<RangedWeapon*>(w);
  // The counter is shown for ranged weapons with no energy cost. Melee weapons and energy users
  // take the other branch, which hides a counter left by the previous weapon.
  if (ranged && ranged->EnergyCost == 0) {
    ranged->AmmoChangedEvent.Clear();
    ranged->AmmoChangedEvent.Add(this, &WeaponController::AmmoChanged);
    ranged->RechargeStartedEvent.Clear();
    ranged->RechargeStartedEvent.Add(this, &WeaponController::RechargeStarted);
    if (AmmoText) AmmoText->gameObject()->SetActive(true);
    UpdateAmmoText(ranged);
  } else if (AmmoText) {
    AmmoText->gameObject()->SetActive(false);
  }
}

// Takes the weapon as an argument and leaves CurrentWeapon alone, so callers run it while the old
// handle is still stored and replace the handle afterwards.
void WeaponController::DeInitWeapon(Weapon* w) {
  if (!w) return;
  w->PerformAttackEvent.Clear();
  w->InflictDamageEvent.Clear();
  w->DeInit();
  if (AmmoText) AmmoText->gameObject()->SetActive(false);
  // The holder's own object stays: weapons placed on the body itself are only switched.
  if (w->gameObject() != gameObject()) w->gameObject()->SetActive(false);
}

void WeaponController::HideWeapon() {
  if (Weapon* w = CurrentWeapon.get(); w && w->gameObject() != gameObject()) w->gameObject()->SetActive(false);
}

void WeaponController::ShowWeapon() {
  if (Weapon* w = CurrentWeapon.get()) w->gameObject()->SetActive(true);
}

// Compares against the live slot copies and the list entries. A slot's template is a different
// object from its copy and does not match through the slots.
bool WeaponController::CheckIsThisWeaponControllerWeapon(const Weapon* w) const {
  if (!w) return false;
  for (const WeaponSlot& s : WeaponSet.Slots)
    if (s.WeaponInstance.get() == w) return true;
  for (const auto& h : Weapons)
    if (h.get() == w) return true;
  return false;
}

void WeaponController::CheckReloadOnWakeUp() {
  auto* ranged = dynamic_cast<RangedWeapon*>(CurrentWeapon.get());
  // An empty cartridge goes straight to RechargeFinish, without waiting for a reload to run its
  // course.
  if (ranged && ranged->IsCartridgeEmpty()) ranged->RechargeFinish();
}

void WeaponController::UpdatePlayerStats() {
  contracts::IPlayer* p = player.get();
  // In robot form nothing is refreshed, and the multiplier keeps the value from the last
  // successful call.
  if (!p || p->InRobotForm()) return;
  meleeWeaponDamageMultipler = combat::GetPlayerStat(StatsList::MeleeWeaponDamage);
  // Slot 1 is the melee slot by convention; the size check covers sets that have only the fists.
  if (WeaponSet.Slots.size() > 1)
    if (auto* melee = dynamic_cast<MeleeWeapon*>(WeaponSet.Slots[1].WeaponInstance.get())) melee->UpdateStats(p);
}

void WeaponController::UpdateAmmoText(RangedWeapon* ranged) {
  if (ranged && player && AmmoText) AmmoText->set_text(ranged->AmmoCountText());
}

void WeaponController::UpdateAmmoText() { UpdateAmmoText(dynamic_cast<RangedWeapon*>(CurrentWeapon.get())); }

// ---- slots ----

void WeaponController::ChooseSlot(int i) {
  if (WeaponSet.Locked || i < 0 || i >= static_cast<int>(WeaponSet.Slots.size())) return;
  DeInitWeapon(CurrentWeapon.get());
  // An empty slot is a valid choice: CurrentWeapon becomes null, InitWeapon returns at once and
  // the character holds nothing.
  CurrentWeapon = WeaponSet.Slots[static_cast<size_t>(i)].WeaponInstance;
  InitWeapon();
  currentSlotIndex = i;
}

void WeaponController::ActivateFists() {
  // A locked set keeps its current weapon. InitWeapon is run again only when the displayed picture
  // belongs to another weapon, which restores the picture, the event handlers and the ammunition
  // text.
  if (WeaponSet.Locked) {
    Weapon* w = CurrentWeapon.get();
    if (w && WeaponImage && WeaponImage->sprite.get() != w->image.get()) InitWeapon();
    return;
  }
  Weapon* fists = nullptr;
  if (WeaponSlot* s = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None)) fists = s->WeaponInstance.get();
  // List mode has no slot of type None, so the fists are found by name. The loop doesn't stop at a
  // match, so the last entry called "Fists" is taken.
  if (!fists && WeaponSet.Slots.empty())
    for (const auto& w : Weapons)
      if (w && w->Name == "Fists") fists = w.get();
  if (!fists) return;
  // Fists already in hand are left alone, which avoids a needless DeInit and Init.
  if (fists == CurrentWeapon.get()) return;
  DeInitWeapon(CurrentWeapon.get());
  CurrentWeapon = fists;
  InitWeapon();
}

// Puts an item's weapon into a slot and returns the item ID the loadout held there before, 0 if it
// had none, or -1 if the set is locked, the index is out of range or the item is null. The new
// weapon is not drawn; ChooseSlot does that.
int WeaponController::EquipWeapon(GameItemWeapon* item, int i, bool temporary) {
  if (WeaponSet.Locked || i < 0 || i >= static_cast<int>(WeaponSet.Slots.size()) || !item) return -1;
  std::string key = Loadout::KeyFromWeaponSlot(i);
  // Switching to the fists comes before the slot is rebuilt, so the weapon in use is shut down by
  // DeInitWeapon while its object still belongs to this slot.
  if (i == currentSlotIndex) ActivateFists();
  auto& loadout = PlayerStoreProfile::CurrentLoadout().Weapons;
  auto it = loadout.find(key);
  int previous = it == loadout.end() ? 0 : it->second;
  // The loadout in memory changes for temporary items too; only the save further down is skipped
  // for them.
  loadout[key] = item->ID;
  WeaponSet.Slots[static_cast<size_t>(i)].WeaponPrefab = item->Weapon;
  UpdateWeaponSlotPlaceholder(i);
  Weapon* inst = WeaponSet.Slots[static_cast<size_t>(i)].WeaponInstance.get();
  // A temporary ranged weapon gets unlimited ammunition, a permanent one uses up its supply.
  if (auto* ranged = dynamic_cast<RangedWeapon*>(inst)) ranged->IsFiniteAmmo = !temporary;
  // The copy has just been created or taken from the pool, so the player's melee stats have to be
  // applied to it again.
  if (dynamic_cast<MeleeWeapon*>(inst)) UpdatePlayerStats();
  if (!temporary) PlayerStoreProfile::SaveLoadout();
  return previous;
}

// Rebuilds a slot's live copy from its template: the old copy is released first, then a new one is
// attached and left inactive until InitWeapon switches it on. The index is not checked here, so
// callers must pass a valid one. With no template the slot simply ends up empty.
void WeaponController::UpdateWeaponSlotPlaceholder(int i) {
  WeaponSlot& s = WeaponSet.Slots[static_cast<size_t>(i)];
  PoolManager* pool = PoolManager::instance();
  if (Weapon* old = s.WeaponInstance.get()) {
    // The current handle is dropped before the object is released, so that it can't go on pointing
    // at a weapon that is back in the pool.
    if (old == CurrentWeapon.get()) CurrentWeapon = nullptr;
    if (pool)
      pool->ReturnToPool(old->gameObject());
    else
      engine::Object::Destroy(old->gameObject());
  }
  s.WeaponInstance = nullptr;
  Weapon* prefab = s.WeaponPrefab.get();
  if (!prefab) return;
  engine::GameObject* copy = pool ? pool->GetFromPool(prefab->gameObject())
                                  : engine::Instantiate(prefab->gameObject());
  if (!copy) return;
  engine::Transform* parent = s.Placeholder ? s.Placeholder->transform() : transform();
  copy->transform()->SetParent(parent, false);
  // The local pose is reset so that the weapon sits exactly on its placeholder, whatever pose the
  // template or a reused copy carried.
  copy->transform()->set_localRotation(engine::Quaternion::identity());
  copy->transform()->set_localPosition(engine::Vector3::zero());
  copy->transform()->set_localScale(engine::Vector3::one());
  s.WeaponInstance = copy->GetComponent<Weapon>();
  copy->SetActive(false);
}

void WeaponController::UnEquipWeapon(int i) {
  if (WeaponSet.Locked || i < 0 || i >= static_cast<int>(WeaponSet.Slots.size())) return;
  // As in EquipWeapon, the switch to the fists has to happen before the instance is released.
  if (i == currentSlotIndex) ActivateFists();
  // Zero marks the slot as empty in the loadout, matching the value EquipWeapon returns for a slot
  // without an entry.
  PlayerStoreProfile::CurrentLoadout().Weapons[Loadout::KeyFromWeaponSlot(i)] = 0;
  WeaponSlot& s = WeaponSet.Slots[static_cast<size_t>(i)];
  s.WeaponPrefab = nullptr;
  if (Weapon* inst = s.WeaponInstance.get()) {
    if (PoolManager* pool = PoolManager::instance())
      pool->ReturnToPool(inst->gameObject());
    else
      engine::Object::Destroy(inst->gameObject());
  }
  s.WeaponInstance = nullptr;
  PlayerStoreProfile::SaveLoadout();
}

// Several weapon types share a slot type: rifles and shotguns go to Main, pistols and SMGs to
// Additional. A null weapon gives None, and a type outside the listed cases gives Universal.
WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon* weapon) {
  if (!weapon) return WeaponSlotTypes::None;
  switch (weapon->Type) {
    case WeaponTypes::None: return WeaponSlotTypes::None;
    case WeaponTypes::Melee: return WeaponSlotTypes::Melee;
    case WeaponTypes::Pistol: return WeaponSlotTypes::Additional;
    case WeaponTypes::Rifle: return WeaponSlotTypes::Main;
    case WeaponTypes::Heavy: return WeaponSlotTypes::Heavy;
    case WeaponTypes::Shotgun: return WeaponSlotTypes::Main;
    case WeaponTypes::SMG: return WeaponSlotTypes::Additional;
  }
  return WeaponSlotTypes::Universal;
}

// ---- list mode ----

Weapon* WeaponController::GetWeapon(int index) {
  if (Weapons.empty()) return nullptr;
  int n = static_cast<int>(Weapons.size());
  // Wraps any index into the list, including negative ones, for which the C++ remainder is
  // negative. With n = 3, index -1 gives -1, then 2, then 2; index 3 gives 0.
  currentWeaponIndex = ((index % n) + n) % n;
  CurrentWeapon = Weapons[static_cast<size_t>(currentWeaponIndex)];
  return CurrentWeapon.get();
}

Weapon* WeaponController::GetWeapon(const std::string& name) {
  for (size_t i = 0; i < Weapons.size(); ++i)
    if (Weapons[i] && Weapons[i]->gameObject()->name() == name) return GetWeapon(static_cast<int>(i));
  // An unknown name falls back to the first weapon, so null comes back only for an empty list or
  // an empty first entry.
  return GetWeapon(0);
}

void WeaponController::InitWeapon(int index) {
  // The old weapon must be shut down first, because GetWeapon overwrites CurrentWeapon.
  DeInitWeapon(CurrentWeapon.get());
  GetWeapon(index);
  InitWeapon();
}

void WeaponController::SwitchWeapon(bool right) {
  int n = static_cast<int>(Weapons.size());
  if (n < 2) return;
  int i = right ? currentWeaponIndex + 1 : currentWeaponIndex - 1;
  // Only the lower end is wrapped here; GetWeapon wraps the upper one. With three weapons, going
  // right from index 2 asks for 3 and lands on 0.
  if (i < 0) i = n - 1;
  InitWeapon(i);
}

bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
  if (Weapons.size() < 2) return false;
  for (size_t i = 0; i < Weapons.size(); ++i) {
    Weapon* w = Weapons[i].get();
    if (!w || w->Archetype != archetype) continue;
    if (archetype == WeaponArchetype::Ranged) {
      auto* r = dynamic_cast<RangedWeapon*>(w);
      // A ranged weapon without ammunition is passed over, so the search can still settle on a
      // later one that can fire.
      if (!r || r->AmmoCount() <= 0) continue;
    }
    InitWeapon(static_cast<int>(i));
    return true;
  }
  return false;
}

// Adding a weapon that is already listed changes nothing. The current weapon stays as it is.
void WeaponController::AddWeaponInList(Weapon* w) {
  for (const auto& h : Weapons)
    if (h.get() == w) return;
  Weapons.push_back(w);
}

void WeaponController::RemoveWeaponFromList(Weapon* w) {
  for (size_t i = 0; i < Weapons.size(); ++i) {
    if (Weapons[i].get() != w) continue;
    ActivateWeaponByType(WeaponArchetype::Melee);
    Weapons.erase(Weapons.begin() + static_cast<long>(i));
    return;
  }
}

// ---- weapon events ----

void WeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, engine::Vector3 hitPos,
                                          engine::Vector3 hitVector, float defenceReduction) {
  if (!weapon || !victim) return;
  // The multiplier applies to a player's melee weapons; other hits use 1. With Damage 20 and a
  // multiplier of 1.5 the victim receives 30.
  float mult = player && weapon->Archetype == WeaponArchetype::Melee ? meleeWeaponDamageMultipler : 1.0f;
  victim->OnHit(weapon->WeaponDamageType, owner, mult * weapon->Damage, hitPos, hitVector, defenceReduction);
}

void WeaponController::PerformAttackEvent(Weapon* weapon) {
  if (!weapon) return;
  weapon->PlayAttackSound(AudioSource.get());
  if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) {
    MakeShotFlash(ranged->Muzzle.get(), ranged->ShotSfx);
    MakeShotFireKick(ranged->FireKickPower);
  }
}

void WeaponController::RechargeStarted(Weapon* weapon) {
  if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->PlayRechargeSound(AudioSource.get());
}

void WeaponController::AmmoChanged(Weapon* weapon) { UpdateAmmoText(dynamic_cast<RangedWeapon*>(weapon)); }

void WeaponController::MakeShotFlash(engine::Transform* muzzle, ShotSFXType type) {
  WeaponManager* wm = WeaponManager::Instance();
  // The manager belongs to the scene and may be absent, in which case the shot goes on without a
  // flash.
  if (wm && muzzle) wm->StartShootSFX(muzzle, type);
}

void WeaponController::MakeShotFireKick(float) {
  // The camera's fire-kick effect is played by the camera effects once they exist.
}

// The registered names cover the authored settings. Running state such as CurrentWeapon, the
// indices and the recorded attack is left out and is set up in play.
void WeaponController::Bind() {
  engine::RegisterType<WeaponController>("WeaponController")
      .Field("DebugLog", &WeaponController::DebugLog)
      .Field("AudioSource", &WeaponController::AudioSource)
      .Field("AmmoText", &WeaponController::AmmoText)
      .Field("WeaponImage", &WeaponController::WeaponImage)
      .Field("Weapons", &WeaponController::Weapons)
      .Field("StartWeapon", &WeaponController::StartWeapon)
      .Field("WeaponSet", &WeaponController::WeaponSet);
}
