#pragma once
// Automatic layout: layout elements, horizontal, vertical and grid groups, and the aspect-ratio
// fitter. The UI lays out every canvas once a frame (and on Canvas::ForceUpdateCanvases):
// sizes are gathered bottom-up and applied top-down, widths first, then heights.
#include <cstdint>

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace detail {
// Layout groups and aspect-ratio fitters are the only components a rebuild runs; each keeps an
// entry in a list of them, so that a rebuild of a tree holding none can be skipped.
class LayoutDriverEntry {
 public:
  explicit LayoutDriverEntry(Behaviour* owner);
  ~LayoutDriverEntry();
  LayoutDriverEntry(const LayoutDriverEntry&) = delete;
  LayoutDriverEntry& operator=(const LayoutDriverEntry&) = delete;
  uint32_t slot = 0;
};
}  // namespace detail

struct RectOffset {
  static void Bind();
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Overrides the sizes a layout group sees for this object; a negative value is unset.
class LayoutElement : public Behaviour {
 public:
  static void Bind();
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;
};

class LayoutGroup : public Behaviour {
 public:
  static void Bind();
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& o);
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The sizes this group asks of its parent, computed by the last layout pass.
  float minSize(int axis) const { return totalMin_[axis]; }
  float preferredSize(int axis) const { return totalPreferred_[axis]; }
  float flexibleSize(int axis) const { return totalFlexible_[axis]; }

  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

  RectTransform* rectTransform() const { return RectTransform::Ensure(gameObject()); }

 protected:
  // The children that take part: active, rectangle transforms, not ignoring layout.
  std::vector<RectTransform*> Children() const;
  // The same, appended to out.
  void ChildrenInto(std::vector<RectTransform*>& out) const;
  void SetLayoutInput(float min, float preferred, float flexible, int axis);
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // available: this rectangle's size along the axis.
  float StartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;
  float AlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

 private:
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
  detail::LayoutDriverEntry driver_{this};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  static void Bind();
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;
  bool reverseArrangement = false;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Bind();
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Bind();
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  static void Bind();
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
};

ENUM_NAMES(GridLayoutGroup::Corner, "GridLayoutGroup+Corner", {GridLayoutGroup::Corner::UpperLeft, "UpperLeft"}, {GridLayoutGroup::Corner::UpperRight, "UpperRight"}, {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"}, {GridLayoutGroup::Corner::LowerRight, "LowerRight"});
ENUM_NAMES(GridLayoutGroup::Axis, "GridLayoutGroup+Axis", {GridLayoutGroup::Axis::Horizontal, "Horizontal"}, {GridLayoutGroup::Axis::Vertical, "Vertical"});
ENUM_NAMES(GridLayoutGroup::Constraint, "GridLayoutGroup+Constraint", {GridLayoutGroup::Constraint::Flexible, "Flexible"}, {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"}, {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});

class AspectRatioFitter : public Behaviour {
 public:
  static void Bind();
  AspectRatioFitter() = default;
  AspectRatioFitter(const AspectRatioFitter& o) : Behaviour(o), aspectMode(o.aspectMode), aspectRatio(o.aspectRatio) {}
  enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;

  // Sizes the rectangle for the mode.
  void Apply();

 private:
  detail::LayoutDriverEntry driver_{this};
};

ENUM_NAMES(AspectRatioFitter::AspectMode, "AspectRatioFitter+AspectMode", {AspectRatioFitter::AspectMode::None, "None"}, {AspectRatioFitter::AspectMode::WidthControlsHeight, "WidthControlsHeight"}, {AspectRatioFitter::AspectMode::HeightControlsWidth, "HeightControlsWidth"}, {AspectRatioFitter::AspectMode::FitInParent, "FitInParent"}, {AspectRatioFitter::AspectMode::EnvelopeParent, "EnvelopeParent"});

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
};

class LayoutRebuilder {
 public:
  // Lays out the tree under root now.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
