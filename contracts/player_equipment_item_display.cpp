/*
 * Keeps the event in a module of the current world and looks it up on each call, so no reference
 * outlives a reset.
 */
#include "contracts/player_equipment_item_display.h"

#include "engine/scene/world.h"

namespace {
class ItemCounts final : public engine::WorldModule {
 public:
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }
  engine::Event<GameItem*, int> changed;
};
}  // namespace

engine::Event<GameItem*, int>& PlayerEquipmentItemDisplay::ItemCountChanged() {
  return engine::World::Current().Module<ItemCounts>().changed;
}
