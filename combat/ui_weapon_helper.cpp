/*
 * Ties a panel button to a weapon slot by index. The slot is looked up afresh through the current
 * player on each use, so a change of player or slots needs no update here beyond redrawing the
 * image.
 */
#include "combat/ui_weapon_helper.h"

#include "contracts/i_player_interactions_manager.h"
#include "contracts/hit_entity.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace {
// The current player's weapon controller.
WeaponController* PlayerController() {
  HitEntity* p = core::Seam<contracts::IPlayerInteractionsManager>::Get().PlayerEntity();
  return p ? p->GetComponent<WeaponController>() : nullptr;
}
}  // namespace

WeaponSlot* UIWeaponHelper::RelatedSlot() const {
  WeaponController* wc = PlayerController();
  if (!wc || RelatedSlotIndex < 0 || RelatedSlotIndex >= static_cast<int>(wc->WeaponSet.Slots.size())) return nullptr;
  // Points into the controller's own slot list, so use it at once and do not keep it across
  // changes to that list.
  return &wc->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)];
}

bool UIWeaponHelper::SlotIsLocked() const {
  const WeaponSlot* s = RelatedSlot();
  // A slot that does not exist counts as not locked.
  return s && !s->Available();
}

void UIWeaponHelper::OnEnable() {
  if (!Button) Button = GetComponent<engine::Button>();
  UpdateImage();
}

void UIWeaponHelper::OnClick() {
  if (SlotIsLocked()) return;  // buying the slot belongs to the shop's dialog
  if (WeaponController* wc = PlayerController()) wc->ChooseSlot(RelatedSlotIndex);
  if (WeaponManager* wm = WeaponManager::Instance()) wm->CloseWeaponPanel();
}

void UIWeaponHelper::UpdateImage() {
  WeaponSlot* s = RelatedSlot();
  Weapon* tpl = s ? s->WeaponPrefab.get() : nullptr;
  bool locked = SlotIsLocked();
  // A slot with a weapon can be pressed; an empty one only while it is locked.
  if (engine::Button* b = Button.get()) b->set_interactable(tpl ? true : locked);
  if (engine::Image* w = WeaponIcon.get()) w->sprite = tpl ? tpl->image : EmptySlotIcon;
}
