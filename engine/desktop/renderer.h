#pragma once
// Draws the engine's rendering state with OpenGL 3.3 core: every enabled camera in depth order
// (viewport, clip planes, field of view or orthographic size, render-texture targets, clear
// modes, culling mask and layer distances), mesh renderers with simple lit materials (colour,
// main texture with offset and scale, property blocks), primitives for mesh renderers without
// a mesh, skinned meshes in their bind pose, line and trail ribbons, sprites, particles as
// billboards, fog and up to eight lights; then the screen-space UI canvases on top (images with
// sprites and fills, text, canvas-group alpha).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/desktop/font.h"
#include "engine/desktop/gpu_cache.h"
#include "engine/desktop/shader_program.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"

namespace engine {
class Camera;
class Renderer;
class Text;
class Image;
}  // namespace engine

namespace engine::desktop {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int items = 0;      // renderers, particle systems and UI graphics drawn
  int culled = 0;     // renderers left out by a camera's mask, distance or frustum
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Needs a current GL 3.3 context with its functions loaded. False with the reason.
  bool Init(std::string* error);
  void Release();

  // Draws every camera into framebuffer `fbo` of the screen's size (render-texture cameras
  // into their textures first).
  void DrawCameras(unsigned fbo, int width, int height);
  // Draws the screen-space canvases over framebuffer `fbo` of the screen's size.
  void DrawCanvases(unsigned fbo, int width, int height);

  const RenderStats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }
  FontLibrary& fonts() { return fonts_; }
  GpuCache& cache() { return cache_; }

 private:
  struct Vertex {
    float x, y, z, nx, ny, nz, u, v, r, g, b, a;
  };
  struct UIVertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Item;

  void DrawCamera(Camera& camera, unsigned screenFbo, int screenW, int screenH, std::vector<Item>& items);
  void Collect(Camera& camera, std::vector<Item>& items);
  void SetFrame(Camera& camera);
  void DrawItems(const std::vector<const Item*>& items);
  void DrawItem(const Item& item);
  void SetItemState(const Item& item);
  void DrawDynamic(const std::vector<Vertex>& verts, const std::vector<uint32_t>& indices);
  void AddRibbon(const std::vector<Vector3>& points, float startWidth, float endWidth, Color startColor,
                 Color endColor, bool loop, std::vector<Vertex>& verts, std::vector<uint32_t>& idx) const;

  void DrawImage(const Image& image, Rect r, Color c);
  void DrawText(const Text& text, Rect r);
  void PushQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, Color c);
  void PushUI(const UIVertex& v) { ui_.push_back(v); }
  void FlushUI(unsigned texture);

  ShaderProgram lit_, ui_program_;
  struct {
    int viewProj, tex, lit, round, ambient, lightCount, lightMask, lightPos,
        lightColor, lightSpot, camPos, fogMode, fogColor, fogParams;
  } u_{};
  struct {
    int screen, tex;
  } uu_{};
  unsigned dynVao_ = 0, dynVbo_ = 0, dynEbo_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned instVbo_ = 0;          // per-instance values of the current instanced draw
  std::vector<float> instances_;
  GpuCache cache_;
  FontLibrary fonts_;
  RenderStats stats_;
  std::vector<UIVertex> ui_;
  unsigned uiTexture_ = 0;
  int uiW_ = 0, uiH_ = 0;
  Vector3 camPos_, camForward_;
  Matrix4x4 view_;
  bool ready_ = false;
};

}  // namespace engine::desktop
