#pragma once
// Which of its two axes a widget drives, and the pad styles.
#include "engine/base/enum_names.h"

enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

ENUM_NAMES(AxisOption, "AxisOption", {AxisOption::Both, "Both"}, {AxisOption::OnlyHorizontal, "OnlyHorizontal"},
           {AxisOption::OnlyVertical, "OnlyVertical"})
ENUM_NAMES(ControlStyle, "ControlStyle", {ControlStyle::Absolute, "Absolute"}, {ControlStyle::Relative, "Relative"},
           {ControlStyle::Swipe, "Swipe"}, {ControlStyle::Look, "Look"})
