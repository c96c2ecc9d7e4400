#pragma once
// The equipment buttons (health kit, body armour) and their counts.
#include <functional>

#include "engine/base/event.h"

class GameItem;

class PlayerEquipmentItemDisplay {
 public:
  // Listeners hear every count change of an item.
  static engine::Event<GameItem*, int>& ItemCountChanged() {
    static engine::Event<GameItem*, int> e;
    return e;
  }
  static void CallEvent(GameItem* item, int count) { ItemCountChanged().Invoke(item, count); }
};
