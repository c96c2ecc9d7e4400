#pragma once
// The scene's pickup service: drops at the spot of a death.
#include <vector>

#include "combat/ammo_types.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

class GameItem;

namespace pick_up_manager_detail {
enum class HealthPackType { Random = -1, Small = 0, Medium = 1, Large = 2 };
ENUM_NAMES(HealthPackType, "PickUpManager+HealthPackType",
           {HealthPackType::Random, "Random"},
           {HealthPackType::Small, "Small"},
           {HealthPackType::Medium, "Medium"},
           {HealthPackType::Large, "Large"})
}  // namespace pick_up_manager_detail

class PickUpManager : public engine::Behaviour {
 public:
  static void Bind();
  using HealthPackType = pick_up_manager_detail::HealthPackType;

  enum class DropKind { Money, Bullets, Energy, HealthPack, BodyArmor };
  struct Drop {
    DropKind kind = DropKind::Money;
    engine::Vector3 position;
    AmmoTypes ammo = AmmoTypes::None;
    HealthPackType healthPack = HealthPackType::Random;
  };

  static PickUpManager* Instance() { return instance_.get(); }

  // The shop items whose stock the health-kit and body-armour pickups raise.
  GameItem* HealthKitGameItem = nullptr;
  GameItem* BodyArmorGameItem = nullptr;

  void GenerateMoneyOnPoint(engine::Vector3 point) { drops_.push_back({DropKind::Money, point}); }
  void GenerateBulletsOnPoint(engine::Vector3 point, AmmoTypes type) {
    drops_.push_back({DropKind::Bullets, point, type});
  }
  void GenerateEnergyOnPoint(engine::Vector3 point) { drops_.push_back({DropKind::Energy, point}); }
  void GenerateHealthPackOnPoint(engine::Vector3 point, HealthPackType type) {
    drops_.push_back({DropKind::HealthPack, point, AmmoTypes::None, type});
  }
  void GenerateBodyArmorOnPoint(engine::Vector3 point) { drops_.push_back({DropKind::BodyArmor, point}); }

  // The drops placed so far.
  const std::vector<Drop>& Drops() const { return drops_; }

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  std::vector<Drop> drops_;
  static inline engine::Handle<PickUpManager> instance_;
};
