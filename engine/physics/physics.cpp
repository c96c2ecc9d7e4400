// The static query and settings API.
#include "engine/physics/physics.h"

#include <limits>
#include <optional>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/serialization/json.h"
#include "engine/physics/bullet_private.h"

namespace engine {

using physics_detail::CurrentScene;
using physics_detail::FromBt;
using physics_detail::GlobalSettings;
using physics_detail::PhysicsScene;
using physics_detail::RayHitRaw;
using physics_detail::ToBt;

namespace {

constexpr float kFar = 10000.0f;  // longest ray or sweep, metres

// UseGlobal reads the setting when the query runs, so a change to queriesHitTriggers affects the
// next query. An explicit Collide overrides the setting, and the remaining values leave triggers
// out.
bool Triggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return GlobalSettings().queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}

// Turns a caller's distance into a usable length: 25 stays 25, infinity becomes 10000, and zero or
// a negative distance becomes 0. The negated comparison also catches NaN, which would pass a plain
// "<= 0" test.
float Length(float maxDistance) {
  if (!(maxDistance > 0)) return 0;
  return std::min(maxDistance, kFar);
}

// Runs a ray; returns the length used (0: nothing to do).
float CastRay(Vector3 origin, Vector3 direction, float maxDistance, int mask, QueryTriggerInteraction q, bool closest,
          std::vector<RayHitRaw>& out) {
  Vector3 dir = direction.normalized();
  float len = Length(maxDistance);
  // The direction is normalized first, so its length never scales the distance: direction (0, 0,
  // 5) with distance 10 ends 10 metres away, not 50. With no direction or no length the scene is
  // not queried and out is left as it was, so callers judge a miss by the empty list.
  if (len <= 0 || dir.sqrMagnitude() == 0) return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  CurrentScene().RayAll(from, to, mask, Triggers(q), closest, out);
  return len;
}

// The sphere counterpart of CastRay, with the same clamping and early exit. The length limits the
// travel of the sphere's centre, so its surface reaches up to radius further.
float Sweep(Vector3 origin, float radius, Vector3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
            bool closest, std::vector<RayHitRaw>& out) {
  Vector3 dir = direction.normalized();
  float len = Length(maxDistance);
  if (len <= 0 || dir.sqrMagnitude() == 0) return 0;
  CurrentScene().SweepSphere(ToBt(origin), ToBt(origin + dir * len), radius, mask, Triggers(q), closest, out);
  return len;
}

std::vector<Collider*> ToColliders(const std::vector<physics_detail::ColliderRec*>& recs) {
  std::vector<Collider*> out;
  out.reserve(recs.size());
  for (auto* r : recs) out.push_back(r->collider);
  return out;
}

// Shared tail of the OverlapSphere, OverlapBox and OverlapCapsule queries. The shape is used only
// during the call, which is why those callers can build it on the stack.
std::vector<Collider*> OverlapShape(btCollisionShape& shape, const btTransform& pose, int mask,
                                    QueryTriggerInteraction q) {
  std::vector<physics_detail::ColliderRec*> recs;
  CurrentScene().Overlap(shape, pose, mask, Triggers(q), false, recs);
  return ToColliders(recs);
}

// Places a Y-aligned capsule so that its axis runs from p0 to p1. For (0, 0, 0) and (0, 0, 4) the
// centre is (0, 0, 2), halfHeight is 2 and up is turned onto +Z. When the points coincide there is
// no axis to turn to, so the rotation stays identity and the capsule shrinks to a sphere.
btTransform CapsulePose(Vector3 p0, Vector3 p1, float& halfHeight) {
  Vector3 mid = (p0 + p1) * 0.5f;
  Vector3 axis = p1 - p0;
  halfHeight = axis.magnitude() * 0.5f;
  Quaternion rot = halfHeight > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis) : Quaternion::identity();
  return ToBt(mid, rot);
}

}  // namespace

Vector3 Physics::gravity() { return GlobalSettings().gravity; }

// Both copies must change together: the settings hold the value that gravity() returns, while the
// current scene is told separately.
void Physics::set_gravity(Vector3 g) {
  GlobalSettings().gravity = g;
  CurrentScene().SetGravity(g);
}

bool Physics::queriesHitTriggers() { return GlobalSettings().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool on) { GlobalSettings().queriesHitTriggers = on; }

// The hit is built and thrown away; the overload that returns it does the work.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QTI q) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
  std::vector<RayHitRaw> raw;
  float len = CastRay(origin, direction, maxDistance, layerMask, q, true, raw);
  // Cleared before the test, so a miss leaves a default hit rather than the result of an earlier
  // query.
  hit = RaycastHit();
  if (raw.empty()) return false;
  // In closest mode only the first entry is used. MakeHit is given the clamped length that the ray
  // really covered, not maxDistance, which may be infinite.
  hit = CurrentScene().MakeHit(raw[0], len);
  return true;
}

bool Physics::Raycast(const engine::Ray& ray, float maxDistance, int layerMask, QTI q) {
  return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

bool Physics::Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
  return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QTI q) {
  std::vector<RayHitRaw> raw;
  float len = CastRay(origin, direction, maxDistance, layerMask, q, false, raw);
  std::vector<RaycastHit> out;
  out.reserve(raw.size());
  for (auto& r : raw) out.push_back(CurrentScene().MakeHit(r, len));
  return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const engine::Ray& ray, float maxDistance, int layerMask, QTI q) {
  return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

// All hits are gathered in a local list first and then converted into the caller's span. The
// return value counts the entries written, not the hits found: five hits with room for three
// return 3. Entries past that count keep their old contents, so callers must not read beyond it.
int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QTI q) {
  std::vector<RayHitRaw> raw;
  float len = CastRay(origin, direction, maxDistance, layerMask, q, false, raw);
  size_t n = std::min(raw.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = CurrentScene().MakeHit(raw[i], len);
  return static_cast<int>(n);
}

int Physics::RaycastNonAlloc(const engine::Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QTI q) {
  return RaycastNonAlloc(ray.origin(), ray.direction(), results, maxDistance, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QTI q) {
  RaycastHit h;
  return Linecast(start, end, h, layerMask, q);
}

// The unnormalized difference serves as the direction, since CastRay normalizes it, and its
// magnitude is the distance. From (0, 0, 0) to (0, 3, 4) that is a ray of length 5. Equal end
// points report no hit. The 10000 metre limit on rays applies here too, measured from start.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QTI q) {
  Vector3 d = end - start;
  hit = RaycastHit();
  float len = d.magnitude();
  if (len <= 0) return false;
  return Raycast(start, d, hit, len, layerMask, q);
}

// Follows the same pattern as Raycast: a sweep in closest mode, hit cleared on a miss, and the
// clamped length passed to MakeHit.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QTI q) {
  std::vector<RayHitRaw> raw;
  float len = Sweep(origin, radius, direction, maxDistance, layerMask, q, true, raw);
  hit = RaycastHit();
  if (raw.empty()) return false;
  hit = CurrentScene().MakeHit(raw[0], len);
  return true;
}

bool Physics::SphereCast(const engine::Ray& ray, float radius, float maxDistance, int layerMask, QTI q) {
  RaycastHit h;
  return SphereCast(ray.origin(), radius, ray.direction(), h, maxDistance, layerMask, q);
}

bool Physics::SphereCast(const engine::Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QTI q) {
  return SphereCast(ray.origin(), radius, ray.direction(), hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QTI q) {
  std::vector<RayHitRaw> raw;
  float len = Sweep(origin, radius, direction, maxDistance, layerMask, q, false, raw);
  std::vector<RaycastHit> out;
  for (auto& r : raw) out.push_back(CurrentScene().MakeHit(r, len));
  return out;
}

std::vector<RaycastHit> Physics::SphereCastAll(const engine::Ray& ray, float radius, float maxDistance, int layerMask,
                                               QTI q) {
  return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QTI q) {
  // Zero and negative radii become 0.0001, so the query acts almost as a point test and Bullet
  // never gets an empty shape.
  btSphereShape s(std::max(radius, 1e-4f));
  return OverlapShape(s, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, q);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QTI q) {
  // Negative half extents count as their absolute value, and flat sides are thickened to 0.0001 so
  // the box keeps some volume on each axis.
  Vector3 h = Vector3::Max(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)),
                           Vector3(1e-4f, 1e-4f, 1e-4f));
  btBoxShape b(ToBt(h));
  // Bullet keeps a box's margin inside its half extents, so a margin larger than the thinnest side
  // would leave no core. A thinnest half extent of 1 gives 0.04, while 0.02 gives 0.005.
  b.setMargin(std::min(0.04f, 0.25f * std::min(h.x, std::min(h.y, h.z))));
  return OverlapShape(b, ToBt(center, orientation.normalized()), layerMask, q);
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask, QTI q) {
  float half = 0;
  btTransform pose = CapsulePose(point0, point1, half);
  // Bullet's capsule height is the distance between the centres of the end spheres, not the full
  // length. Points 4 apart with radius 0.5 give height 4 and a total length of 5.
  btCapsuleShape c(std::max(radius, 1e-4f), 2.0f * half);
  return OverlapShape(c, pose, layerMask, q);
}

// Costs as much as OverlapSphere, because the whole list is collected before it is tested for
// being empty. CheckBox and CheckCapsule work the same way.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QTI q) {
  return !OverlapSphere(position, radius, layerMask, q).empty();
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask, QTI q) {
  return !OverlapBox(center, halfExtents, orientation, layerMask, q).empty();
}

bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask, QTI q) {
  return !OverlapCapsule(start, end, radius, layerMask, q).empty();
}

// Position and rotation come from the caller, so a pose the collider is not in can be tested, but
// the scale is still that of its own transform. Without a collider the point comes back unchanged.
Vector3 Physics::ClosestPoint(Vector3 point, const Collider* collider, Vector3 position, Quaternion rotation) {
  if (!collider) return point;
  return physics_detail::ClosestPointOn(collider, position, rotation, collider->transform()->lossyScale(), point);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) {
    Log::Error("IgnoreCollision needs two different colliders.");
    return;
  }
  CurrentScene().SetIgnore(a, b, ignore);
}

// Pairs are looked up by instance ID. A null collider counts as not ignored and logs nothing,
// unlike in IgnoreCollision.
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  if (!a || !b) return false;
  return CurrentScene().IsIgnored(static_cast<uint32_t>(a->GetInstanceID()), static_cast<uint32_t>(b->GetInstanceID()));
}

// The matrix holds a row of 32 bits per layer, where a set bit means the two layers collide. Both
// rows are written to keep it symmetric: ignoring 4 and 8 clears bit 8 of row 4 and bit 4 of row
// 8. Passing the same layer twice clears its own diagonal bit, so objects on that layer ignore
// each other.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("IgnoreLayerCollision: layer numbers must be between 0 and 31.");
    return;
  }
  auto& s = GlobalSettings();
  if (ignore) {
    s.layerMatrix[layer1] &= ~(1u << layer2);
    s.layerMatrix[layer2] &= ~(1u << layer1);
  } else {
    s.layerMatrix[layer1] |= 1u << layer2;
    s.layerMatrix[layer2] |= 1u << layer1;
  }
  // Raised on each valid call, even when the bits already had the wanted value. Code that writes
  // layerMatrix directly has to do the same, as LoadSettings does.
  ++s.matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !GlobalSettings().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() { CurrentScene().SyncTransforms(); }

// Works in two phases: everything is parsed and checked into locals, then the results are applied
// from the layer names onward. A new setting should keep to this, with its failure returns placed
// before the first write.
bool Physics::LoadSettings(std::string_view text) {
  auto fail = [](const std::string& why) {
    Log::Error("Physics settings not applied: " + why);
    return false;
  };
  std::string parseError;
  std::optional<Json> parsed = ParseJson(text, parseError);
  if (!parsed) return fail("the document is not valid JSON: " + parseError);
  const Json& doc = *parsed;
  if (!doc.is_object()) return fail("the document is not a JSON object");
  // Validate everything first so that a bad document changes nothing.
  std::array<std::string, 32> names;
  // Marks which slots the document set. An empty string in names cannot show this, because a
  // document may give a layer an empty name to clear it.
  std::array<bool, 32> named{};
  if (doc.contains("layers")) {
    const Json& layers = doc["layers"];
    if (!layers.is_object()) return fail("\"layers\" must map layer numbers to names");
    for (auto& [k, v] : layers.items()) {
      char* end = nullptr;
      long n = std::strtol(k.c_str(), &end, 10);
      // An empty key needs its own test, since strtol stops at its terminator and yields 0, which
      // would pass as layer 0. The check on end rejects keys such as "7x", and numbers too big for
      // long are clamped by strtol and then fail the range test.
      if (k.empty() || *end != '\0' || n < 0 || n > 31 || !v.is_string())
        return fail("bad layer entry \"" + k + "\"");
      names[n] = v.get<std::string>();
      named[n] = true;
    }
  }
  auto layerOf = [&](const Json& v) -> int {
    // The range is tested at 64 bits before narrowing, so 4294967296 is rejected instead of
    // wrapping to layer 0.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= 31 ? static_cast<int>(v.get<uint64_t>()) : -1;
    if (v.is_number_integer()) {
      int64_t n = v.get<int64_t>();
      return n >= 0 && n <= 31 ? static_cast<int>(n) : -1;
    }
    if (!v.is_string()) return -1;
    std::string s = v.get<std::string>();
    for (int i = 0; i < 32; ++i)
      if (named[i] && names[i] == s) return i;
    // The document's own names are searched first because they are not in the table yet. With "8":
    // "Ground" under layers and the default table, the pair ["Ground", "Water"] resolves to 8 from
    // the document and 4 from here.
    return LayerMask::NameToLayer(s);
  };
  std::vector<std::pair<int, int>> ignores;
  if (doc.contains("ignoreLayerCollisions")) {
    const Json& list = doc["ignoreLayerCollisions"];
    if (!list.is_array()) return fail("\"ignoreLayerCollisions\" must be a list of layer pairs");
    for (const Json& p : list) {
      if (!p.is_array() || p.size() != 2) return fail("each ignored pair must hold two layers");
      int a = layerOf(p[0]), b = layerOf(p[1]);
      if (a < 0 || b < 0) return fail("unknown layer in ignored pair " + WriteJson(p));
      ignores.emplace_back(a, b);
    }
  }
  // A document without gravity keeps the current value, and queriesHitTriggers below is handled
  // alike.
  Vector3 gravity = GlobalSettings().gravity;
  if (doc.contains("gravity")) {
    const Json& g = doc["gravity"];
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
      return fail("\"gravity\" must be three numbers");
    float c[3];
    for (int i = 0; i < 3; ++i) {
      double d = g[i].get<double>();
      // The limit is checked as a double because a value such as 1e39 is finite there but does not
      // fit a float.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return fail("\"gravity\" must be three finite numbers");
      c[i] = static_cast<float>(d);
    }
    gravity = {c[0], c[1], c[2]};
  }
  bool hitTriggers = GlobalSettings().queriesHitTriggers;
  if (doc.contains("queriesHitTriggers")) {
    if (!doc["queriesHitTriggers"].is_boolean()) return fail("\"queriesHitTriggers\" must be true or false");
    hitTriggers = doc["queriesHitTriggers"].get<bool>();
  }
  // Layers the document does not mention keep their present names.
  for (int i = 0; i < 32; ++i)
    if (named[i]) LayerMask::SetLayerName(i, names[i]);
  auto& s = GlobalSettings();
  // Unlike gravity, the matrix does not carry over: all pairs collide again before the listed ones
  // are ignored. A document without ignoreLayerCollisions therefore also drops earlier
  // IgnoreLayerCollision calls.
  for (auto& m : s.layerMatrix) m = 0xffffffffu;
  ++s.matrixVersion;
  for (auto [a, b] : ignores) IgnoreLayerCollision(a, b, true);
  s.queriesHitTriggers = hitTriggers;
  // Goes through the setter so that the current scene receives the value as well.
  set_gravity(gravity);
  return true;
}

void Physics::ResetSettings() {
  GlobalSettings().Reset();
  LayerMask::ResetLayerNames();
  // The scene is updated only if the current world already has a physics module; otherwise just
  // the settings and layer names are reset.
  if (World::Current().FindModule<physics_detail::PhysicsModule>()) CurrentScene().SetGravity(GlobalSettings().gravity);
}

}  // namespace engine
