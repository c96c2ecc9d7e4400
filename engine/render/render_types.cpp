#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/serialization/type_registry.h"

namespace engine {

void RegisterRenderTypes() {
  RegisterType<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("targetTexture", &Camera::targetTexture);
  RegisterType<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("cullingMask", &Light::cullingMask);

  RegisterType<Renderer>("Renderer")
      .Property(
          "sharedMaterials",
          [](const Renderer* r) {
            std::vector<Handle<Material>> out;
            for (Material* m : r->sharedMaterials()) out.emplace_back(m);
            return out;
          },
          [](Renderer* r, std::vector<Handle<Material>> v) {
            std::vector<Material*> mats;
            for (auto& h : v) mats.push_back(h.get());
            r->set_sharedMaterials(mats);
          })
      .Field("shadowCastingMode", &Renderer::shadowCastingMode)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder);
  RegisterType<MeshFilter>("MeshFilter")
      .Property(
          "sharedMesh", [](const MeshFilter* f) { return Handle<Mesh>(f->sharedMesh()); },
          [](MeshFilter* f, Handle<Mesh> m) { f->set_sharedMesh(m.get()); });
  RegisterType<MeshRenderer>("MeshRenderer").Base<Renderer>();
  RegisterType<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone)
      .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
  RegisterType<SpriteRenderer>("SpriteRenderer")
      .Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
  RegisterType<LineRenderer>("LineRenderer")
      .Base<Renderer>()
      .Property(
          "positions", [](const LineRenderer* l) { return l->GetPositions(); },
          [](LineRenderer* l, std::vector<Vector3> p) { l->SetPositions(p); })
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
  RegisterType<TrailRenderer>("TrailRenderer")
      .Base<Renderer>()
      .Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor);
}

}  // namespace engine
