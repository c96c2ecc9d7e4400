#pragma once
#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"

// One health kit into the stock; the type only picks the template of a drop.
class HealthPickup : public PickUp {
 public:
  static void Bind();
  PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Small;
  void TakePickUp() override;
};
