#pragma once
// The equipment holder of a character model: the attachment points of the accessory slots.
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "contracts/skin_slot.h"

class StuffHelper : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::Transform> HatPlaceholder;
  engine::Handle<engine::Transform> GlassPlaceholder;
  engine::Handle<engine::Transform> MaskPlaceholder;
  engine::Handle<engine::Transform> LeftBraceletPlaceholder;
  engine::Handle<engine::Transform> RightBraceletPlaceholder;
  engine::Handle<engine::Transform> LeftHucklePlaceholder;
  engine::Handle<engine::Transform> RightHucklePlaceholder;
  engine::Handle<engine::Transform> LeftPalmPlaceholder;
  engine::Handle<engine::Transform> RightPalmPlaceholder;
  engine::Handle<engine::Transform> LeftToePlaceholder;
  engine::Handle<engine::Transform> RightToePlaceholder;

  // The attachment point of an accessory slot (Hat to RightToe); none for any other slot.
  engine::Transform* GetPlaceholder(SkinSlot slot) const;
};
