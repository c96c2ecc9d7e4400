/*
 * Keeps a tree of poses in which local values are stored and world values are worked out on
 * reading. A setter takes a new stamp from one shared counter; a reader whose last look is behind
 * that counter walks up its parents for a newer stamp and recomputes if it finds one. Transforms
 * that are watched or want OnPoseChanged are told at once instead, and counts per subtree let that
 * walk skip branches without any. Re-parenting reads world values before the links change and
 * stamps the pose afterwards.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/serialization/type_registry.h"

namespace engine {
namespace {
// Quaternion::Normalize, without the square root and divisions for a quaternion of length one.
Quaternion Unit(Quaternion q) { return Quaternion::Dot(q, q) == 1.0f ? q : Quaternion::Normalize(q); }
}  // namespace

// Only the local pose is copied. Parent, children, watchers and stamps keep their defaults, so the
// copy starts as an unlinked root whose world matrix is still to be worked out.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

// Queue entries are nulled, not erased, because erasing would shift the slots other transforms
// remember in movedSlot_. TakeMoved skips the nulls.
Transform::~Transform() {
  for (int w = 0; w < kWatchers; ++w)
    if (queued_ & (1u << w)) {
      std::vector<Transform*>& q = MovedQueue(w);
      if (movedSlot_[w] < q.size() && q[movedSlot_[w]] == this) q[movedSlot_[w]] = nullptr;
    }
}

std::vector<Transform*>& Transform::MovedQueue(int watcher) {
  // Never destroyed: transforms of objects that outlive main (the world's own) still leave it.
  static auto* queues = new std::vector<Transform*>[kWatchers];
  return queues[watcher];
}

// The queued_ bit limits a transform to one entry per watcher until TakeMoved clears it, however
// often the pose changes in between.
void Transform::QueueMoved() {
  for (int w = 0; w < kWatchers; ++w) {
    const auto bit = static_cast<uint8_t>(1u << w);
    if (!(watchers_ & bit) || (queued_ & bit)) continue;
    std::vector<Transform*>& q = MovedQueue(w);
    movedSlot_[w] = static_cast<uint32_t>(q.size());
    q.push_back(this);
    queued_ |= bit;
  }
}

// Moving changes_ makes every other transform's seen_ outdated too, so unrelated ones walk their
// parent chain once at their next read and then find nothing newer. The cost of a change is thus
// spread over the readers.
void Transform::Invalidate() {
  stamp_ = ++changes_;
  if (telling_) Tell();
}

void Transform::Tell() {
  // Watched transforms are queued parent first; OnPoseChanged runs after the children's.
  if (watchers_ & ~queued_) QueueMoved();
  // The child list is read once, before the loop, so an OnPoseChanged override run from it must
  // not add or remove children of this transform.
  Transform* const* kids = children_.data();
  const size_t n = children_.size();
  for (size_t i = 0; i < n; ++i)
    if (kids[i]->telling_) kids[i]->Tell();
  if (callsPoseChanged_) OnPoseChanged();
}

// Looks for a stamp newer than the last look. With seen_ 5 and changes_ 8, a parent stamped 7
// makes this pose dirty, while a chain stamped 5 or less leaves the cached matrix in use.
void Transform::CatchUp() const {
  const uint64_t seen = seen_;
  // Moved even when nothing newer is found, so that further reads cost one comparison until some
  // transform changes again.
  seen_ = changes_;
  for (const Transform* t = this; t; t = t->parent_)
    if (t->stamp_ > seen) {
      dirty_ = true;
      hasChanged_ = true;
      poseVersion_ = NextPoseVersion();
      return;
    }
}

// Starts at this transform and goes up to the root, as telling_ counts the whole subtree including
// its top.
void Transform::AddTelling(uint32_t n) {
  for (Transform* t = this; t; t = t->parent_) t->telling_ += n;
}

void Transform::RemoveTelling(uint32_t n) {
  for (Transform* t = this; t; t = t->parent_) t->telling_ -= n;
}

void Transform::CallPoseChanged(bool on) {
  if (on == callsPoseChanged_) return;
  // A transform counts once in telling_ whether it is watched, calls OnPoseChanged or both. The
  // chain is therefore adjusted only when Tells() flips: switching the call on for a watched
  // transform leaves the counts alone.
  const bool before = Tells();
  callsPoseChanged_ = on;
  if (Tells() != before) {
    if (on)
      AddTelling(1);
    else
      RemoveTelling(1);
  }
}

void Transform::TakePlaceOf(Transform& old) {
  localPosition_ = old.localPosition_;
  localRotation_ = old.localRotation_;
  localScale_ = old.localScale_;
  children_ = old.children_;
  for (Transform* c : children_) {
    c->parent_ = this;
    // telling_ already holds this transform's own share, so adding the children's gives the count
    // for the new subtree.
    telling_ += c->telling_;
  }
  parent_ = old.parent_;
  if (parent_) {
    std::replace(parent_->children_.begin(), parent_->children_.end(), &old, this);
    // The parents still carry the old transform's count, so only the difference is passed up. If
    // the old one counted 3 and this one counts 2, the chain loses 1.
    if (telling_ > old.telling_)
      parent_->AddTelling(telling_ - old.telling_);
    else if (telling_ < old.telling_)
      parent_->RemoveTelling(old.telling_ - telling_);
  }
}

void Transform::set_localPosition(Vector3 p) {
  localPosition_ = p;
  Invalidate();
}
void Transform::set_localRotation(Quaternion q) {
  localRotation_ = Unit(q);
  Invalidate();
}
void Transform::set_localScale(Vector3 s) {
  localScale_ = s;
  Invalidate();
}
// Both values change under one stamp, so watchers and OnPoseChanged hear of a single change.
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = Unit(q);
  Invalidate();
}

void Transform::ComputeWorld() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Quaternion& r = localRotation_;
  const Vector3& s = localScale_;
  // Exact comparison on purpose: a rotation with w of -1 turns nothing either, but it takes the
  // general path, which gives the same pose with more work.
  const bool plain = r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 && s.x == 1 && s.y == 1 && s.z == 1;
  if (parent_) {
    // Recurses up through whichever parents are dirty. It has to come before the parent's
    // translationOnly_ is read below, since that flag holds only for a parent that is up to date.
    world_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = Unit(parent_->rotation() * localRotation_);
    translationOnly_ = plain && parent_->translationOnly_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    translationOnly_ = plain;
  }
  dirty_ = false;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::set_position(Vector3 p) {
  if (parent_)
    localPosition_ = parent_->InverseTransformPoint(p);
  else
    localPosition_ = p;
  Invalidate();
}

Quaternion Transform::rotation() const {
  // Called for its side effect: it brings worldRotation_ up to date together with the matrix.
  localToWorldMatrix();
  return worldRotation_;
}

Quaternion Transform::WorldRotation() const {
  // What localToWorldMatrix would work out, without the matrices.
  if (!parent_) return localRotation_;
  // Only marks the pose; when dirty_ is set it stays set, and the matrix is left to the next
  // caller that needs it.
  Refresh();
  if (!dirty_) return worldRotation_;
  return Unit(parent_->WorldRotation() * localRotation_);
}

Quaternion Transform::ChildRotationFor(Quaternion world) const {
  // Also brings translationOnly_ up to date for the test below, so it must stay first.
  const Quaternion r = rotation();
  if (translationOnly_) return Unit(world);  // the inverse of no rotation changes nothing
  return Unit(Quaternion::Inverse(r) * world);
}

Vector3 Transform::ChildScaleFor(Vector3 world) const {
  localToWorldMatrix();
  if (translationOnly_) return world;  // unit scale all the way up
  Vector3 ps = lossyScale();
  // Divides axis by axis: a world scale of 3 under a parent scale of 2 gives 1.5. A parent axis of
  // 0 cannot be undone and gives 0 instead of a division by zero.
  return {ps.x != 0 ? world.x / ps.x : 0, ps.y != 0 ? world.y / ps.y : 0, ps.z != 0 ? world.z / ps.z : 0};
}

void Transform::set_rotation(Quaternion q) {
  if (parent_)
    localRotation_ = Unit(Quaternion::Inverse(parent_->rotation()) * q);
  else
    localRotation_ = Unit(q);
  Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = Unit(Quaternion::Inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = Unit(q);
  }
  Invalidate();
}

// Multiplies the local scales up the chain and ignores rotations, so under a rotated parent with
// uneven scale it is an approximation of the real stretch.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

// Goes down one name at a time and takes the first child that matches, without trying later
// siblings of the same name. "Body/" ends after the slash and gives Body; an empty path gives
// null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A transform counts as a child of itself. Reparent relies on this to refuse making a transform
// its own parent.
bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  // Roots have no parent list, so their order is that of the scene's roots_. A root that is in no
  // scene, or not listed there, reports 0.
  if (!parent_) {
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject());
    return it == s->roots_.end() ? 0 : static_cast<int>(it - s->roots_.begin());
  }
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    Scene* s = gameObject()->scene();
    if (!s) return;
    auto& v = s->roots_;
    auto it = std::find(v.begin(), v.end(), gameObject());
    if (it == v.end()) return;
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, gameObject());
    return;
  }
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the removal, so the index counts places among the other siblings. Moving A to 2
  // in A, B, C, D leaves B, C, D first and then gives B, C, A, D.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

// The large index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Links only: the child must already have left its old parent or the scene's roots, and its pose,
// scene and activity are the caller's to update. An index outside the list appends.
void Transform::AttachChild(Transform* c, int index) {
  gameObject()->BeforeChildAttached();
  if (index < 0 || index > childCount())
    children_.push_back(c);
  else
    children_.insert(children_.begin() + index, c);
  c->parent_ = this;
  if (c->telling_) AddTelling(c->telling_);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  // Changes up the old chain since the subtree's last reads would no longer be seen from it;
  // the newest one is taken over so that those poses are worked out again, as roots.
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t->stamp_ > stamp_) stamp_ = t->stamp_;
  Unlink();
}

// Needs a parent. The counts are taken off the old chain while parent_ still leads to it.
void Transform::Unlink() {
  gameObject()->KeepOwnActivity();
  if (telling_) parent_->RemoveTelling(telling_);
  auto& v = parent_->children_;
  // Searched from the back: the last child is the one most often taken away (pools, stacks).
  auto it = std::find(v.rbegin(), v.rend(), this);
  // A reverse iterator's base is one past its element, hence the step before converting.
  if (it != v.rend()) v.erase(std::next(it).base());
  parent_ = nullptr;
}

bool Transform::Reparent(Transform* p, bool worldPositionStays, bool placed, bool turned) {
  if (p == parent_) return false;
  if (p && p->IsChildOf(this)) return false;  // no cycles
  GameObject* go = gameObject();
  // What the caller sets right after is not worked out here.
  const bool keepPosition = worldPositionStays && !placed;
  const bool keepRotation = worldPositionStays && !turned;
  // World values have to be read while the old chain is still linked; after Unlink they would be
  // those of a root.
  Vector3 wp = keepPosition ? position() : Vector3::zero();
  // Once position() has run, the matrices are up to date and rotation() costs nothing more.
  // Otherwise WorldRotation gets the answer without building them.
  Quaternion wr = keepRotation ? (keepPosition ? rotation() : WorldRotation()) : Quaternion::identity();
  Vector3 ws = worldPositionStays ? lossyScale() : Vector3::one();
  bool wasRoot = parent_ == nullptr;
  if (!wasRoot) Unlink();  // the caller invalidates the pose
  Scene* oldScene = go->scene();
  if (wasRoot && oldScene) {
    auto& r = oldScene->roots_;
    // The last root is tried first, so that a recently added object leaves without a search.
    if (!r.empty() && r.back() == go) {
      r.pop_back();
    } else {
      auto it = std::find(r.rbegin(), r.rend(), go);
      if (it != r.rend()) r.erase(std::next(it).base());
    }
  }
  if (p) {
    p->AttachChild(this, -1);
    if (go->scene() != p->gameObject()->scene() || go->isTemplate() != p->gameObject()->isTemplate()) {
      // Moves with its new parent's scene.
      std::vector<Transform*> stack{this};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = p->gameObject()->scene();
        t->gameObject()->template_ = p->gameObject()->isTemplate();
        for (Transform* c : t->children_) stack.push_back(c);
      }
    }
  } else if (go->scene()) {
    go->scene()->roots_.push_back(go);
  }
  // Without worldPositionStays the local values are kept as they are, and the object moves with
  // its new parent.
  if (worldPositionStays) {
    if (parent_) {
      const Matrix4x4& pm = parent_->localToWorldMatrix();
      if (parent_->translationOnly_) {
        // What the conversions below work out under a parent that only moves.
        if (keepPosition) localPosition_ = wp - pm.GetPosition();
        if (keepRotation) localRotation_ = Unit(wr);
        localScale_ = ws;
        return true;
      }
      if (keepPosition) localPosition_ = parent_->InverseTransformPoint(wp);
      if (keepRotation) localRotation_ = parent_->ChildRotationFor(wr);
      localScale_ = parent_->ChildScaleFor(ws);
    } else {
      if (keepPosition) localPosition_ = wp;
      if (keepRotation) localRotation_ = wr;
      localScale_ = ws;
    }
  }
  return true;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  // A false result means the same parent or a refused cycle; neither pose nor activity is touched
  // then.
  if (!Reparent(p, worldPositionStays, false, false)) return;
  Invalidate();
  gameObject()->UpdateActiveInHierarchy();
}

void Transform::ReparentAndPlace(Transform* p, bool worldPositionStays, Vector3 position, const Quaternion* rotation) {
  // The pose below is set even when the parent stays the same or the move was refused, against
  // whichever parent is there now. Only the activity update depends on the result.
  const bool moved = Reparent(p, worldPositionStays, true, rotation != nullptr);
  // The new local pose is worked out against the new parent's world pose only, which the
  // re-parenting left as it was.
  if (parent_) {
    const Matrix4x4& pm = parent_->localToWorldMatrix();
    if (parent_->translationOnly_) {
      localPosition_ = position - pm.GetPosition();
      if (rotation) localRotation_ = Unit(*rotation);
    } else {
      localPosition_ = parent_->InverseTransformPoint(position);
      if (rotation) localRotation_ = parent_->ChildRotationFor(*rotation);
    }
  } else {
    localPosition_ = position;
    if (rotation) localRotation_ = Unit(*rotation);
  }
  Invalidate();
  if (moved) gameObject()->UpdateActiveInHierarchy();
}

void Transform::DetachChildren() {
  // SetParent takes each child out of children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  const Matrix4x4& m = localToWorldMatrix();
  if (translationOnly_) return p - m.GetPosition();  // what the inverse works out, without it
  return m.inverse().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
  return localToWorldMatrix().inverse().MultiplyVector(v);
}

// In Self space the offset is turned by the rotation but not stretched by the scale.
void Transform::Translate(Vector3 t, Space space) {
  if (space == Space::World)
    set_position(position() + t);
  else
    set_position(position() + TransformDirection(t));
}
void Transform::Translate(Vector3 t, const Transform* relativeTo) {
  if (relativeTo)
    set_position(position() + relativeTo->TransformDirection(t));
  else
    set_position(position() + t);
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (space == Space::Self)
    set_localRotation(localRotation_ * q);
  else
    set_rotation(q * rotation());
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
  if (space == Space::Self)
    set_rotation(rotation() * Quaternion::AngleAxis(angleDeg, axis));
  else
    set_rotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
  Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
  Vector3 p = position();
  // Turns the offset from the point: (3,0,0) turned 180 degrees about y around (1,0,0) has offset
  // (2,0,0), which becomes (-2,0,0), and ends at (-1,0,0).
  set_position(point + q * (p - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
  if (d.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace engine

// The properties are bound to the setters, so a value written through them is stamped like any
// other change.
void engine::Transform::Bind() {
  RegisterType<Transform>("Transform")
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale);
}
