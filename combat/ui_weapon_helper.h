#pragma once
// One button of the weapon-choice panel: shows its slot's weapon and chooses it when pressed.
#include "engine/scene/component.h"

class WeaponSlot;
namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

class UIWeaponHelper : public engine::Behaviour {
 public:
  int RelatedSlotIndex = 0;
  engine::Handle<engine::Button> Button;
  engine::Handle<engine::Image> ButtonIcon;
  engine::Handle<engine::Image> WeaponIcon;
  engine::Handle<engine::Sprite> EmptySlotIcon;

  // The slot of the current player's weapon controller; none without one.
  WeaponSlot* RelatedSlot() const;
  // The slot has an unlock item that is not bought.
  bool SlotIsLocked() const;
  void OnEnable() override;
  // An unlocked slot is chosen and the panel closed; a locked one stays as it is until bought.
  void OnClick();
  void UpdateImage();
};
