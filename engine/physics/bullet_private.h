#pragma once
// Internal to engine/physics: the Bullet world behind the components. Never include this from
// outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/world.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Project-wide settings (survive world resets).
struct Settings {
  uint32_t layerMatrix[32];  // bit j of entry i: layers i and j collide
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  uint64_t matrixVersion = 1;
  Settings() { Reset(); }
  void Reset() {
    for (auto& m : layerMatrix) m = 0xffffffffu;
    gravity = {0.0f, -9.81f, 0.0f};
    queriesHitTriggers = true;
    ++matrixVersion;
  }
  bool LayersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }
};
Settings& GlobalSettings();

// btCollisionObject user index tags.
enum ObjectTag : int { kBodyObject = 1, kColliderObject = 2 };

class PhysicsScene;
struct BodyRec;

struct ColliderRec {
  PhysicsScene* scene = nullptr;
  Collider* collider = nullptr;
  uint32_t id = 0;
  size_t index = 0;  // in the scene's collider list
  BodyRec* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;   // none for wheels or empty meshes
  std::unique_ptr<btTriangleMesh> triangles;  // storage of a concave mesh shape
  std::unique_ptr<btCollisionObject> object;  // own object: static collider or trigger
  btTransform bodyLocal = btTransform::getIdentity();  // pose in the body frame (body colliders)
  Matrix4x4 lastWorld;    // transform matrix at the last sync (own-object colliders)
  uint64_t lastPose = 0;  // the transform's pose version at the last sync (own-object colliders)
  Vector3 lastRelPos;     // pose relative to the body's transform at the last build
  Quaternion lastRelRot;
  Vector3 builtScale;     // lossy scale the shape was built with
  int layer = 0;
  bool trigger = false;
  // Kept from the collider: its kind cannot be asked once it is being destroyed.
  bool wheel = false;
  bool shapeDirty = true;
  bool pendingAttach = true;
  bool inWorld = false;
  bool concave = false;
  int pairCount = 0;
  // Whether anyone hears the collider's contacts, for the structure version and the scene layout
  // (which collider has which body) it was worked out at.
  uint64_t wantStructure = 0, wantLayout = 0;
  bool wants = false;
  // Contact receivers of the collider's object ([0]) and of its body's object ([1]), gathered at
  // a structure version (any component list change bumps it). Shared so that a delivery keeps
  // its list while a callback makes the next one.
  struct Receiver {
    Behaviour* raw;
    Handle<Behaviour> live;
  };
  struct Receivers {
    const GameObject* go = nullptr;
    uint64_t structure = 0;
    std::shared_ptr<std::vector<Receiver>> list;
  };
  Receivers receivers[2];
};

struct JointRec;

struct BodyRec {
  PhysicsScene* scene = nullptr;
  Rigidbody* rb = nullptr;
  size_t index = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> solids;
  std::vector<ColliderRec*> triggers;
  std::vector<WheelCollider*> wheels;
  std::vector<JointRec*> joints;  // joints that use this body (either side)
  btTransform frame = btTransform::getIdentity();  // centre of mass frame in the object's space
  Vector3 autoCenter;
  Vector3 autoInertia = Vector3::one();
  Vector3 lastPos;
  Quaternion lastRot;
  Vector3 builtScale;
  btVector3 preVelocity{0, 0, 0};
  bool created = false;
  bool adopted = false;
  bool wasActive = true;
  bool inWorld = false;
  bool shapeDirty = true;
  bool hasTargetPos = false, hasTargetRot = false;
  Vector3 targetPos;
  Quaternion targetRot;
  bool dynamic() const { return rb && !rb->isKinematic(); }
};

struct JointRec {
  PhysicsScene* scene = nullptr;
  Joint* joint = nullptr;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;  // none: the world
  std::unique_ptr<btTypedConstraint> constraint;
  btJointFeedback feedback;
  // Joint frames in the objects' unscaled spaces (B: world space without a connected body),
  // fixed when the joint is first made.
  bool framed = false;
  btTransform frameA, frameB;
  bool pending = true;
  bool broken = false;
};

struct RayHitRaw {
  ColliderRec* rec;
  float fraction;
  btVector3 point, normal;
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();

  // Components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderShapeChanged(ColliderRec* r);
  void ColliderFilterChanged(ColliderRec* r);  // trigger flag: re-attached
  void MaterialsChanged();  // contact friction and bounce are recomputed every step from now on
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void BodyChanged(BodyRec* b);  // mass, kinematic, centre of mass...: rebuilt at the next flush
  void ApplyBodySettings(BodyRec* b);  // cheap settings (drag, gravity, constraints) at once
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void JointChanged(JointRec* j);
  void ObjectDestroyed(GameObject& go);

  // Makes every pending change.
  void Flush() {
    if (dirty_) FlushNow();
  }
  void SyncTransforms();
  void Step(float dt);

  // Queries (ray length clamped to a finite far distance).
  void RayAll(const btVector3& from, const btVector3& to, int mask, bool triggers, bool closestOnly,
              std::vector<RayHitRaw>& out);
  void SweepSphere(const btVector3& from, const btVector3& to, float radius, int mask, bool triggers,
                   bool closestOnly, std::vector<RayHitRaw>& out);
  void Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool triggers, bool firstOnly,
               std::vector<ColliderRec*>& out);
  RaycastHit MakeHit(const RayHitRaw& raw, float length) const;
  // btCollisionWorld::rayTest, the same candidates in the same order; the narrow answer of a
  // collider's own convex object is kept for a ray that repeats while the object stays put.
  void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
  void RayTestObject(const btTransform& from, const btTransform& to, btCollisionObject* o,
                     btCollisionWorld::RayResultCallback& cb);

  // Ignore pairs.
  void SetIgnore(Collider* a, Collider* b, bool ignore);
  bool IsIgnored(uint32_t a, uint32_t b) const;
  void RefilterAll();

  void SetGravity(Vector3 g);
  bool ShouldCollide(const ColliderRec* a, const ColliderRec* b) const;
  bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  ColliderRec* RecFor(const btCollisionObject* obj, int childIndex) const;
  ColliderRec* RecForShape(const btCollisionObject* obj, const btCollisionShape* shape, int childIndex) const;
  BodyRec* BodyOf(const btCollisionObject* obj) const;
  // Nearest enabled body in the object's parents (itself included).
  BodyRec* ResolveBody(const Collider* c) const;

  static ColliderRec* RecOf(const Collider* c) { return c->rec_; }
  btDiscreteDynamicsWorld* world() { return world_.get(); }
  float stepTime() const { return stepTime_; }

  // Wheels.
  void StepWheels(float dt);
  // Joints.
  void StepSpringJoints(float dt);
  void CheckJointBreaks(float dt);

 private:
  void FlushNow();
  void AttachCollider(ColliderRec* r);
  void DetachCollider(ColliderRec* r);
  void BuildShape(ColliderRec* r);
  void AddOwnObject(ColliderRec* r);
  void RemoveOwnObject(ColliderRec* r);
  void RebuildBody(BodyRec* b);
  void RemoveBodyFromWorld(BodyRec* b);
  void AddBodyToWorld(BodyRec* b);
  void UpdateBodyTriggers(BodyRec* b);
  void PollTransforms();
  void PollCollider(ColliderRec* r);
  void WriteBack();
  void GatherAndDeliverContacts();
  void DropPairsOf(ColliderRec* r);
  void BuildJoint(JointRec* j);
  void DestroyConstraint(JointRec* j);
  void Refilter(btCollisionObject* obj);
  btTransform BodyWorldFrame(const BodyRec* b) const;  // frame of the body's transform pose

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  // Colliders polled every step: all but static ones with their own collision object, which are
  // looked at only when their transforms move. Rebuilt whenever the layout (which collider has a
  // body or an object in the world) or the structure version (layers) changed.
  std::vector<ColliderRec*> polled_;
  uint64_t layout_ = 1, polledLayout_ = 0, polledStructure_ = 0;
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<JointRec>> joints_;
  uint32_t nextId_ = 1;
  bool dirty_ = false;
  float stepTime_ = 0.02f;
  uint64_t matrixVersion_ = 0;
  std::vector<uint64_t> ignored_;  // sorted pair keys
  std::vector<std::unique_ptr<btCollisionShape>> graveyard_;  // replaced shapes, freed after a flush
  std::vector<std::unique_ptr<btTriangleMesh>> triGraveyard_;

  // One object's answer to one ray (hash slots). Valid for the layout it was made at (objects
  // and shapes are only replaced with a layout change) and the object's pose at the time.
  struct RayMemo {
    const btCollisionObject* object = nullptr;
    uint64_t layout = 0;
    btVector3 from, to;
    btTransform pose;
    unsigned flags = 0;
    bool hit = false;
    float fraction = 1;
    btVector3 normal;
  };
  std::vector<RayMemo> rayMemo_;
  std::vector<const btDbvtNode*> rayStack_;  // for the broadphase walk

  struct PairState {
    Handle<Collider> a, b;
    ColliderRec* ra;
    ColliderRec* rb;
    bool trigger;
    uint64_t stamp;       // last step the pair touched (0: not yet reported)
    uint64_t touchStamp;  // step of touchIndex
    size_t touchIndex;
  };
  std::unordered_map<uint64_t, PairState> pairs_;
  struct Touch {  // a touching pair found in this step
    ColliderRec* a;
    ColliderRec* b;
    PairState* state;  // stable: nothing is erased while gathering
    bool trigger;
    bool wanted;
    std::vector<ContactPoint> points;
    btVector3 impulse{0, 0, 0};
  };
  std::vector<Touch> touches_;  // this step's first; the rest keep their buffers
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    bool trigger;
    Handle<Collider> a, b;
    // Contacts seen from a (normals towards a).
    std::vector<ContactPoint> points;
    Vector3 impulseOnA;
    Vector3 velA, velB;
  };
  // Buffers kept between steps (a delivery takes them; a nested one would make its own).
  std::vector<Event> events_;
  std::vector<ContactPoint> collisionContacts_;
  uint64_t stepCount_ = 0;
  bool delivering_ = false;
  friend struct ColliderRec;
};

// The simulation hooked into the frame.
class PhysicsModule : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Physics; }
  PhysicsModule();
  ~PhysicsModule() override;
  void OnFixedStep() override;
  void OnObjectDestroyed(GameObject& go) override;
  PhysicsScene& scene() { return *scene_; }

 private:
  std::unique_ptr<PhysicsScene> scene_;
};

PhysicsScene& CurrentScene();

// Pose of a point in ct's local space, in the unscaled space of bodyT (false: ct is not below it).
bool RelativePose(const Transform* ct, const Transform* bodyT, Vector3 point, Vector3& pos, Quaternion& rot);
btTransform ColliderWorldPose(const ColliderRec* r);
Vector3 ClosestPointOn(const Collider* c, Vector3 pos, Quaternion rot, Vector3 scale, Vector3 p);

inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

}  // namespace engine::physics_detail
