#pragma once
// Which of its two axes a widget drives, and the pad styles.
enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };
