#pragma once
// The scene's pickup service: the templates by kind, pickups dropped at the spot of a death (at
// most MaxPlacedPickups at a time), which pickups were taken, and the take sounds.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/ammo_types.h"
#include "contracts/i_pick_up_manager.h"
#include "core/scene_singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class GameItem;
class PickUp;

namespace pick_up_manager_detail {
enum class HealthPackType { Random = -1, Small = 0, Medium = 1, Large = 2 };
ENUM_NAMES(HealthPackType, "PickUpManager+HealthPackType",
           {HealthPackType::Random, "Random"},
           {HealthPackType::Small, "Small"},
           {HealthPackType::Medium, "Medium"},
           {HealthPackType::Large, "Large"})
}  // namespace pick_up_manager_detail

class PickUpManager : public core::SceneSingleton<PickUpManager>, public contracts::IPickUpManager {
 public:
  static void Bind();
  using HealthPackType = pick_up_manager_detail::HealthPackType;
  static inline int MinMoney = 80;
  static inline int MaxMoney = 120;
  static constexpr int MaxPlacedPickups = 20;

  // Every drop request, in order (what was asked, whether or not a template was found).
  enum class DropKind { Money, Bullets, Energy, HealthPack, BodyArmor };
  struct Drop {
    DropKind kind = DropKind::Money;
    engine::Vector3 position;
    AmmoTypes ammo = AmmoTypes::None;
    HealthPackType healthPack = HealthPackType::Random;
  };

  // The scene's manager, or null.
  static PickUpManager* Instance() { return Find(); }

  std::vector<engine::Handle<PickUp>> Pickups;
  std::shared_ptr<engine::AudioClip> MoneyPickupSound;
  std::shared_ptr<engine::AudioClip> BulletsPickupSound;
  std::shared_ptr<engine::AudioClip> HealthPackPickupSound;
  std::shared_ptr<engine::AudioClip> QuestItemPickupSound;
  std::shared_ptr<engine::AudioClip> WeaponItemPickupSound;
  std::shared_ptr<engine::AudioClip> CollectionItemPickupSound;
  // The shop items whose stock the health-kit and body-armour pickups raise (by ID in content).
  GameItem* HealthKitGameItem = nullptr;
  GameItem* BodyArmorGameItem = nullptr;
  int32_t HealthKitItemId = 0;
  int32_t BodyArmorItemId = 0;

  // The template tables, in the order of Pickups.
  std::vector<PickUp*> moneyPickupPrefabs, bulletsPickupPrefabs, healthPackPrefabs, energyPackPrefabs,
      weaponPackPrefabs, CollectionPackPrefabs, BodyArmorPackPrefabs;
  std::vector<engine::Handle<PickUp>> dropedPickup;
  std::set<const PickUp*> takedPickup;

  // The contract.
  GameItem* HealthKitItem() override { return HealthKitGameItem; }
  void GenerateHealthPackOnPoint(engine::Vector3 point) override { GenerateHealthPackOnPoint(point, HealthPackType::Random); }

  void GenerateMoneyOnPoint(engine::Vector3 point) override;
  void GenerateBulletsOnPoint(engine::Vector3 point, AmmoTypes type) override;
  void GenerateEnergyOnPoint(engine::Vector3 point);
  void GenerateHealthPackOnPoint(engine::Vector3 point, HealthPackType type);
  void GenerateBodyArmorOnPoint(engine::Vector3 point);
  // A pooled copy at the point with zero rotation, registered as dropped.
  PickUp* PlacePickupPrefab(const engine::GameObject* prefab, engine::Vector3 point);
  void RegisterPickup(PickUp* pickup);
  // Sends the oldest dropped pickup back when MaxPlacedPickups are placed.
  void ControllPickupsCount();
  void OnTakedPickup(PickUp* pickup);
  void PickupSound(PickUp* pickup);
  bool PickupWasTaked(const PickUp* pickup) const { return takedPickup.count(pickup) > 0; }

  const std::vector<Drop>& Drops() const { return drops_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SortTemplates();
  std::vector<Drop> drops_;
};

namespace combat {
// The shop item the scene's manager holds for a pickup kind, or null without a manager.
inline GameItem* PickUpItem(GameItem* PickUpManager::*item) {
  PickUpManager* m = PickUpManager::Instance();
  return m ? m->*item : nullptr;
}
}  // namespace combat
