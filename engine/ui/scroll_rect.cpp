/*
 * Scrolls a content rectangle beneath a view by rewriting the content's anchored position. Drags,
 * the wheel and the per-frame motion share one path: UpdateBounds measures view and content in the
 * view's local space, CalculateOffset tells how far a proposed move would leave a gap at an edge,
 * and SetContentAnchoredPosition writes the result and measures again. The bounds are cached, so
 * they must be fresh before an offset is computed. LateUpdate adds spring and inertia, derives the
 * drag velocity from the last frame's position, and raises onValueChanged when its snapshot
 * differs.
 */
#include "engine/ui/scroll_rect.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

namespace engine {

// The fallback can replace the object's plain transform with a rectangle one, so even this const
// call may change the object.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Ensure(gameObject());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  Rect vr = view->rect();
  viewBounds_ = {vr.min(), vr.max()};
  RectTransform* c = content.get();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // Corners go through world space into the view's space, so the content's scale and rotation
  // count; a rotated content is measured by its enclosing box.
  std::array<Vector3, 4> corners;
  c->GetWorldCorners(corners);
  Vector2 mn(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector2 mx(-mn.x, -mn.y);
  for (auto& w : corners) {
    Vector3 l = view->InverseTransformPoint(w);
    mn = Vector2::Min(mn, {l.x, l.y});
    mx = Vector2::Max(mx, {l.x, l.y});
  }
  // Content smaller than the view counts as the view's size, placed by the content's pivot.
  Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
  // Example: a view of -50..50 and content of -50..10 with pivot 0 leave an excess of 40. The
  // centre moves from -20 to 0 and the size becomes 100, so the box grows away from the pivot side
  // and content resting on that side needs no correction.
  Vector2 excess = viewBounds_.size() - size;
  Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      centre[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction to add to a move of delta so that no gap opens between content and view.
// Example: view 0..100, content 0..300 and delta 20 put the content's left edge at 20, giving an
// offset of -20. Gaps within 0.001 are ignored so that rounding does not start the spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
  if (horizontal) {
    float minOffset = viewBounds_.min.x - mn.x, maxOffset = viewBounds_.max.x - mx.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = viewBounds_.min.y - mn.y, maxOffset = viewBounds_.max.y - mx.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// Turns an overshoot into a shorter one that approaches viewSize without reaching it and keeps the
// sign. Example: 100 past the edge of a 100 unit view gives (1 - 1/1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  // A locked axis keeps its present coordinate, whatever the caller worked out for it.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p.x != cur.x || p.y != cur.y) {
    c->set_anchoredPosition(p);
    UpdateBounds();
  }
}

// Stops gliding before the drag begins. dragging_ is still false here, so LateUpdate goes on
// pulling overstretched elastic content back.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, pointerStartLocal_)) return;
  // OnDrag measures from this pair of start points, so both must be taken together, and dragging_
  // is set only once they are valid.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) return;
  UpdateBounds();
  // Working from the drag's start rather than the last position keeps the rubber effect from
  // compounding with each event.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content exactly at its edge; the elastic case below then lets it back out by the
  // shortened distance. An offset of -100 in a 100 unit view ends about 35.5 past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The velocity is kept, so LateUpdate carries on with the speed gathered during the drag.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel up shows what is above
  if (vertical && !horizontal) {
    // A view with one free axis follows the stronger wheel axis: a delta of (-3, -1) scrolls a
    // vertical view by -3.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped content is held at the edge here; elastic content may overshoot, and LateUpdate
  // brings it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2());
  if (dt > 0 && !dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0)) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        // SmoothDamp updates speed in place, so it is copied out of the vector and stored back for
        // the next frame.
        float speed = velocity_[a];
        position[a] = Mathf::SmoothDamp(c->anchoredPosition()[a], c->anchoredPosition()[a] + offset[a], speed, elasticity, dt);
        // Speeds below 1 unit per second count as rest, or the motion would fade without ending.
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half a
        // second keeps about 0.367 of the speed, and two such steps keep 0.135.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The offset from before the move is stale by now, so it is worked out again for the new
      // position.
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // prevPosition_ still holds the last recorded position, so this must run before the snapshot
    // below. Blending evens out jerky input: at dt 0.02 the new speed weighs 0.2.
    Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(c->anchoredPosition() == prevPosition_)) {
    // The first pass only records. The snapshot is stored after the listeners run, so a listener
    // that sets the normalized position does not cause a second event for its own move.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
  }
}

// The snapshot survives, so a move made while disabled is reported by the first LateUpdate after
// enabling.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2();
}

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
  // Without hidden length there is nothing to divide by, so the answer is one end or the other.
  if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
  // Example: view 0..100 and content -50..250 give 50 / 200 = 0.25.
  return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
  if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
  return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

// Moves the content so that the given share of its hidden length lies before the view's lower
// edge. With 200 hidden and value 0.25, the content's min goes 50 below the view's. The value is
// not clamped, and the horizontal and vertical switches are not consulted.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  float targetMin = viewBounds_.min[axis] - value * hidden;
  Vector2 ap = c->anchoredPosition();
  float next = ap[axis] + targetMin - contentBounds_.min[axis];
  // A move too small to matter is skipped, and then the velocity on that axis is kept as well.
  if (std::fabs(ap[axis] - next) > 0.01f) {
    ap[axis] = next;
    c->set_anchoredPosition(ap);
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

}  // namespace engine

// Only the settings are registered; velocity, drag state and bounds stay runtime state.
void engine::ScrollRect::Bind() {
  RegisterType<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged);
}
