/*
 * Registers the attachment points of a character model as named fields and picks one by slot. The
 * same eleven accessories appear in the field list, the switch and the SkinSlot range from 100, so
 * a new accessory has to be added in all three.
 */
#include "contracts/stuff_helper.h"

#include "engine/serialization/type_registry.h"

// Each string names a field for the type registry and matches its member's spelling.
void StuffHelper::Bind() {
  engine::RegisterType<StuffHelper>("StuffHelper")
      .Field("HatPlaceholder", &StuffHelper::HatPlaceholder)
      .Field("GlassPlaceholder", &StuffHelper::GlassPlaceholder)
      .Field("MaskPlaceholder", &StuffHelper::MaskPlaceholder)
      .Field("LeftBraceletPlaceholder", &StuffHelper::LeftBraceletPlaceholder)
      .Field("RightBraceletPlaceholder", &StuffHelper::RightBraceletPlaceholder)
      .Field("LeftHucklePlaceholder", &StuffHelper::LeftHucklePlaceholder)
      .Field("RightHucklePlaceholder", &StuffHelper::RightHucklePlaceholder)
      .Field("LeftPalmPlaceholder", &StuffHelper::LeftPalmPlaceholder)
      .Field("RightPalmPlaceholder", &StuffHelper::RightPalmPlaceholder)
      .Field("LeftToePlaceholder", &StuffHelper::LeftToePlaceholder)
      .Field("RightToePlaceholder", &StuffHelper::RightToePlaceholder);
}

// Returns a plain pointer taken from the handle, and the caller does not own the transform.
engine::Transform* StuffHelper::GetPlaceholder(SkinSlot slot) const {
  switch (slot) {
    case SkinSlot::Hat: return HatPlaceholder.get();
    case SkinSlot::Glass: return GlassPlaceholder.get();
    case SkinSlot::Mask: return MaskPlaceholder.get();
    case SkinSlot::LeftBracelet: return LeftBraceletPlaceholder.get();
    case SkinSlot::RightBracelet: return RightBraceletPlaceholder.get();
    case SkinSlot::LeftHuckle: return LeftHucklePlaceholder.get();
    case SkinSlot::RightHuckle: return RightHucklePlaceholder.get();
    case SkinSlot::LeftPalm: return LeftPalmPlaceholder.get();
    case SkinSlot::RightPalm: return RightPalmPlaceholder.get();
    case SkinSlot::LeftToe: return LeftToePlaceholder.get();
    case SkinSlot::RightToe: return RightToePlaceholder.get();
    // Body slots such as Head or ExternalBody end here, so callers passing an arbitrary slot must
    // expect null.
    default: return nullptr;
  }
}
