/*
 * Keeps reserve ammunition in containers looked up by ammo type and mirrors their counts to the
 * shop's stored item values. The lookup and container-adding calls run Init first; it gathers the
 * containers already placed under the manager and loads their counts, so Awake does not have to
 * fill the list. Each container moves its own count to and from the shop. The ammo text is
 * refreshed only when the player's current weapon is a ranged one that uses the ammunition in
 * question.
 */
#include "combat/ammo_manager.h"

#include "contracts/hit_entity.h"
#include "contracts/i_player_interactions_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "contracts/game_item_ammo.h"
#include "contracts/i_shop_manager.h"

namespace {
// The player's controller, when its current weapon is ranged and of the type.
void RefreshPlayerAmmoText(AmmoTypes type, const JointAmmoContainer* container) {
  HitEntity* p = core::Seam<contracts::IPlayerInteractionsManager>::Get().PlayerEntity();
  WeaponController* wc = p ? p->GetComponent<WeaponController>() : nullptr;
  auto* ranged = wc ? dynamic_cast<RangedWeapon*>(wc->GetCurrentWeapon()) : nullptr;
  if (!ranged) return;
  // A given container is matched by identity; null falls back to comparing ammo types, so AddAmmo
  // can refresh the text even for a type that has no container.
  if (container ? ranged->AmmoContainer.get() == container : ranged->AmmoType == type) wc->UpdateAmmoText(ranged);
}
}  // namespace

void JointAmmoContainer::SaveAmmo() {
  if (!GameItemAmmo) return;
  if (contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find()) shop->SetBIValue(GameItemAmmo->ID, GetAmmoCount(), false);
}

void JointAmmoContainer::UpdateAmmo() {
  if (!GameItemAmmo) return;
  // Without a shop the count stays as it was, but the text is still refreshed.
  if (contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find()) ammoCount = shop->GetBIValue(GameItemAmmo->ID, false);
  RefreshPlayerAmmoText(GameItemAmmo->AmmoType, this);
}

AmmoManager* AmmoManager::Instance() { return Find(); }

void AmmoManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IAmmoManager>::Connect(this);
}

void AmmoManager::OnDestroy() {
  core::Seam<contracts::IAmmoManager>::Disconnect(this);
  SceneSingleton::OnDestroy();
}

void AmmoManager::Init() {
  if (inited) return;
  inited = true;
  for (JointAmmoContainer* c : GetComponentsInChildren<JointAmmoContainer>(true)) {
    bool listed = false;
    // A container already in the list is not added twice, yet its count is still reloaded.
    for (const auto& h : ammoContainers) listed |= h.get() == c;
    if (!listed) ammoContainers.push_back(c);
    c->UpdateAmmo();
  }
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes type) {
  Init();
  for (const auto& h : ammoContainers)
    if (JointAmmoContainer* c = h.get(); c && c->GameItemAmmo && c->GameItemAmmo->AmmoType == type) return c;
  return nullptr;
}

void AmmoManager::AddAmmo(AmmoTypes type) {
  if (type == AmmoTypes::None) return;
  JointAmmoContainer* c = GetContainer(type);
  if (c) {
    // A count of 30 with a stack of 30 becomes 60; a type with no container gains nothing.
    c->SetAmmoCount(c->AmmoCount() + c->GameItemAmmo->ShopVariables.PerStackAmount);
    // Stored at once, so a refresh or a restart keeps what was picked up.
    c->SaveAmmo();
  }
  RefreshPlayerAmmoText(type, nullptr);
}

void AmmoManager::UpdateAmmo(AmmoTypes type) {
  if (JointAmmoContainer* c = GetContainer(type)) c->UpdateAmmo();
}

JointAmmoContainer* AmmoManager::CreateContainer(GameItemAmmo* item) {
  Init();
  if (!item) return nullptr;
  // Keeps one container per type: an existing one is returned with its count untouched, and only a
  // new one starts with a stack.
  if (JointAmmoContainer* existing = GetContainer(item->AmmoType)) return existing;
  auto* go = engine::GameObject::Create(std::string(engine::EnumName(item->AmmoType)));
  go->transform()->SetParent(transform(), false);
  auto* c = go->AddComponent<JointAmmoContainer>();
  c->GameItemAmmo = item;
  c->ammoCount = item->ShopVariables.PerStackAmount;
  ammoContainers.push_back(c);
  return c;
}

void AmmoManager::AddContainer(GameItemAmmo* item) {
  Init();
  if (!item) return;
  for (const auto& h : ammoContainers)
    if (JointAmmoContainer* c = h.get(); c && c->GameItemAmmo && c->GameItemAmmo->ID == item->ID) {
      c->ammoCount += item->ShopVariables.PerStackAmount;
      return;
    }
  CreateContainer(item);
}
