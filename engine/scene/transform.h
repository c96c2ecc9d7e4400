#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/scene/component.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

// Position, rotation and scale of an object, and its place in the hierarchy.
class Transform : public Component {
 public:
  static void Bind();
  Transform() = default;
  Transform(const Transform& o);
  ~Transform() override;

  // Local pose.
  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // World pose.
  Vector3 position() const;
  void set_position(Vector3 p);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }
  void set_right(Vector3 r) { set_rotation(Quaternion::FromToRotation(Vector3::right(), r)); }
  void set_up(Vector3 u) { set_rotation(Quaternion::FromToRotation(Vector3::up(), u)); }

  const Matrix4x4& localToWorldMatrix() const {
    Refresh();
    if (dirty_) ComputeWorld();
    return world_;
  }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void set_parent(Transform* p) { SetParent(p, true); }
  void SetParent(Transform* p, bool worldPositionStays = true);
  // SetParent followed by set_position (or SetPositionAndRotation), as one change of pose.
  void SetParentAndPosition(Transform* p, bool worldPositionStays, Vector3 position) {
    ReparentAndPlace(p, worldPositionStays, position, nullptr);
  }
  void SetParentAndPose(Transform* p, bool worldPositionStays, Vector3 position, Quaternion rotation) {
    ReparentAndPlace(p, worldPositionStays, position, &rotation);
  }
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a descendant by slash path ("Body/Head").
  Transform* Find(std::string_view path) const;
  Transform* FindChild(std::string_view name) const { return Find(name); }
  bool IsChildOf(const Transform* p) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Conversions.
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  // Motion.
  void Translate(Vector3 t, Space space = Space::Self);
  void Translate(Vector3 t, const Transform* relativeTo);
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

  // Set whenever the world pose may have changed (own, a parent's, or the parent itself);
  // cleared by the user.
  bool hasChanged() const {
    Refresh();
    return hasChanged_;
  }
  void set_hasChanged(bool changed) {
    Refresh();
    hasChanged_ = changed;
  }
  // Changes whenever the world pose may have changed (own, a parent's, or the parent itself);
  // never the same for two different transforms' states, so caches can key on it.
  uint64_t poseVersion() const {
    Refresh();
    return poseVersion_;
  }

  // Modules that keep state derived from world poses (boxes, collision objects) learn which
  // transforms moved instead of asking every one: a watched transform is queued once for each of
  // its watchers whenever its world pose may have changed, until that watcher takes its queue.
  static constexpr int kRenderWatcher = 0;
  static constexpr int kPhysicsWatcher = 1;
  void WatchPose(int watcher) {
    if (!Tells()) AddTelling(1);
    watchers_ |= static_cast<uint8_t>(1u << watcher);
  }
  // Calls f once for each watched transform queued for the watcher, then empties the queue.
  template <typename F>
  static void TakeMoved(int watcher, F&& f) {
    std::vector<Transform*>& q = MovedQueue(watcher);
    for (size_t i = 0; i < q.size(); ++i)
      if (Transform* t = q[i]) {
        t->queued_ &= static_cast<uint8_t>(~(1u << watcher));
        f(t);
      }
    q.clear();
  }
  static void ForgetMoved(int watcher) {
    TakeMoved(watcher, [](Transform*) {});
  }

 protected:
  // Called after the local pose or the parent changed (for rectangle transforms and bodies), when
  // the subclass asked for it with CallPoseChanged.
  virtual void OnPoseChanged() {}
  void CallPoseChanged(bool on);

 private:
  friend class GameObject;
  friend class World;
  friend class Instantiator;
  friend void detail::ReplaceTransformImpl(GameObject*, std::unique_ptr<Transform>, Component* (*)(const Component&));
  // Marks this transform's pose changed: its own stamp moves, so it and its descendants find
  // out when next asked; watched transforms and OnPoseChanged in the subtree hear of it now.
  void Invalidate();
  void Tell();
  // Takes in the changes of this transform and its parents since it last looked.
  void Refresh() const {
    if (seen_ != changes_) CatchUp();
  }
  void CatchUp() const;
  void ComputeWorld() const;
  // Watched or calling OnPoseChanged: Invalidate has to reach it.
  bool Tells() const { return watchers_ != 0 || callsPoseChanged_; }
  void AddTelling(uint32_t n);
  void RemoveTelling(uint32_t n);
  // Takes over the local pose and the place in the hierarchy of the transform it replaces.
  void TakePlaceOf(Transform& old);
  // SetParent without the pose change and activity update; false when nothing changed. placed
  // and turned: the caller sets the local position (rotation) next.
  bool Reparent(Transform* p, bool worldPositionStays, bool placed, bool turned);
  void ReparentAndPlace(Transform* p, bool worldPositionStays, Vector3 position, const Quaternion* rotation);
  // rotation(), leaving the world matrices as they are.
  Quaternion WorldRotation() const;
  // The local rotation and scale a child of this transform needs for a world rotation and scale.
  Quaternion ChildRotationFor(Quaternion world) const;
  Vector3 ChildScaleFor(Vector3 world) const;
  void AttachChild(Transform* c, int index);
  // Leaves the parent; poses in the subtree that had yet to take in a change up the old chain
  // are worked out again, from the subtree alone, when next read.
  void DetachFromParent();
  // Leaves the parent, leaving the stamps as they are.
  void Unlink();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_ = Matrix4x4::identity();
  mutable Quaternion worldRotation_;
  // Changes are stamped from one counter: a transform's pose is as it last saw it while no
  // stamp on its parent chain (its own included) is newer than seen_.
  static inline uint64_t changes_ = 0;
  uint64_t stamp_ = 0;
  mutable uint64_t seen_ = 0;
  mutable uint64_t poseVersion_ = NextPoseVersion();
  // Transforms in this subtree (itself included) that Invalidate has to reach.
  uint32_t telling_ = 0;
  mutable bool dirty_ = true;
  // The world matrix is a translation alone (identity rotation and unit scale up the chain);
  // valid while not dirty.
  mutable bool translationOnly_ = false;
  mutable bool hasChanged_ = false;
  bool callsPoseChanged_ = false;
  static constexpr int kWatchers = 2;
  uint8_t watchers_ = 0;  // bit per watcher
  uint8_t queued_ = 0;    // bit per watcher whose queue holds this transform
  uint32_t movedSlot_[kWatchers] = {};
  static std::vector<Transform*>& MovedQueue(int watcher);
  void QueueMoved();
  static uint64_t NextPoseVersion() {
    static uint64_t next = 0;
    return ++next;
  }
};

}  // namespace engine

#include "engine/scene/hierarchy_queries.h"
