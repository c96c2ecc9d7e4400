/*
 * Numbers the wearable slots in two ranges and pairs each with its name.
 */
#pragma once
// What a wearable occupies: body slots below 100 (drawn by skinned meshes), accessory slots from
// 100 (with an attachment point on the character).
#include "engine/base/enum_names.h"

// Body slots fill 0 to 11 and accessories 100 to 110, so a comparison with 100 tells them apart. A
// new slot must take a number on the right side of that limit, and the gap between the ranges
// rules out using the value as a dense array index.
enum class SkinSlot {
  Head = 0,
  Face = 1,
  Body = 2,
  Arms = 3,
  Forearms = 4,
  Hands = 5,
  Thighs = 6,
  Shins = 7,
  Foots = 8,
  ExternalBody = 9,
  ExternalFoots = 10,
  ExternalForearms = 11,
  Hat = 100,
  Glass = 101,
  Mask = 102,
  LeftBracelet = 103,
  RightBracelet = 104,
  LeftHuckle = 105,
  RightHuckle = 106,
  LeftPalm = 107,
  RightPalm = 108,
  LeftToe = 109,
  RightToe = 110,
};

// The texts are the enumerator names, which differ from the loadout's skin keys: Thighs here is
// "UpperLegsID" there.
ENUM_NAMES(SkinSlot, "SkinSlot", {SkinSlot::Head, "Head"}, {SkinSlot::Face, "Face"}, {SkinSlot::Body, "Body"},
           {SkinSlot::Arms, "Arms"}, {SkinSlot::Forearms, "Forearms"}, {SkinSlot::Hands, "Hands"},
           {SkinSlot::Thighs, "Thighs"}, {SkinSlot::Shins, "Shins"}, {SkinSlot::Foots, "Foots"},
           {SkinSlot::ExternalBody, "ExternalBody"}, {SkinSlot::ExternalFoots, "ExternalFoots"},
           {SkinSlot::ExternalForearms, "ExternalForearms"}, {SkinSlot::Hat, "Hat"}, {SkinSlot::Glass, "Glass"},
           {SkinSlot::Mask, "Mask"}, {SkinSlot::LeftBracelet, "LeftBracelet"},
           {SkinSlot::RightBracelet, "RightBracelet"}, {SkinSlot::LeftHuckle, "LeftHuckle"},
           {SkinSlot::RightHuckle, "RightHuckle"}, {SkinSlot::LeftPalm, "LeftPalm"},
           {SkinSlot::RightPalm, "RightPalm"}, {SkinSlot::LeftToe, "LeftToe"}, {SkinSlot::RightToe, "RightToe"});
