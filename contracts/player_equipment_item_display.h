#pragma once
// The equipment buttons (health kit, body armour) and their counts.
#include "engine/base/event.h"

class GameItem;

class PlayerEquipmentItemDisplay {
 public:
  // Listeners hear every count change of an item. The event belongs to the current world, so a
  // world reset drops its listeners.
  static engine::Event<GameItem*, int>& ItemCountChanged();
  static void CallEvent(GameItem* item, int count) { ItemCountChanged().Invoke(item, count); }
};
