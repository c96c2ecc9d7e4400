#pragma once
// World queries and project-wide physics settings. Queries see colliders as of the last fixed
// step, plus colliders added or changed since (SyncTransforms also takes moved transforms).
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;
  using QTI = QueryTriggerInteraction;

  static Vector3 gravity();
  static void set_gravity(Vector3 g);
  // Whether queries report triggers when asked with QueryTriggerInteraction::UseGlobal.
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool on);

  // Rays: the nearest hit. Infinite distances are allowed.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QTI q = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  // Every collider the ray crosses, one hit each, in no particular order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  // As RaycastAll into the caller's buffer; hits beyond its size are dropped. Returns the count.
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                             int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                             QTI q = QTI::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                       QTI q = QTI::UseGlobal);

  // A swept sphere: the first collider it touches. Colliders the sphere overlaps at its start
  // are not reported.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                         int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                         int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance = Mathf::Infinity,
                                               int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                                               int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);

  // Colliders touching or inside a volume, in no particular order.
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                              QTI q = QTI::UseGlobal);
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation = Quaternion::identity(),
                                           int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  // A capsule between the centres of its two end spheres.
  static std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                               int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                          QTI q = QTI::UseGlobal);
  static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                       int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
  static bool CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask = DefaultRaycastLayers,
                           QTI q = QTI::UseGlobal);

  // The point on collider, placed at position/rotation, nearest to point.
  static Vector3 ClosestPoint(Vector3 point, const Collider* collider, Vector3 position, Quaternion rotation);

  // Contacts between two colliders (both directions), and between two layers.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Takes transforms moved since the last step into the simulation now.
  static void SyncTransforms();

  // Project settings from a JSON document:
  //   {"layers": {"8": "Terrain", ...}, "ignoreLayerCollisions": [["A", "B"], ...],
  //    "gravity": [0, -9.81, 0], "queriesHitTriggers": true}
  // Layers may be given by name or number. A broken document logs an error and changes nothing.
  static bool LoadSettings(std::string_view json);
  // Back to the defaults (all layers collide, gravity -9.81 on y, triggers hit by queries).
  static void ResetSettings();
};

}  // namespace engine
