/*
 * Turns a touch into a reward and keeps track of the pickups lying in the scene. A trigger contact
 * that counts as the player's calls the kind's TakePickUp, which grants its effect and then calls
 * the base, where the manager plays the sound and marks the pickup taken before the object goes
 * back to the pool. On the other side, the Generate methods pick a template, place a pooled copy
 * and register it. Both paths share dropedPickup and takedPickup, and the Generate methods need
 * the tables that SortTemplates fills in Awake.
 */
#include <algorithm>
#include <cstdio>

#include "contracts/i_player_info_manager.h"
#include "contracts/i_player_manager.h"
#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "combat/ammo_manager.h"
#include "combat/body_armor_manager.h"
#include "combat/body_armor_pick_up.h"
#include "combat/bullets_pickup.h"
#include "combat/collection_pick_ups_manager.h"
#include "combat/collection_pickup.h"
#include "combat/energy_pickup.h"
#include "combat/health_pickup.h"
#include "combat/money_pickup.h"
#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"
#include "combat/quest_pick_up.h"
#include "combat/weapon.h"
#include "combat/weapon_pickup.h"
#include "contracts/faction.h"
#include "contracts/i_point_sound_manager.h"
#include "contracts/i_vehicle_status.h"
#include "engine/physics/collider.h"
#include "core/sector_manager.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/scene/transform.h"
#include "engine/serialization/type_registry.h"
#include "contracts/i_event.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/game_item.h"
#include "contracts/game_item_weapon.h"
#include "contracts/i_in_game_log_manager.h"
#include "contracts/i_items_manager.h"
#include "contracts/message_type.h"
#include "contracts/player_equipment_item_display.h"
#include "contracts/i_shop_manager.h"

using engine::Vector3;

namespace {
// The log is optional: without one the message is dropped and the take goes on.
void LogMessage(MessageType type, const std::string& text) {
  if (auto* log = core::Seam<contracts::IInGameLogManager>::Find()) log->RegisterNewMessage(type, text);
}

// Seven significant digits without trailing zeros: 25.0f gives "25" and 12.5f gives "12.5".
std::string AmountText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

contracts::IPlayer* CurrentPlayer() {
  return core::Seam<contracts::IPlayerInteractionsManager>::Get().CurrentPlayer();
}

// A null clip means silence; PickupSound relies on this for the kinds it has no clip for.
void PlayClip(Vector3 at, const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  core::Seam<contracts::IPointSoundManager>::Get().PlayCustomClipAtPoint(at, clip);
}

// Adds one to the stock of a shop item and tells the equipment display.
void AddStock(GameItem* item, int amount) {
  // Reads the stock, adds amount and writes the sum back: a stock of 2 and an amount of 1 store 3
  // and report 3. The same gemPrice value must go to the read and to the write, or the two would
  // not be keyed alike. Without an item or a shop nothing changes.
  contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find();
  if (!item || !shop) return;
  const int stock = shop->GetBIValue(item->ID, item->ShopVariables.gemPrice) + amount;
  shop->SetBIValue(item->ID, stock, item->ShopVariables.gemPrice);
  PlayerEquipmentItemDisplay::CallEvent(item, stock);
}
}  // namespace

// Pickup life.

void PickUp::Awake() {
  // The lambda captures this object, so the callback cannot be shared between pickups. The copy
  // constructor leaves slowUpdateProc out, and a copy has none until its own Awake runs;
  // FixedUpdate checks for that.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 2.0f);
}

void PickUp::Update() {
  if (engine::GameObject* c = RotateCenter.get()) c->transform()->Rotate(Vector3::up(), 1, engine::Space::Self);
}

void PickUp::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// Clears away a pickup outside the active sectors. It goes straight to ReturnPickup, not
// TakePickUp, so the player gets no effect, no sound is played and nothing is marked as taken.
// Without a sector manager the pickup stays.
void PickUp::SlowUpdate() {
  SectorManager* sectors = SectorManager::instance();
  if (sectors && !sectors->IsInActiveSector(transform()->position())) ReturnPickup();
}

// Tries three tests and stops at the first that holds: the collider sits on the player's own
// object, it carries the "Player" tag, or a vehicle above it in the hierarchy belongs to the
// player's faction. The cast gives null both when there is no vehicle and when the vehicle is not
// a HitEntity, and then the touch is ignored.
void PickUp::OnTriggerEnter(engine::Collider& other) {
  bool byPlayer = false;
  if (contracts::IPlayer* player = CurrentPlayer()) byPlayer = other.gameObject() == player->Entity()->gameObject();
  if (!byPlayer) byPlayer = other.CompareTag("Player");
  if (!byPlayer) {
    auto* vehicle = dynamic_cast<HitEntity*>(other.GetComponentInParent<contracts::IVehicleStatus>());
    byPlayer = vehicle && vehicle->Faction == Faction::Player;
  }
  if (byPlayer) TakePickUp();
}

// Kinds call this last, because afterwards the object is back in the pool or destroyed. The
// manager is told first, while the pickup still stands at its place, since the sound is played at
// its position.
void PickUp::TakePickUp() {
  if (PickUpManager* m = PickUpManager::Instance()) m->OnTakedPickup(this);
  ReturnPickup();
}

void PickUp::ReturnPickup() {
  PoolManager* pool = PoolManager::instance();
  if (!pool || !pool->ReturnToPool(gameObject())) engine::Object::Destroy(gameObject());
}

// The kinds.

void MoneyPickup::TakePickUp() {
  // The integer range leaves out its upper end, so the + 1 makes MaxMoney itself possible: with 80
  // and 120 the call is Range(80, 121) and gives 80 to 120.
  const int amount = engine::Random::Range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1);
  LogMessage(MessageType::Money, std::to_string(amount));
  if (contracts::IPlayerInfoManager* info = core::Seam<contracts::IPlayerInfoManager>::Find())
    info->ChangeInfoValue(PlayerInfoType::Money, amount, true);
  PickUp::TakePickUp();
}

void BulletsPickup::TakePickUp() {
  if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(BulletType);
  LogMessage(MessageType::Bullets, std::string(engine::EnumName(BulletType)));
  PickUp::TakePickUp();
}

void EnergyPickup::TakePickUp() {
  LogMessage(MessageType::Enegry, AmountText(enegryCountInPickUp));
  if (contracts::IPlayer* player = CurrentPlayer()) player->Stamina().SetAmount(enegryCountInPickUp);
  PickUp::TakePickUp();
}

void QuestPickUp::TakePickUp() {
  LogMessage(MessageType::QuestItem, std::string(engine::EnumName(type)));
  // Raised before the base take, which gives the object away, so the position is still the
  // pickup's own.
  if (IEvent* events = core::Seam<contracts::IGameEventManager>::Get().Event())
    events->PickedQwestItemEvent(transform()->position(), type, RelatedTask);
  PickUp::TakePickUp();
}

void WeaponPickup::TakePickUp() {
  // The item is looked up at the moment of the take. A wrong ID, or an item that is not a weapon,
  // gives null and ends in the error below; the pickup is used up all the same.
  WeaponItem = dynamic_cast<GameItemWeapon*>(core::Seam<contracts::IItemsManager>::Get().GetItem(GameItemWeaponId));
  contracts::IShopManager* shop = core::Seam<contracts::IShopManager>::Find();
  if (WeaponItem && shop) {
    // A weapon already owned is turned into ammunition of its type; a new one is given. Either way
    // it is equipped afterwards.
    if (shop->BoughtAlredy(WeaponItem)) {
      if (AmmoManager* ammo = AmmoManager::Instance())
        if (WeaponItem->Weapon) ammo->AddAmmo(WeaponItem->Weapon->AmmoType);
    } else {
      shop->Give(WeaponItem, false);
    }
    shop->Equip(WeaponItem, true);
    LogMessage(MessageType::Item, WeaponItem->ShopVariables.Name);
  } else {
    engine::Log::Error("WeaponPickup: no weapon item with ID " + std::to_string(GameItemWeaponId));
  }
  // Played here because PickupSound has no branch for weapons and would stay silent.
  if (PickUpManager* m = PickUpManager::Instance()) PlayClip(transform()->position(), m->WeaponItemPickupSound);
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
    collections->ElementWasTaken(gameObject());
  PickUp::TakePickUp();
}

void CollectionPickup::TakePickUp() {
  // The flag is saved before the money is paid and saved, so a restart never pays twice.
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
    collections->ElementWasTaken(gameObject());
  LogMessage(MessageType::Money, std::to_string(Reward));
  if (contracts::IPlayerInfoManager* info = core::Seam<contracts::IPlayerInfoManager>::Find()) {
    info->ChangeInfoValue(PlayerInfoType::Money, Reward, true);
    info->SaveAllInfoValues();
  }
  // The field only decides whether a sound is played; the sound itself is the GetCollectionItem
  // one. It is placed at the player, or at the pickup when no player entity is found.
  if (collectionPickupSound) {
    contracts::IPlayerManager* players = core::Seam<contracts::IPlayerManager>::Find();
    HitEntity* player = players ? players->CurrentPlayerEntity() : nullptr;
    const Vector3 at = player ? player->transform()->position() : transform()->position();
    core::Seam<contracts::IPointSoundManager>::Get().PlaySoundAtPoint(at, TypeOfSound::GetCollectionItem);
  }
  PickUp::TakePickUp();
}

void HealthPickup::TakePickUp() {
  LogMessage(MessageType::HealthPack, "HealthPack");
  // The pickup does not heal; it adds one health kit to the shop stock, whatever the pack's
  // HealthPackType.
  AddStock(combat::PickUpItem(&PickUpManager::HealthKitGameItem), 1);
  PickUp::TakePickUp();
}

void BodyArmorPickUp::TakePickUp() {
  LogMessage(MessageType::BodyArmor, "BodyArmor");
  AddStock(combat::PickUpItem(&PickUpManager::BodyArmorGameItem), 1);
  if (BodyArmorManager* armor = BodyArmorManager::Instance()) armor->EnableSlider(true);
  PickUp::TakePickUp();
}

// The manager.

void PickUpManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IPickUpManager>::Connect(this);
  SortTemplates();
  contracts::IItemsManager* items = core::Seam<contracts::IItemsManager>::Find();
  // An item that is already set wins over the ID, and an ID of 0 means none was given. If the
  // lookup fails the pointer stays null and AddStock does nothing.
  if (items && !HealthKitGameItem && HealthKitItemId != 0) HealthKitGameItem = items->GetItem(HealthKitItemId);
  if (items && !BodyArmorGameItem && BodyArmorItemId != 0) BodyArmorGameItem = items->GetItem(BodyArmorItemId);
}

void PickUpManager::OnDestroy() {
  core::Seam<contracts::IPickUpManager>::Disconnect(this);
  SceneSingleton::OnDestroy();
}

// Splits Pickups into one table per kind by dynamic type. The tables are cleared first, so running
// it again does not double the entries. Their order follows Pickups, which decides what front()
// and back() return, and the static_casts in the Generate methods are valid only because each
// table holds nothing but its own kind.
void PickUpManager::SortTemplates() {
  for (auto* list : {&moneyPickupPrefabs, &bulletsPickupPrefabs, &healthPackPrefabs, &energyPackPrefabs,
                     &weaponPackPrefabs, &CollectionPackPrefabs, &BodyArmorPackPrefabs})
    list->clear();
  for (const auto& h : Pickups) {
    PickUp* p = h.get();
    if (!p) continue;
    if (dynamic_cast<BulletsPickup*>(p)) {
      bulletsPickupPrefabs.push_back(p);
    } else if (dynamic_cast<HealthPickup*>(p)) {
      healthPackPrefabs.push_back(p);
    } else {
      if (dynamic_cast<MoneyPickup*>(p)) moneyPickupPrefabs.push_back(p);
      if (dynamic_cast<EnergyPickup*>(p)) energyPackPrefabs.push_back(p);
      if (dynamic_cast<WeaponPickup*>(p)) weaponPackPrefabs.push_back(p);
      if (dynamic_cast<CollectionPickup*>(p)) CollectionPackPrefabs.push_back(p);
      if (dynamic_cast<BodyArmorPickUp*>(p)) BodyArmorPackPrefabs.push_back(p);
    }
  }
}

void PickUpManager::GenerateMoneyOnPoint(Vector3 point) {
  drops_.push_back({DropKind::Money, point});
  if (moneyPickupPrefabs.empty()) return engine::Log::Error("Pickup Money not assigned!");
  // The first money template in Pickups is the one used; further ones are ignored.
  PlacePickupPrefab(moneyPickupPrefabs.front()->gameObject(), point);
}

void PickUpManager::GenerateBulletsOnPoint(Vector3 point, AmmoTypes type) {
  drops_.push_back({DropKind::Bullets, point, type});
  // The first template with the wanted ammunition type wins, so a second one of the same type is
  // not reached.
  for (PickUp* p : bulletsPickupPrefabs)
    if (static_cast<BulletsPickup*>(p)->BulletType == type) {
      PlacePickupPrefab(p->gameObject(), point);
      return;
    }
  engine::Log::Error("Pickup bullets for weapon " + std::string(engine::EnumName(type)) + " not assigned!");
}

void PickUpManager::GenerateEnergyOnPoint(Vector3 point) {
  drops_.push_back({DropKind::Energy, point});
  if (energyPackPrefabs.empty()) return engine::Log::Error("Energy prefab not assigned!");
  // Unlike money and body armour, energy takes the last template of its table.
  PlacePickupPrefab(energyPackPrefabs.back()->gameObject(), point);
}

void PickUpManager::GenerateHealthPackOnPoint(Vector3 point, HealthPackType type) {
  drops_.push_back({DropKind::HealthPack, point, AmmoTypes::None, type});
  // Random is resolved to a size here: Range(0, 3) gives 0, 1 or 2, which are Small, Medium and
  // Large, so a roll of 2 looks for a Large template. The drop record above keeps the size as it
  // was asked for.
  HealthPackType wanted = type == HealthPackType::Random ? static_cast<HealthPackType>(engine::Random::Range(0, 3)) : type;
  for (PickUp* p : healthPackPrefabs)
    if (static_cast<HealthPickup*>(p)->HealthPackType == wanted) {
      PlacePickupPrefab(p->gameObject(), point);
      return;
    }
  engine::Log::Error("Pickup for Helathpack type of " + std::string(engine::EnumName(type)) + " not assigned!");
}

void PickUpManager::GenerateBodyArmorOnPoint(Vector3 point) {
  drops_.push_back({DropKind::BodyArmor, point});
  if (BodyArmorPackPrefabs.empty()) return engine::Log::Error("Pickup BodyArmor not assigned!");
  PlacePickupPrefab(BodyArmorPackPrefabs.front()->gameObject(), point);
}

PickUp* PickUpManager::PlacePickupPrefab(const engine::GameObject* prefab, Vector3 point) {
  engine::GameObject* copy = PoolManager::Instance().GetFromPool(prefab);
  // Callers must expect null, either from an empty pool answer here or from a copy without a
  // PickUp component, which RegisterPickup ignores.
  if (!copy) return nullptr;
  copy->transform()->set_position(point);
  copy->transform()->set_eulerAngles(Vector3::zero());
  PickUp* p = copy->GetComponent<PickUp>();
  RegisterPickup(p);
  return p;
}

void PickUpManager::ControllPickupsCount() {
  // Handles of destroyed pickups are swept out first, so they do not count towards the limit and
  // the front handle can be used below without a null check.
  std::erase_if(dropedPickup, [](const auto& h) { return !h; });
  if (static_cast<int>(dropedPickup.size()) < MaxPlacedPickups) return;
  PickUp* oldest = dropedPickup.front().get();
  dropedPickup.erase(dropedPickup.begin());
  // A pickup pushed out by the limit counts as taken, so PickupWasTaked answers true for it just
  // as for one the player touched.
  takedPickup.insert(oldest);
  if (PoolManager* pool = PoolManager::instance()) pool->ReturnToPool(oldest->gameObject());
}

// Makes room before adding: with 20 pickups placed, the oldest goes, 19 remain and the new one
// brings the list back to 20. Appending at the end keeps the list in order of age, which
// ControllPickupsCount relies on. The taken mark is erased because a pooled object comes back
// under the same pointer and would otherwise still count as taken from its last use.
void PickUpManager::RegisterPickup(PickUp* pickup) {
  if (!pickup) return;
  ControllPickupsCount();
  dropedPickup.emplace_back(pickup);
  takedPickup.erase(pickup);
}

void PickUpManager::OnTakedPickup(PickUp* pickup) {
  PickupSound(pickup);
  takedPickup.insert(pickup);
  // Taken pickups leave the list, so they no longer use up a place under the limit.
  std::erase_if(dropedPickup, [pickup](const auto& h) { return h.get() == pickup; });
}

// Chooses the clip by dynamic type. Kinds without a branch, such as energy, weapons and body
// armour, leave the clip null and stay silent here.
void PickUpManager::PickupSound(PickUp* pickup) {
  std::shared_ptr<engine::AudioClip> clip;
  if (dynamic_cast<MoneyPickup*>(pickup))
    clip = MoneyPickupSound;
  else if (dynamic_cast<BulletsPickup*>(pickup))
    clip = BulletsPickupSound;
  else if (dynamic_cast<HealthPickup*>(pickup))
    clip = HealthPackPickupSound;
  else if (dynamic_cast<QuestPickUp*>(pickup))
    clip = QuestItemPickupSound;
  else if (dynamic_cast<CollectionPickup*>(pickup))
    clip = CollectionItemPickupSound;
  PlayClip(pickup->transform()->position(), clip);
}

// The kinds name PickUp as their base and register only the fields they add, so RotateCenter is
// listed once.
void PickUp::Bind() { engine::RegisterType<PickUp>("PickUp").Field("RotateCenter", &PickUp::RotateCenter); }
void MoneyPickup::Bind() { engine::RegisterType<MoneyPickup>("MoneyPickup").Base<PickUp>(); }
void BulletsPickup::Bind() {
  engine::RegisterType<BulletsPickup>("BulletsPickup").Base<PickUp>().Field("BulletType", &BulletsPickup::BulletType);
}
void EnergyPickup::Bind() {
  engine::RegisterType<EnergyPickup>("EnergyPickup")
      .Base<PickUp>()
      .Field("enegryCountInPickUp", &EnergyPickup::enegryCountInPickUp);
}
void QuestPickUp::Bind() {
  engine::RegisterType<QuestPickUp>("QuestPickUp").Base<PickUp>().Field("type", &QuestPickUp::type);
}
void WeaponPickup::Bind() {
  engine::RegisterType<WeaponPickup>("WeaponPickup")
      .Base<PickUp>()
      .Field("GameItemWeaponId", &WeaponPickup::GameItemWeaponId);
}
void CollectionPickup::Bind() {
  engine::RegisterType<CollectionPickup>("CollectionPickup")
      .Base<PickUp>()
      .Field("CollectionType", &CollectionPickup::CollectionType)
      .Field("collectionPickupSound", &CollectionPickup::collectionPickupSound)
      .Field("m_ShowedName", &CollectionPickup::m_ShowedName);
}
void HealthPickup::Bind() {
  engine::RegisterType<HealthPickup>("HealthPickup")
      .Base<PickUp>()
      .Field("HealthPackType", &HealthPickup::HealthPackType);
}
void BodyArmorPickUp::Bind() { engine::RegisterType<BodyArmorPickUp>("BodyArmorPickUp").Base<PickUp>(); }

// Only content data is registered. The template tables and the two GameItem pointers are missing
// on purpose of their origin: Awake derives them from Pickups and the two item IDs.
void PickUpManager::Bind() {
  engine::RegisterType<PickUpManager>("PickUpManager")
      .Field("Pickups", &PickUpManager::Pickups)
      .Field("MoneyPickupSound", &PickUpManager::MoneyPickupSound)
      .Field("BulletsPickupSound", &PickUpManager::BulletsPickupSound)
      .Field("HealthPackPickupSound", &PickUpManager::HealthPackPickupSound)
      .Field("QuestItemPickupSound", &PickUpManager::QuestItemPickupSound)
      .Field("WeaponItemPickupSound", &PickUpManager::WeaponItemPickupSound)
      .Field("CollectionItemPickupSound", &PickUpManager::CollectionItemPickupSound)
      .Field("HealthKitItemId", &PickUpManager::HealthKitItemId)
      .Field("BodyArmorItemId", &PickUpManager::BodyArmorItemId);
}
