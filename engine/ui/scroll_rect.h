/*
 * Declares a component that scrolls one rectangle inside another in answer to drag and wheel
 * events. The handlers and LateUpdate share cached bounds and a velocity, and the public
 * normalized position is computed from those bounds on request rather than stored. Reading it
 * therefore measures again, which is why the getters are not const.
 */
#pragma once
// A scroll view: content dragged inside a viewport, with inertia and elastic or clamped edges.
#include "engine/base/enum_names.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  static void Bind();
  // Unrestricted applies no edge correction, Elastic lets content overshoot and springs it back,
  // and Clamped stops it at the edge.
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // the object's own rectangle when unset
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Smoothing time passed to SmoothDamp: larger values return more slowly. Used only by Elastic.
  float elasticity = 0.1f;
  // When off, the velocity is dropped each frame unless the elastic spring is at work on that
  // axis.
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1;
  UIEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  // Takes effect in the next LateUpdate outside a drag, in units per second.
  void set_velocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2(); }
  bool dragging() const { return dragging_; }

  // 0 at the left / bottom edge, 1 at the right / top edge.
  Vector2 normalizedPosition();
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds2 {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    // Compared by LateUpdate to notice a resize or a move.
    bool operator==(const Bounds2& o) const { return min == o.min && max == o.max; }
  };
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  // Axis 0 is horizontal and 1 is vertical.
  void SetNormalizedPosition(float value, int axis);
  static float RubberDelta(float overStretching, float viewSize);

  Vector2 velocity_;
  bool dragging_ = false;
  // Pointer in the view's local space and content position, both as they were when the drag began.
  Vector2 pointerStartLocal_, contentStartPosition_;
  // All in the view's local space; the prev pair is what LateUpdate last recorded.
  Bounds2 viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_;
  // False until the first snapshot, so that the starting position raises no event.
  bool hasPrev_ = false;
};

ENUM_NAMES(ScrollRect::MovementType, "ScrollRect+MovementType", {ScrollRect::MovementType::Unrestricted, "Unrestricted"}, {ScrollRect::MovementType::Elastic, "Elastic"}, {ScrollRect::MovementType::Clamped, "Clamped"});

}  // namespace engine
