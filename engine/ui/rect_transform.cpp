/*
 * Keeps a rectangle's anchor-based layout values and its local position in agreement, in both
 * directions. Layout setters store a value, and ApplyPosition turns it into a local position. A
 * pose change from elsewhere reaches OnPoseChanged, which either applies the stored values again
 * or has AdoptParent work the anchored position out from the new pose. The last known parent,
 * local and world positions decide between the two, so both paths must refresh them. Sizes are
 * computed on demand up the parent chain, while RectChanged pushes new positions down to the
 * children.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include "engine/serialization/type_registry.h"

namespace engine {
namespace {
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

// The known pose and parent are copied as well, so the first parent change of a copy can see that
// its local position is untouched and keep the layout values.
RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchoredPosition_(o.anchoredPosition_),
      knownLocal_(o.knownLocal_),
      knownWorld_(o.knownWorld_),
      knownParent_(o.knownParent_),
      initialised_(o.initialised_),
      copied_(true) {
  CallPoseChanged(true);
}

Vector3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

Rect RectTransform::parentRect() const {
  if (auto* p = ComponentCast<const RectTransform>(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const { return RectIn(parentRect().size()); }

// The origin is the pivot, so the corner is negative for a pivot inside. With parent width 200,
// anchors 0.25 to 0.75, sizeDelta 10 and pivot 0.5, the width is 200 * 0.5 + 10 = 110 and x is
// -55.
Rect RectTransform::RectIn(Vector2 parentSize) const {
  Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space that anchoredPosition is measured from: the pivot's fraction of
// the way between the anchors. For a parent spanning -100 to 100 with both anchors at 0, it is
// -100.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = parentRect();
  Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return pr.min() + Vector2::Scale(pr.size(), a);
}

void RectTransform::ApplyPosition() {
  Vector2 ref = AnchorReference();
  Vector3 local(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z);
  knownParent_ = parent();
  initialised_ = true;
  if (!Same(local, localPosition())) {
    // Marks the write as our own, so that OnPoseChanged ignores it instead of adopting it.
    applying_ = true;
    set_localPosition(local);
    applying_ = false;
  }
  knownLocal_ = localPosition();
  knownWorld_ = position();
}

// Each child is placed before its own children, whose recorded world positions depend on it.
// Descent stops at a child that is not a RectTransform.
void RectTransform::RectChanged() {
  for (Transform* c : children()) {
    auto* rc = ComponentCast<RectTransform>(c);
    if (!rc) continue;
    rc->ApplyPosition();
    rc->RectChanged();
  }
}

// The inverse of ApplyPosition: the object stays where it is and anchoredPosition_ gives way. With
// the reference at -100 and a local x of -70, it becomes 30.
void RectTransform::AdoptParent() {
  Vector2 ref = AnchorReference();
  Vector3 local = localPosition();
  anchoredPosition_ = Vector2(local.x - ref.x, local.y - ref.y);
  knownLocal_ = local;
  knownWorld_ = position();
  knownParent_ = parent();
  initialised_ = true;
}

void RectTransform::OnPoseChanged() {
  if (applying_) return;
  if (!initialised_) {
    AdoptParent();
    RectChanged();
    return;
  }
  bool copied = copied_;
  copied_ = false;
  if (parent() != knownParent_) {
    // A copy placed under its parent, or a move that kept the local position (and so changed
    // the world one), keeps the layout values; a move that kept the world position keeps the
    // place.
    if (Same(localPosition(), knownLocal_) && (copied || !(position() == knownWorld_)))
      ApplyPosition();
    else
      AdoptParent();
    RectChanged();
    return;
  }
  // With the same parent, a changed local position is a direct move to adopt. Otherwise only the
  // world position can differ, and the snapshot must follow it for the next parent change to be
  // judged correctly.
  if (!Same(localPosition(), knownLocal_))
    AdoptParent();
  else
    knownWorld_ = position();
}

namespace {
bool Same2(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::set_anchorMin(Vector2 v) {
  if (Same2(v, anchorMin_)) return;
  anchorMin_ = v;
  ApplyPosition();
  RectChanged();
}
void RectTransform::set_anchorMax(Vector2 v) {
  if (Same2(v, anchorMax_)) return;
  anchorMax_ = v;
  ApplyPosition();
  RectChanged();
}
void RectTransform::set_pivot(Vector2 v) {
  if (Same2(v, pivot_)) return;
  pivot_ = v;
  ApplyPosition();
  RectChanged();
}
// The anchor reference does not depend on sizeDelta, so this object's position stays valid and
// only the children need placing.
void RectTransform::set_sizeDelta(Vector2 v) {
  if (v.x == sizeDelta_.x && v.y == sizeDelta_.y) return;
  sizeDelta_ = v;
  RectChanged();
}
void RectTransform::set_anchoredPosition(Vector2 v) {
  // Before the first initialisation even an equal value must go through, because it has not yet
  // been applied to the local position.
  if (Same2(v, anchoredPosition_) && initialised_) return;
  anchoredPosition_ = v;
  ApplyPosition();
}
void RectTransform::set_anchoredPosition3D(Vector3 v) {
  anchoredPosition_ = Vector2(v.x, v.y);
  Vector3 local = localPosition();
  // ApplyPosition takes z from the local position, so z is written first. Without the guard,
  // OnPoseChanged could overwrite the new anchoredPosition_ with one derived from the old x and y.
  if (local.z != v.z) {
    applying_ = true;
    set_localPosition({local.x, local.y, v.z});
    applying_ = false;
  }
  ApplyPosition();
}

// Moves the minimum corner and keeps the maximum one. With pivot 0.25 and an offset of 8, the size
// drops by 8 and the pivot moves by 6, so the maximum edge shifts by 6 - 8 * 0.75 = 0.
void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  ApplyPosition();
  RectChanged();
}
void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  ApplyPosition();
  RectChanged();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& c) const {
  Rect r = rect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& c) const {
  GetLocalCorners(c);
  const Matrix4x4& m = localToWorldMatrix();
  for (auto& p : c) p = m.MultiplyPoint3x4(p);
}

// Takes a rectangle in local space and returns the axis-aligned box around its transformed
// corners, which is larger than the rectangle itself when rotated by, say, 45 degrees.
Rect RectTransform::WorldBounds(Rect r) const {
  // The corners through MultiplyPoint3x4's sums (z = 0), x and y only.
  const Matrix4x4& m = localToWorldMatrix();
  auto corner = [&m](float x, float y) {
    return Vector2(m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * 0.0f + m.m[0][3],
                   m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * 0.0f + m.m[1][3]);
  };
  const Vector2 c[4] = {corner(r.xMin(), r.yMin()), corner(r.xMin(), r.yMax()), corner(r.xMax(), r.yMax()),
                        corner(r.xMax(), r.yMin())};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Vector2 sd = sizeDelta_;
  // RectIn solved for sizeDelta: a size of 150 in a parent of 200 with anchors 0 and 1 gives -50.
  sd[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  set_sizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  // Distance from the edge to the pivot, negative when measured from the top or right. Right edge,
  // inset 10, size 40 and pivot 0.5 give -30, so the rectangle spans -50 to -10 from that edge.
  float pos = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  // Repeating the same placement costs no walk through the children.
  if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == size &&
      anchoredPosition_[axis] == pos)
    return;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  anchoredPosition_[axis] = pos;
  ApplyPosition();
  RectChanged();
}

// May replace the object's transform, so callers should go on with the returned pointer.
RectTransform* RectTransform::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = ComponentCast<RectTransform>(go->transform())) return rt;
  return go->ReplaceTransform<RectTransform>();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector3& worldPoint) {
  if (!rect) return false;
  // Screen-space canvases face the viewer along +z; intersect the rectangle's plane.
  Vector3 normal = rect->rotation() * Vector3::forward();
  Vector3 origin(screenPoint.x, screenPoint.y, 0);
  Vector3 dir(0, 0, 1);
  float denom = Vector3::Dot(dir, normal);
  // A rectangle seen edge-on has no usable intersection; worldPoint is then left unwritten.
  if (std::fabs(denom) < 1e-6f) return false;
  // Distance along z from the screen plane, and it may be negative. An unrotated rectangle at z =
  // 5 gives t = 5.
  float t = Vector3::Dot(rect->position() - origin, normal) / denom;
  worldPoint = origin + dir * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
  Vector3 local = rect->InverseTransformPoint(world);
  localPoint = Vector2(local.x, local.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  // The local point and rect() are both relative to the pivot, so they compare directly.
  return rect->rect().Contains(local);
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name);
  // The RectTransform must be in place before parenting, so that it is the one attached to the
  // parent.
  RectTransform* rt = RectTransform::Ensure(go);
  if (parent) rt->SetParent(parent, false);
  return go;
}

}  // namespace engine

void engine::RectTransform::Bind() {
  // Properties go through the setters, so a value set by name also repositions the rectangle and
  // its children as needed.
  RegisterType<RectTransform>("RectTransform")
      .Base<Transform>()
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
}
