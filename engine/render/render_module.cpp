#include "engine/render/render_module.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

template <typename T>
void AddOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <typename T>
void Remove(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// The project's quality table: ten presets, of which the game uses 6 to 9.
std::vector<QualityLevel> DefaultQuality() {
  struct Row {
    const char* name;
    int lights;
    ShadowQuality shadows;
    float shadowDistance;
    int aa;
    float lodBias;
    int textureLimit;
    bool soft;
  };
  static const Row rows[] = {
      {"Fastest", 0, ShadowQuality::Disable, 15, 0, 0.3f, 1, false},
      {"Fast", 0, ShadowQuality::Disable, 20, 0, 0.4f, 0, false},
      {"Simple", 1, ShadowQuality::HardOnly, 20, 0, 0.7f, 0, false},
      {"Good", 2, ShadowQuality::All, 40, 0, 1.0f, 0, false},
      {"Beautiful", 3, ShadowQuality::All, 70, 2, 1.5f, 0, true},
      {"Fantastic", 4, ShadowQuality::All, 150, 2, 2.0f, 0, true},
      {"Low", 0, ShadowQuality::Disable, 20, 0, 0.4f, 1, false},
      {"Mid", 1, ShadowQuality::HardOnly, 40, 0, 0.7f, 0, false},
      {"High", 2, ShadowQuality::All, 70, 2, 1.0f, 0, false},
      {"Ultra", 4, ShadowQuality::All, 150, 4, 1.5f, 0, true},
  };
  std::vector<QualityLevel> out;
  for (const Row& r : rows) {
    QualityLevel q;
    q.name = r.name;
    q.pixelLightCount = r.lights;
    q.shadows = r.shadows;
    q.shadowDistance = r.shadowDistance;
    q.antiAliasing = r.aa;
    q.lodBias = r.lodBias;
    q.masterTextureLimit = r.textureLimit;
    q.softParticles = r.soft;
    out.push_back(q);
  }
  return out;
}

}  // namespace

RenderModule::RenderModule() : quality(DefaultQuality()), qualityLevel(6) {}

void RenderModule::AddCamera(Camera* c) { AddOnce(cameras_, c); }
void RenderModule::RemoveCamera(Camera* c) { Remove(cameras_, c); }
void RenderModule::AddLight(Light* l) { AddOnce(lights_, l); }
void RenderModule::RemoveLight(Light* l) { Remove(lights_, l); }
void RenderModule::AddRenderer(Renderer* r) {
  if (r->registrySlot_ >= 0) return;
  // Holes lie from the first one on, and compacting moves only what follows it: closing them
  // once they fill half of that stretch costs at most twice the removals, and keeps the
  // renderers that come and go in a short tail instead of a list that grows to twice its size.
  if (holes_ > 0 && holes_ * 2 > renderers_.size() - firstHole_) CompactRenderers();
  r->registrySlot_ = static_cast<int64_t>(renderers_.size());
  renderers_.push_back(r);
  if (!r->boxFollowsPose_) {
    if (everyFrameHoles_ > everyFrame_.size() / 2) {
      size_t out = 0;
      for (Renderer* e : everyFrame_)
        if (e) {
          e->everyFrameSlot_ = static_cast<int64_t>(out);
          everyFrame_[out++] = e;
        }
      everyFrame_.resize(out);
      everyFrameHoles_ = 0;
    }
    r->everyFrameSlot_ = static_cast<int64_t>(everyFrame_.size());
    everyFrame_.push_back(r);
  }
  joined_ = true;
}

void RenderModule::RemoveRenderer(Renderer* r) {
  if (r->registrySlot_ < 0) return;
  const auto slot = static_cast<size_t>(r->registrySlot_);
  renderers_[slot] = nullptr;
  if (slot < firstHole_) firstHole_ = slot;
  r->registrySlot_ = -1;
  ++holes_;
  if (r->everyFrameSlot_ >= 0) {
    everyFrame_[static_cast<size_t>(r->everyFrameSlot_)] = nullptr;
    r->everyFrameSlot_ = -1;
    ++everyFrameHoles_;
  }
}

void RenderModule::CompactRenderers() const {
  // Only the renderers after the first hole move (and learn their new slots).
  size_t out = std::min(firstHole_, renderers_.size());
  for (size_t i = out; i < renderers_.size(); ++i)
    if (Renderer* r = renderers_[i]) {
      r->registrySlot_ = static_cast<int64_t>(out);
      renderers_[out++] = r;
    }
  renderers_.resize(out);
  holes_ = 0;
  firstHole_ = SIZE_MAX;
}

namespace {
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));
Lanes Load(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}
bool AnySet(LaneMask m) {
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m)) != 0;
#else
  return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}
}  // namespace

// GeometryUtility::TestPlanesAABB for each camera, four planes at a time (the same sums in the
// same order, so the same answers), then the camera's layer mask and distance.
bool RenderModule::Sees(const Bounds& b, int layer) const {
  const Vector3 c = b.center(), e = b.extents();
  const int layerBit = 1 << layer;
  for (const CullView& v : views_) {
    if (!(v.mask & layerBit)) continue;
    auto behind = [&](int g) {
      Lanes dot = Load(v.nx + g) * c.x + Load(v.ny + g) * c.y + Load(v.nz + g) * c.z;
      Lanes reach = Load(v.ax + g) * e.x + Load(v.ay + g) * e.y + Load(v.az + g) * e.z;
      return (dot + Load(v.d + g)) + reach < 0.0f;
    };
    if (AnySet(behind(0) | behind(4))) continue;
    float cull = v.cullDistances[layer];
    if (cull > 0.0f && std::sqrt(b.SqrDistance(v.at)) > cull) continue;
    return true;
  }
  return false;
}

// A renderer whose box, layer and state are unchanged under an unchanged view keeps its last
// answer.
void RenderModule::Cull(Renderer* r, double now) {
  if (r->isTrail_) static_cast<TrailRenderer*>(r)->Record(now);
  bool seen = false;
  if (r->isActiveAndEnabled()) {
    Bounds b = r->bounds();
    if (r->boxFollowsPose_) r->gameObject()->transform()->WatchPose(Transform::kRenderWatcher);
    int layer = r->gameObject()->layer() & 31;
    if (r->cullEpoch_ == viewEpoch_ && r->cullLayer_ == layer && std::memcmp(&b, &r->cullBounds_, sizeof(Bounds)) == 0) {
      seen = r->cullSeen_;
    } else {
      seen = Sees(b, layer);
      r->cullEpoch_ = viewEpoch_;
      r->cullLayer_ = layer;
      r->cullBounds_ = b;
      r->cullSeen_ = seen;
    }
  } else {
    r->cullEpoch_ = 0;
  }
  r->visible_ = seen;
}

void RenderModule::Recull(Renderer* r, double now) {
  if (r->cullEpoch_ == viewEpoch_) return;  // culled in this pass already
  if (r->cullEpoch_ == 0 || !r->isActiveAndEnabled()) return Cull(r, now);
  const bool seen = Sees(r->cullBounds_, r->cullLayer_);
  r->cullEpoch_ = viewEpoch_;
  r->cullSeen_ = seen;
  r->visible_ = seen;
}

void RenderModule::OnLateFrame() {
  double now = Time::time();
  std::vector<Camera*>& cams = cams_;
  std::vector<std::array<Plane, 6>>& planes = planes_;
  cams.clear();
  planes.clear();
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) {
      cams.push_back(c);
      planes.push_back(GeometryUtility::CalculateFrustumPlanes(*c));
    }
  // What the cameras see with: while it stays the same, a renderer whose box, layer and state
  // are unchanged keeps its last answer.
  std::vector<float>& view = viewScratch_;
  view.clear();
  views_.resize(cams.size());
  for (size_t i = 0; i < cams.size(); ++i) {
    for (const Plane& p : planes[i]) view.insert(view.end(), {p.normal().x, p.normal().y, p.normal().z, p.distance()});
    Vector3 at = cams[i]->transform()->position();
    view.insert(view.end(), {at.x, at.y, at.z, static_cast<float>(cams[i]->cullingMask)});
    view.insert(view.end(), cams[i]->layerCullDistances.begin(), cams[i]->layerCullDistances.end());
    CullView& v = views_[i];
    for (int k = 0; k < 8; ++k) {
      const Vector3 n = k < 6 ? planes[i][k].normal() : Vector3::zero();
      v.nx[k] = n.x;
      v.ny[k] = n.y;
      v.nz[k] = n.z;
      v.d[k] = k < 6 ? planes[i][k].distance() : 0.0f;
      v.ax[k] = std::fabs(n.x);
      v.ay[k] = std::fabs(n.y);
      v.az[k] = std::fabs(n.z);
    }
    v.mask = cams[i]->cullingMask;
    v.at = at;
    v.cullDistances = cams[i]->layerCullDistances;
  }
  if (view.size() != lastView_.size() ||
      (!view.empty() && std::memcmp(view.data(), lastView_.data(), view.size() * sizeof(float)) != 0)) {
    lastView_.swap(view);
    ++viewEpoch_;
  }
  // A change of structure during the pass makes the next one whole.
  const uint64_t structure = detail::structureVersion;
  if (!joined_ && passStructure_ == structure) {
    // Nothing but poses (and perhaps the view) changed: renderers on moved transforms and those
    // whose boxes have other inputs look again; the others keep their boxes and layers.
    auto moved = [&](Transform* t) {
      if (!t->alive()) return;
      for (const auto& c : t->gameObject()->components()) {
        auto* r = ComponentCast<Renderer>(c.get());
        if (r && r->boxFollowsPose_ && r->registrySlot_ >= 0) Cull(r, now);
      }
    };
    if (passEpoch_ == viewEpoch_) {
      for (size_t i = 0; i < everyFrame_.size(); ++i)
        if (Renderer* r = everyFrame_[i]) Cull(r, now);
      Transform::TakeMoved(Transform::kRenderWatcher, moved);
      return;
    }
    // A new view: every renderer is tested again, the moved ones with new boxes first.
    Transform::TakeMoved(Transform::kRenderWatcher, moved);
    passEpoch_ = viewEpoch_;
    const std::vector<Renderer*>& list = renderers();
    for (size_t i = 0; i < list.size(); ++i) {
      Renderer* r = list[i];
      if (!r) continue;
      if (r->boxFollowsPose_)
        Recull(r, now);
      else
        Cull(r, now);
    }
    return;
  }
  Transform::ForgetMoved(Transform::kRenderWatcher);
  joined_ = false;
  passEpoch_ = viewEpoch_;
  const std::vector<Renderer*>& list = renderers();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // Staged look-ahead: the renderers a little ahead, then their objects and transforms.
    if (i + 16 < n) {
      const char* ahead = reinterpret_cast<const char*>(list[i + 16]);
      if (ahead)
        for (size_t off = 0; off < sizeof(MeshRenderer); off += 64) __builtin_prefetch(ahead + off);
    }
    if (i + 8 < n)
      if (Renderer* ahead = list[i + 8]) {
        const GameObject* go = ahead->gameObject();
        __builtin_prefetch(go);
        __builtin_prefetch(reinterpret_cast<const char*>(go) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(go) + 128);
      }
    if (i + 4 < n)
      if (Renderer* ahead = list[i + 4]) {
        const char* t = reinterpret_cast<const char*>(ahead->gameObject()->transform());
        for (size_t off = 0; off < sizeof(Transform); off += 64) __builtin_prefetch(t + off);
      }
    Renderer* r = list[i];
    if (!r) continue;  // removed meanwhile
    Cull(r, now);
  }
  passStructure_ = structure;
}

void RenderModule::OnEndOfFrame() {
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [](const std::unique_ptr<Object>& o) { return !o->alive(); }),
               owned_.end());
}

// ---- lights ----

std::vector<Light*> Light::GetLights() {
  std::vector<Light*> out;
  for (Light* l : RenderModule::Get().lights())
    if (l->isActiveAndEnabled()) out.push_back(l);
  return out;
}
void Light::OnEnable() { RenderModule::Get().AddLight(this); }
void Light::OnDisable() { RenderModule::Get().RemoveLight(this); }

// ---- render settings ----

namespace {
RenderModule::Fog& F() { return RenderModule::Get().settings; }
}  // namespace

bool RenderSettings::fog() { return F().on; }
void RenderSettings::set_fog(bool on) { F().on = on; }
Color RenderSettings::fogColor() { return F().color; }
void RenderSettings::set_fogColor(Color c) { F().color = c; }
FogMode RenderSettings::fogMode() { return F().mode; }
void RenderSettings::set_fogMode(FogMode m) { F().mode = m; }
float RenderSettings::fogDensity() { return F().density; }
void RenderSettings::set_fogDensity(float d) { F().density = d; }
float RenderSettings::fogStartDistance() { return F().start; }
void RenderSettings::set_fogStartDistance(float d) { F().start = d; }
float RenderSettings::fogEndDistance() { return F().end; }
void RenderSettings::set_fogEndDistance(float d) { F().end = d; }
Color RenderSettings::ambientLight() { return F().ambient; }
void RenderSettings::set_ambientLight(Color c) { F().ambient = c; }
float RenderSettings::ambientIntensity() { return F().ambientIntensity; }
void RenderSettings::set_ambientIntensity(float i) { F().ambientIntensity = i; }
Material* RenderSettings::skybox() { return F().skybox.get(); }
void RenderSettings::set_skybox(Material* m) { F().skybox = m; }

}  // namespace engine
