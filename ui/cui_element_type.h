/*
 * Gives each element kind a fixed number and ties it to a text name. The number and the name live
 * in two separate lists, so a new kind needs an entry in both.
 */
#pragma once
// Kinds of UI elements a colour pack paints.
#include "engine/base/enum_names.h"

namespace Tolvane::CustomizableUI {

// AdditionalElement is -1, outside the run from 0 to 15. Code that uses a kind as an array index
// has to treat it separately.
enum class CUIElementType {
  AdditionalElement = -1,
  Background = 0,
  Mask = 1,
  Texture = 2,
  Gradient = 3,
  Contour = 4,
  Text = 5,
  TextBackground = 6,
  Slider = 7,
  SliderBackground = 8,
  SliderHandle = 9,
  Icon = 10,
  IconBackground = 11,
  AlternativeText = 12,
  AlternativeTextBackground = 13,
  AlternativeIcon = 14,
  AlternativeIconBackground = 15,
};
// Each string repeats its enumerator's spelling, and the type's name carries the namespace with
// dots. Changing a string changes the name of the kind even if its number stays.
ENUM_NAMES(CUIElementType, "Tolvane.CustomizableUI.CUIElementType",
           {CUIElementType::AdditionalElement, "AdditionalElement"},
           {CUIElementType::Background, "Background"},
           {CUIElementType::Mask, "Mask"},
           {CUIElementType::Texture, "Texture"},
           {CUIElementType::Gradient, "Gradient"},
           {CUIElementType::Contour, "Contour"},
           {CUIElementType::Text, "Text"},
           {CUIElementType::TextBackground, "TextBackground"},
           {CUIElementType::Slider, "Slider"},
           {CUIElementType::SliderBackground, "SliderBackground"},
           {CUIElementType::SliderHandle, "SliderHandle"},
           {CUIElementType::Icon, "Icon"},
           {CUIElementType::IconBackground, "IconBackground"},
           {CUIElementType::AlternativeText, "AlternativeText"},
           {CUIElementType::AlternativeTextBackground, "AlternativeTextBackground"},
           {CUIElementType::AlternativeIcon, "AlternativeIcon"},
           {CUIElementType::AlternativeIconBackground, "AlternativeIconBackground"})

}  // namespace Tolvane::CustomizableUI
