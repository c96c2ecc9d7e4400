#pragma once
// The rendering state of the world: enabled cameras, lights and renderers, fog and quality
// settings, and the materials, meshes and textures made at run time. Each frame, after the
// late-update hooks, trails record their points and renderers learn whether a camera sees them;
// the desktop front end draws from this state. Reset with the world.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/plane.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/scene/world.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class TrailRenderer;

class RenderModule final : public WorldModule {
 public:
  RenderModule();
  static RenderModule& Get() { return World::Current().Module<RenderModule>(); }

  void OnLateFrame() override;
  void OnEndOfFrame() override;
  ModuleOrder order() const override { return ModuleOrder::Render; }

  // A material, mesh or texture made at run time; it lives until destroyed or the world ends.
  template <typename T, typename... A>
  T* Create(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    owned_.push_back(std::move(p));
    return raw;
  }
  size_t ownedCount() const { return owned_.size(); }

  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void AddLight(Light* l);
  void RemoveLight(Light* l);
  const std::vector<Light*>& lights() const { return lights_; }
  // Renderers keep their place in the list, so adding and removing one costs the same at any
  // count; the list keeps the order in which they were added.
  void AddRenderer(Renderer* r);
  void RemoveRenderer(Renderer* r);
  const std::vector<Renderer*>& renderers() const {
    if (holes_) CompactRenderers();
    return renderers_;
  }

  struct Fog {
    bool on = false;
    Color color = {0.5f, 0.5f, 0.5f, 1.0f};
    FogMode mode = FogMode::ExponentialSquared;
    float density = 0.01f;
    float start = 0.0f;
    float end = 300.0f;
    Color ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    Handle<Material> skybox;
  } settings;

  Handle<Material> defaultMaterial;
  std::vector<QualityLevel> quality;
  int qualityLevel = 0;
  int globalMaximumLOD = INT_MAX;

 private:
  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  void CompactRenderers() const;
  mutable std::vector<Renderer*> renderers_;  // null where one was removed, until compacted
  mutable size_t holes_ = 0;
  mutable size_t firstHole_ = SIZE_MAX;  // renderers before it keep their slots when compacting
  // Renderers whose boxes may change without their transforms moving (all but mesh renderers).
  std::vector<Renderer*> everyFrame_;
  size_t everyFrameHoles_ = 0;
  // What the last culling pass saw: while the view and the structure stay the same and no
  // renderer joined, a pass looks only at moved transforms and the every-frame renderers.
  uint64_t passEpoch_ = 0;
  uint64_t passStructure_ = 0;
  bool joined_ = true;
  // One enabled camera as culling tests against it: the frustum planes by component (two groups
  // of four, the last two padded with planes that pass everything), their absolute normals, and
  // what else decides whether it sees a layer.
  struct CullView {
    alignas(16) float nx[8], ny[8], nz[8], d[8], ax[8], ay[8], az[8];
    int mask;
    Vector3 at;
    std::array<float, 32> cullDistances;
  };
  bool Sees(const Bounds& b, int layer) const;
  // Records a trail's point and works out whether a camera sees the renderer.
  void Cull(Renderer* r, double now);
  // Cull for a renderer whose box and layer are known to be as when it was last culled.
  void Recull(Renderer* r, double now);
  std::vector<Camera*> cams_;
  std::vector<std::array<Plane, 6>> planes_;
  std::vector<CullView> views_;
  std::vector<float> lastView_, viewScratch_;
  uint64_t viewEpoch_ = 1;  // changes whenever what the cameras see with changes
};

}  // namespace engine
