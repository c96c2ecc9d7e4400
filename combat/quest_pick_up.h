#pragma once
#include "combat/pick_up.h"
#include "contracts/qwest_pickup_type.h"

class BaseTask;

// An item a quest task asks for; taking it tells the quest engine.
class QuestPickUp : public PickUp {
 public:
  static void Bind();
  static constexpr float QuestItemSpawnY = 1.0f;
  QwestPickupType type = QwestPickupType::Phone;
  BaseTask* RelatedTask = nullptr;
  void TakePickUp() override;
  void DeInit() override { RelatedTask = nullptr; }
};
