#pragma once
// The scene's pickup service (PickUpManager): the shared items and drops at a point. Connected
// while a manager is in the scene.
#include "contracts/ammo_types.h"
#include "core/seam.h"
#include "engine/math/vector3.h"

class GameItem;

namespace contracts {

class IPickUpManager {
 public:
  class Unconnected;
  virtual ~IPickUpManager() = default;
  // The shop item of the health kit, or null.
  virtual GameItem* HealthKitItem() = 0;
  virtual void GenerateMoneyOnPoint(engine::Vector3 point) = 0;
  virtual void GenerateBulletsOnPoint(engine::Vector3 point, AmmoTypes type) = 0;
  // A health pack of a random size.
  virtual void GenerateHealthPackOnPoint(engine::Vector3 point) = 0;
};

class IPickUpManager::Unconnected final : public IPickUpManager {
 public:
  GameItem* HealthKitItem() override { return nullptr; }
  void GenerateMoneyOnPoint(engine::Vector3) override {}
  void GenerateBulletsOnPoint(engine::Vector3, AmmoTypes) override {}
  void GenerateHealthPackOnPoint(engine::Vector3) override {}
};

}  // namespace contracts
