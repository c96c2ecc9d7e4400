#pragma once
// Rectangle transforms: a transform whose position follows anchors in the parent's rectangle.
// Units are canvas units; under a screen-space canvas the world position is in screen pixels
// (origin bottom left).
#include <array>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  static void Bind();
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() { CallPoseChanged(true); }
  RectTransform(const RectTransform& o);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector3 anchoredPosition3D() const;
  void set_anchorMin(Vector2 v);
  void set_anchorMax(Vector2 v);
  void set_pivot(Vector2 v);
  void set_sizeDelta(Vector2 v);
  void set_anchoredPosition(Vector2 v);
  void set_anchoredPosition3D(Vector3 v);

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
  Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
  void set_offsetMin(Vector2 v);
  void set_offsetMax(Vector2 v);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // rect() for a parent rectangle of this size, for callers that already know it.
  Rect RectIn(Vector2 parentSize) const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  // The world corners' bounding rectangle (screen pixels under a screen-space canvas).
  Rect worldRect() const { return WorldBounds(rect()); }
  // The same for a rectangle in local units.
  Rect WorldBounds(Rect local) const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, inset from it, with the given size along that edge's axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rectangle (zero at the origin when the parent is no rectangle transform).
  Rect parentRect() const;

  // Returns the object's rectangle transform, replacing a plain transform if needed.
  static RectTransform* Ensure(GameObject* go);

 protected:
  void OnPoseChanged() override;

 private:
  Vector2 AnchorReference() const;
  void ApplyPosition();
  void RectChanged();
  void AdoptParent();

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_;
  Vector3 knownLocal_, knownWorld_;
  const Transform* knownParent_ = nullptr;
  bool initialised_ = false;
  bool applying_ = false;
  bool copied_ = false;  // a fresh copy, not yet placed
};

// Screen and rectangle conversions for screen-space canvases.
class RectTransformUtility {
 public:
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  // The screen point in the rectangle's local space (relative to its pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 Vector3& worldPoint);
  static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
};

// A new active object with a rectangle transform under parent (kept local pose).
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
