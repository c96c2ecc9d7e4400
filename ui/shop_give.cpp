/*
 * Raises the stored count of a given item, equips it when it asks for that, and refreshes the
 * views last.
 */
#include "contracts/game_item.h"
#include "ui/shop_manager.h"

void ShopManager::Give(GameItem* item, bool onBuy) {
  (void)onBuy;
  if (!item) return;
  // A nonzero gem price selects the gem table.
  bool inGems = item->ShopVariables.gemPrice;
  int count = GetBIValue(item->ID, inGems);
  if (item->ShopVariables.MaxAmount == 1 && count > 0) return;
  // Owning 2 with a PerStackAmount of 5 stores 7.
  SetBIValue(item->ID, count + item->ShopVariables.PerStackAmount, inGems);
  if (item->ShopVariables.InstantEquip) Equip(item, false);
  if (RefreshViews) RefreshViews();
}

void ShopManager::Equip(GameItem* item, bool equipOnly) {
  if (!item) return;
  if (EquipHook) EquipHook(item, equipOnly);
  if (RefreshViews) RefreshViews();
}
