/*
 * Draws the scene's cameras and its canvases with OpenGL. For a camera, Collect turns renderers
 * and particle systems into Items, SetFrame uploads the view, lights and fog, and DrawItems draws
 * the opaque items and then the blended ones. Collect has to run before SetFrame, which uploads
 * the camera position Collect stored, and both must pick the same lights in the same order. Canvas
 * graphics take another path: their triangles gather in ui_, and FlushUI draws them when the
 * texture changes. Until Init has succeeded, both drawing entry points return without doing
 * anything.
 */
#include "engine/desktop/renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/content/resources.h"
#include "engine/desktop/gl_api.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::desktop {
namespace {

// Has to equal the size of the uLight arrays in the fragment shader. A light's index is also its
// bit in an item's light mask.
constexpr int kMaxLights = 8;

// Per-draw values (placement, normal matrix, tint, texture placement) are instance attributes,
// so that every item of one mesh, texture and light setting is drawn by one instanced call.
const char* kLitVertex = R"(#version 330 core
in vec3 aPos;
in vec3 aNormal;
in vec2 aUV;
in vec4 aColor;
in mat4 aModel;
in mat3 aNormalMat;
in vec4 aTint;
in vec4 aTexST;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vLocalUV;
out vec4 vColor;
flat out vec4 vTint;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = aNormalMat * aNormal;
  vUV = aUV * aTexST.xy + aTexST.zw;
  vLocalUV = aUV;
  vColor = aColor;
  vTint = aTint;
  gl_Position = uViewProj * w;
}
)";

// Attribute places: the vertex's, then the instance's (a matrix takes one place per column).
constexpr unsigned kModelAttr = 4, kNormalAttr = 8, kTintAttr = 11, kTexSTAttr = 12;
// 33 floats an instance: the model matrix at 0, the normal matrix at 16, the tint at 25 and the
// texture placement at 29. PutInstance writes this order and DrawItems gives the same offsets to
// GL, so the three change together.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4;

// A light's w tells its type: 1 directional, 2 point, 0 spot. Attenuation is (1 - (distance /
// range)^2)^2, so at half the range 0.75 * 0.75 = 0.5625 of the light is left. Normals are turned
// towards the camera because back faces are drawn too. In the fog part f is the share of the
// item's own colour that stays: linear fog from 10 to 30 gives (30 - 15) / 20 = 0.75 at distance
// 15.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vLocalUV;
in vec4 vColor;
flat in vec4 vTint;
uniform sampler2D uTex;
uniform int uLit;
uniform int uRound;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uLightMask;
uniform vec4 uLightPos[8];    // xyz position (or direction towards a directional light), w type
uniform vec4 uLightColor[8];  // rgb colour x intensity, a range
uniform vec4 uLightSpot[8];   // xyz spot direction, w cosine of the half angle
uniform vec3 uCamPos;
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;      // density, start, end
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUV) * vTint * vColor;
  if (uRound != 0) {
    float d = length(vLocalUV * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.6, 1.0, d);
  }
  if (c.a <= 0.002) discard;
  vec3 toCam = uCamPos - vWorld;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    if (dot(n, toCam) < 0.0) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      if ((uLightMask & (1 << i)) == 0) continue;
      vec3 l;
      float atten = 1.0;
      if (uLightPos[i].w == 1.0) {
        l = normalize(uLightPos[i].xyz);
      } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        l = d / max(dist, 1e-4);
        float k = clamp(1.0 - (dist * dist) / (uLightColor[i].a * uLightColor[i].a), 0.0, 1.0);
        atten = k * k;
        if (uLightPos[i].w == 0.0) {
          float s = dot(-l, normalize(uLightSpot[i].xyz));
          atten *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), s);
        }
      }
      light += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
    }
    c.rgb *= light;
  }
  if (uFogMode != 0) {
    float dist = length(toCam);
    float f;
    if (uFogMode == 1) f = (uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4);
    else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
    else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
    c.rgb = mix(uFogColor.rgb, c.rgb, clamp(f, 0.0, 1.0));
  }
  fragColor = c;
}
)";

// Positions are screen pixels with the origin at the bottom left and y up. On a screen 1280 wide,
// x = 640 becomes 640 / 1280 * 2 - 1 = 0, the middle.
const char* kUIVertex = R"(#version 330 core
in vec2 aPos;
in vec2 aUV;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUIFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Matrix4x4 is indexed by row and then column, while GL expects columns first, so GL_TRUE asks for
// the transpose on upload.
void UploadMatrix(int loc, const Matrix4x4& m) { gl::UniformMatrix4fv(loc, 1, GL_TRUE, &m.m[0][0]); }

// Layers outside 0 to 31 belong to no mask, which also keeps the shift within the width of the
// type. The mask is shifted as unsigned so that layer 31, the sign bit, behaves like the others.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

// The colour a renderer draws with: the material's "_Color" (white when unset) under the block's.
Color TintOf(const Material* m, const MaterialPropertyBlock* block) {
  static const int colorId = Shader::PropertyToID("_Color");
  Color c = Color::white();
  if (m && m->properties().HasVector(colorId)) c = m->GetColor(colorId);
  // Read after the material so that a colour set in the block replaces the material's instead of
  // multiplying it.
  if (block && block->properties().HasVector(colorId)) c = block->GetColor(colorId);
  return c;
}

// A box around a unit cube placed by m.
Bounds BoxOf(const Matrix4x4& m, Vector3 halfSize) {
  Vector3 c = m.MultiplyPoint3x4(Vector3::zero());
  Vector3 e;
  // Along a world axis the box reaches as far as the absolute entries of that matrix row times the
  // half sizes. A unit cube turned 45 degrees about z reaches 0.707 * 0.5 + 0.707 * 0.5 = 0.707
  // along x.
  for (int r = 0; r < 3; ++r)
    e[r] = std::fabs(m.m[r][0]) * halfSize.x + std::fabs(m.m[r][1]) * halfSize.y + std::fabs(m.m[r][2]) * halfSize.z;
  return Bounds(c, e * 2.0f);
}

// Looks for the font's resource path with .ttf first and .otf second. The result is empty when
// there is no font, no path or no such file, and DrawText passes that empty name on to the font
// cache. The error_code form keeps a file system error from throwing.
std::string FontFile(const Font* font) {
  if (!font) return {};
  std::string path = Resources::PathOf(*font);
  if (path.empty()) return {};
  for (const char* ext : {".ttf", ".otf"}) {
    std::string f = Resources::FilePath(path + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return {};
}

}  // namespace

// One thing to draw, in one of two forms: a cached mesh placed by model, or world-space verts and
// idx when mesh is null. Sprites, lines and trails multiply their colour into the vertices and set
// color back to white, or the tint would count twice.
struct SceneRenderer::Item {
  const GpuMesh* mesh = nullptr;  // null: verts/idx in world space
  Matrix4x4 model = Matrix4x4::identity();
  Color color = Color::white();
  unsigned texture = 0;
  // Texture scale in x and y, offset in z and w; this default leaves the coordinates as they are.
  Vector4 st{1, 1, 0, 0};
  bool lit = true, transparent = false, round = false;
  // Bit i lets light i shine on the item; -1 has every bit set.
  int lightMask = -1;
  int order = 0;
  // Depth along the camera's forward axis, used for sorting blended items.
  float distance = 0;
  std::vector<Vertex> verts;
  std::vector<uint32_t> idx;
};

// Deletes GL objects, so the GL context has to be current when the renderer is destroyed.
SceneRenderer::~SceneRenderer() { Release(); }

// Calling it again after success does nothing. ready_ is set at the very end, so after a failed
// build the draw functions still return early.
bool SceneRenderer::Init(std::string* error) {
  if (ready_) return true;
  // The order of the names follows the attribute places used elsewhere: aModel at 4 fills 4 to 7,
  // aNormalMat at 8 fills 8 to 10, then aTint is at 11 and aTexST at 12. Moving one means changing
  // the k...Attr constants.
  if (!lit_.Build(kLitVertex, kLitFragment,
                  {"aPos", "aNormal", "aUV", "aColor", "aModel", "", "", "", "aNormalMat", "", "", "aTint", "aTexST"},
                  error))
    return false;
  if (!ui_program_.Build(kUIVertex, kUIFragment, {"aPos", "aUV", "aColor"}, error)) return false;
  // Filled by position, so this order has to follow the order of the members of u_.
  u_ = {lit_.Uniform("uViewProj"),    lit_.Uniform("uTex"),
        lit_.Uniform("uLit"),        lit_.Uniform("uRound"),       lit_.Uniform("uAmbient"),
        lit_.Uniform("uLightCount"), lit_.Uniform("uLightMask"),   lit_.Uniform("uLightPos"),
        lit_.Uniform("uLightColor"), lit_.Uniform("uLightSpot"),   lit_.Uniform("uCamPos"),
        lit_.Uniform("uFogMode"),    lit_.Uniform("uFogColor"),    lit_.Uniform("uFogParams")};
  uu_ = {ui_program_.Uniform("uScreen"), ui_program_.Uniform("uTex")};

  gl::GenVertexArrays(1, &dynVao_);
  gl::GenBuffers(1, &dynVbo_);
  gl::GenBuffers(1, &dynEbo_);
  gl::BindVertexArray(dynVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  // The vertex array object remembers this element buffer, which is why DrawDynamic can fill and
  // use it after binding dynVao_ alone.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynEbo_);
  // A Vertex is 12 floats: position at 0, normal at 3, texture coordinates at 6 and colour at 8. A
  // change to the struct has to be repeated in these offsets and in the places that build vertices
  // from braces.
  const GLsizei stride = sizeof(Vertex);
  for (int a = 0; a < 4; ++a) gl::EnableVertexAttribArray(a);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));

  // No attribute pointers are set for this buffer here, since they belong to the vertex array of
  // the mesh being drawn; DrawItems sets them.
  gl::GenBuffers(1, &instVbo_);

  gl::GenVertexArrays(1, &uiVao_);
  gl::GenBuffers(1, &uiVbo_);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // A UIVertex is 8 floats: position at 0, texture coordinates at 2, colour at 4.
  const GLsizei uiStride = sizeof(UIVertex);
  for (int a = 0; a < 3; ++a) gl::EnableVertexAttribArray(a);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, nullptr);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(2 * sizeof(float)));
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(4 * sizeof(float)));
  gl::BindVertexArray(0);
  // Missing font support does not fail Init; DrawText checks for it and draws nothing.
  fonts_.Init();
  ready_ = true;
  return true;
}

// Does nothing unless Init succeeded, so calling it twice, or before the destructor, does no harm.
// Clearing ready_ lets Init build everything anew.
void SceneRenderer::Release() {
  if (!ready_) return;
  fonts_.Release();
  cache_.Release();
  lit_.Release();
  ui_program_.Release();
  gl::DeleteVertexArrays(1, &dynVao_);
  gl::DeleteBuffers(1, &dynVbo_);
  gl::DeleteBuffers(1, &dynEbo_);
  gl::DeleteBuffers(1, &instVbo_);
  instVbo_ = 0;
  gl::DeleteVertexArrays(1, &uiVao_);
  gl::DeleteBuffers(1, &uiVbo_);
  dynVao_ = dynVbo_ = dynEbo_ = uiVao_ = uiVbo_ = 0;
  ready_ = false;
}

// ---- cameras ----

void SceneRenderer::DrawCameras(unsigned fbo, int width, int height) {
  if (!ready_) return;
  cache_.Collect();
  std::vector<Camera*> cams = Camera::allCameras();
  // Cameras drawing into textures go first, so that the screen's cameras see this frame's image.
  std::stable_partition(cams.begin(), cams.end(), [](Camera* c) { return c->targetTexture.get() != nullptr; });
  // Shared by the cameras so that the vector's memory is reused from one to the next.
  std::vector<Item> items;
  for (Camera* c : cams) DrawCamera(*c, fbo, width, height, items);
  // Leaves the caller's framebuffer bound even when the last camera drew into a texture.
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// Draws one camera into its texture, or into the screen when it has none. The viewport, scissor
// and clear come first, then the items are collected, sorted and drawn in two passes.
void SceneRenderer::DrawCamera(Camera& camera, unsigned screenFbo, int screenW, int screenH, std::vector<Item>& items) {
  int targetW = screenW, targetH = screenH;
  if (RenderTexture* rt = camera.targetTexture.get()) {
    const GpuTarget* t = cache_.Target(rt);
    if (!t) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    targetW = t->width;
    targetH = t->height;
  } else {
    gl::BindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  }
  Rect pr = camera.pixelRect();
  int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
  // Cut at the target's far edge: a rectangle at x = 100 with width 800 in a 640 wide target keeps
  // 540. A camera left with no area returns before it is counted or clears anything.
  int w = std::min(static_cast<int>(std::lround(pr.width)), targetW - x);
  int h = std::min(static_cast<int>(std::lround(pr.height)), targetH - y);
  if (w <= 0 || h <= 0) return;
  ++stats_.cameras;
  gl::Viewport(x, y, w, h);
  gl::Scissor(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so without this a camera covering part of
  // the screen would wipe the other cameras' pixels.
  gl::Enable(GL_SCISSOR_TEST);
  // glClear also obeys the write masks; with depth writes still off, the old depth values would
  // stay.
  gl::DepthMask(GL_TRUE);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color bg = camera.backgroundColor;
      // A skybox is drawn as one flat colour: the first of these properties its material has, or
      // the camera's background colour. Its alpha is forced to 1, while a solid colour keeps its
      // own alpha.
      if (camera.clearFlags == CameraClearFlags::Skybox) {
        if (Material* sky = RenderSettings::skybox()) {
          for (const char* name : {"_Tint", "_SkyTint", "_Color"})
            if (sky->HasProperty(name)) {
              bg = sky->GetColor(name);
              break;
            }
        }
        bg.a = 1.0f;
      }
      gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
      gl::ClearDepth(1.0);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the colours already in the target and drops their depth, so this camera draws on top
    // of them.
    case CameraClearFlags::Depth:
      gl::ClearDepth(1.0);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing: break;
  }
  items.clear();
  // Must come before SetFrame, because it sets camPos_, which SetFrame uploads.
  Collect(camera, items);
  SetFrame(camera);

  // Opaque first, grouped by mesh and texture; then blended ones back to front.
  std::vector<const Item*> opaque, blended;
  // These pointers point into items, so the vector must not grow or be cleared until both passes
  // are drawn.
  for (const Item& it : items) (it.transparent ? blended : opaque).push_back(&it);
  // The depth test settles what is in front, so opaque items may be reordered freely. Neighbours
  // with the same mesh and texture can then share one instanced draw.
  std::sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
    if (a->mesh != b->mesh) return a->mesh < b->mesh;
    return a->texture < b->texture;
  });
  // The sorting order wins over depth: an item of order 1 at depth 50 is drawn after one of order
  // 0 at depth 2. Equal items keep the order in which they were collected.
  std::stable_sort(blended.begin(), blended.end(), [](const Item* a, const Item* b) {
    if (a->order != b->order) return a->order < b->order;
    return a->distance > b->distance;
  });
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Both sides of a triangle are drawn, which the shader allows for by turning the normal towards
  // the camera.
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  DrawItems(opaque);
  gl::Enable(GL_BLEND);
  // Alpha has factors of its own so that the target's alpha adds up as coverage: 0.5 over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75. With GL_SRC_ALPHA it would be 0.25 + 0.25 = 0.5, which matters
  // for render textures.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended items are still hidden by opaque ones in front of them, but do not write depth, so
  // they cannot cut holes into blended items drawn later.
  gl::DepthMask(GL_FALSE);
  DrawItems(blended);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
}

// Uploads the uniforms that hold for the whole camera. The per-item ones are left to SetItemState.
void SceneRenderer::SetFrame(Camera& camera) {
  lit_.Use();
  Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  UploadMatrix(u_.viewProj, viewProj);
  gl::Uniform3fv(u_.camPos, 1, &camPos_.x);
  gl::Uniform1i(u_.tex, 0);
  Color amb = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
  gl::Uniform3fv(u_.ambient, 1, &amb.r);
  std::vector<Light*> lights = Light::GetLights();
  // Same order as in Collect, where the bits of the light masks are given out. Directional lights
  // come first, so that past eight lights it is the point and spot lights that drop out first.
  std::stable_partition(lights.begin(), lights.end(), [](Light* l) { return l->type == LightType::Directional; });
  float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, spot[kMaxLights * 4] = {};
  int n = 0;
  for (Light* l : lights) {
    if (n == kMaxLights) break;
    // Skipped without using up an index, which matches Collect removing area lights before it cuts
    // the list to eight.
    if (l->type == LightType::Area) continue;
    const Transform* t = l->transform();
    // A directional light has no position, so the shader gets the direction towards it, the
    // reverse of where it points.
    Vector3 p = l->type == LightType::Directional ? -t->forward() : t->position();
    Vector3 d = t->forward();
    float type = l->type == LightType::Directional ? 1.0f : l->type == LightType::Point ? 2.0f : 0.0f;
    float* P = pos + n * 4;
    float* C = col + n * 4;
    float* S = spot + n * 4;
    P[0] = p.x, P[1] = p.y, P[2] = p.z, P[3] = type;
    C[0] = l->color.r * l->intensity, C[1] = l->color.g * l->intensity, C[2] = l->color.b * l->intensity;
    // The shader divides by the range squared, so a range of 0 is raised to a tiny one.
    C[3] = std::max(l->range, 1e-3f);
    // spotAngle is the full cone, so half of it is used: 60 degrees gives cos 30 = 0.866. The
    // light is zero at that cosine and full a fifth of the way from there to 1.
    S[0] = d.x, S[1] = d.y, S[2] = d.z, S[3] = std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad);
    ++n;
  }
  gl::Uniform1i(u_.lightCount, n);
  if (n > 0) {
    gl::Uniform4fv(u_.lightPos, n, pos);
    gl::Uniform4fv(u_.lightColor, n, col);
    gl::Uniform4fv(u_.lightSpot, n, spot);
  }
  if (RenderSettings::fog()) {
    FogMode m = RenderSettings::fogMode();
    // These numbers are tested in the fragment shader: 0 is no fog, 1 linear, 2 exponential, and 3
    // stands for the remaining mode, with the exponent squared.
    gl::Uniform1i(u_.fogMode, m == FogMode::Linear ? 1 : m == FogMode::Exponential ? 2 : 3);
    Color fc = RenderSettings::fogColor();
    gl::Uniform4fv(u_.fogColor, 1, &fc.r);
    float params[3] = {RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                       RenderSettings::fogEndDistance()};
    gl::Uniform3fv(u_.fogParams, 1, params);
  } else {
    gl::Uniform1i(u_.fogMode, 0);
  }
  // uTex reads unit 0, so the BindTexture calls that follow have to act on that unit.
  gl::ActiveTexture(GL_TEXTURE0);
}

// Fills items with what this camera may see. Sprites, lines, trails and particles become
// world-space vertices, while other renderers refer to a cached mesh. It also stores camPos_ and
// camForward_, which AddRibbon, depthOf and SetFrame read.
void SceneRenderer::Collect(Camera& camera, std::vector<Item>& items) {
  const Transform* ct = camera.transform();
  camPos_ = ct->position();
  camForward_ = ct->forward();
  Vector3 camRight = ct->right(), camUp = ct->up();
  auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
  std::vector<Light*> lights = Light::GetLights();
  std::stable_partition(lights.begin(), lights.end(), [](Light* l) { return l->type == LightType::Directional; });
  std::erase_if(lights, [](Light* l) { return l->type == LightType::Area; });
  if (lights.size() > kMaxLights) lights.resize(kMaxLights);
  // Bit i stands for lights[i]: if lights 0 and 2 include the layer, the mask is 1 + 4 = 5. The
  // list must stay as ordered above, or the bits would point at other lights in the shader.
  auto lightMaskFor = [&](int layer) {
    int mask = 0;
    for (size_t i = 0; i < lights.size(); ++i)
      if (InMask(lights[i]->cullingMask, layer)) mask |= 1 << i;
    return mask;
  };
  // Tests the camera's layer mask, then the layer's own distance limit, where 0 means no limit,
  // and last the view frustum.
  auto visible = [&](const GameObject* go, const Bounds& b) {
    int layer = go->layer();
    if (!InMask(camera.cullingMask, layer)) return false;
    float limit = layer >= 0 && layer < 32 ? camera.layerCullDistances[layer] : 0.0f;
    if (limit > 0.0f && Vector3::Distance(b.center(), camPos_) > limit) return false;
    return GeometryUtility::TestPlanesAABB(planes, b);
  };
  // Measured along the view axis, not as distance to the eye, so objects side by side in a plane
  // facing the camera get equal depth.
  auto depthOf = [&](Vector3 p) { return Vector3::Dot(p - camPos_, camForward_); };
  const int transparentQueue = 2500;
  static const int mainTexId = Shader::PropertyToID("_MainTex");

  for (Renderer* r : RenderModule::Get().renderers()) {
    if (!r->isActiveAndEnabled()) continue;
    GameObject* go = r->gameObject();
    if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    Material* mat = r->sharedMaterial();
    MaterialPropertyBlock block;
    if (r->HasPropertyBlock()) r->GetPropertyBlock(block);
    // Points at the local block, so it is good for this pass of the loop alone.
    const MaterialPropertyBlock* bp = r->HasPropertyBlock() ? &block : nullptr;
    Item it;
    it.color = TintOf(mat, bp);
    it.lightMask = lightMaskFor(go->layer());
    it.order = r->sortingOrder;
    // A texture in the property block wins over the material's. The tiling below still comes from
    // the material.
    Texture* tex = bp && block.properties().HasTexture(mainTexId) ? block.GetTexture(mainTexId)
                                                                 : (mat ? mat->mainTexture() : nullptr);
    it.texture = cache_.Texture(tex);
    if (mat && tex) {
      Vector2 s = mat->mainTextureScale(), o = mat->mainTextureOffset();
      it.st = {s.x, s.y, o.x, o.y};
    }
    bool unlit = mat && mat->shaderName().find("Unlit") != std::string::npos;
    it.lit = !unlit;
    it.transparent = mat && mat->renderQueue() >= transparentQueue;

    if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
      Sprite* s = sprite->sprite.get();
      if (!s) continue;
      Bounds b = r->bounds();
      if (!visible(go, b)) {
        ++stats_.culled;
        continue;
      }
      Vector2 size = s->size();
      Texture* st = s->texture.get();
      it.texture = cache_.Texture(st);
      // The sprite's rect is in texture pixels and is divided by the texture size: x = 32 and
      // width 64 in a 128 wide texture give u from 0.25 to 0.75. Without a texture size the range
      // is 0 to 1.
      float tw = st && st->width > 0 ? static_cast<float>(st->width) : 0.0f;
      float th = st && st->height > 0 ? static_cast<float>(st->height) : 0.0f;
      float u0 = tw > 0 ? s->rect.x / tw : 0, u1 = tw > 0 ? (s->rect.x + s->rect.width) / tw : 1;
      float v0 = th > 0 ? s->rect.y / th : 0, v1 = th > 0 ? (s->rect.y + s->rect.height) / th : 1;
      // Flipping swaps the texture coordinates and not the corners, so the sprite keeps its place
      // around the pivot.
      if (sprite->flipX) std::swap(u0, u1);
      if (sprite->flipY) std::swap(v0, v1);
      // The pivot is a fraction of the size: 0.5 of a width of 2 puts the corners at -1 and 1.
      float x0 = -s->pivot.x * size.x, x1 = x0 + size.x, y0 = -s->pivot.y * size.y, y1 = y0 + size.y;
      const Matrix4x4& m = go->transform()->localToWorldMatrix();
      Color c = sprite->color * it.color;
      Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
      float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      for (int k = 0; k < 4; ++k) {
        Vector3 p = m.MultiplyPoint3x4(corners[k]);
        it.verts.push_back({p.x, p.y, p.z, 0, 0, -1, uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a});
      }
      it.idx = {0, 1, 2, 0, 2, 3};
      // The tint is already in the vertex colours.
      it.color = Color::white();
      it.lit = false;
      it.transparent = true;
      it.distance = depthOf(b.center());
      items.push_back(std::move(it));
      ++stats_.items;
      continue;
    }
    if (auto* line = dynamic_cast<LineRenderer*>(r)) {
      if (line->positionCount() < 2) continue;
      if (!visible(go, r->bounds())) {
        ++stats_.culled;
        continue;
      }
      std::vector<Vector3> pts = line->GetPositions();
      // AddRibbon works in world space, as it needs the direction to the camera, so local points
      // are moved there first.
      if (!line->useWorldSpace) {
        const Matrix4x4& m = go->transform()->localToWorldMatrix();
        for (Vector3& p : pts) p = m.MultiplyPoint3x4(p);
      }
      AddRibbon(pts, line->startWidth * line->widthMultiplier, line->endWidth * line->widthMultiplier,
                line->startColor * it.color, line->endColor * it.color, line->loop, it.verts, it.idx);
      it.color = Color::white();
      it.lit = false;
      it.transparent = true;
      it.distance = depthOf(r->bounds().center());
      items.push_back(std::move(it));
      ++stats_.items;
      continue;
    }
    if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
      // Newest point (the object) first: the start width and colour are at the object.
      std::vector<Vector3> pts = trail->GetPositions();
      std::reverse(pts.begin(), pts.end());
      Vector3 head = go->transform()->position();
      // The object may have moved since its newest point was stored. Its position is added unless
      // it lies within 0.0001 of that point, which would make a segment of almost no length.
      if (pts.empty() || (pts.front() - head).sqrMagnitude() > 1e-8f) pts.insert(pts.begin(), head);
      if (pts.size() < 2) continue;
      AddRibbon(pts, trail->startWidth * trail->widthMultiplier, trail->endWidth * trail->widthMultiplier,
                trail->startColor * it.color, trail->endColor * it.color, false, it.verts, it.idx);
      it.color = Color::white();
      it.lit = false;
      it.transparent = true;
      it.distance = depthOf(head);
      items.push_back(std::move(it));
      ++stats_.items;
      continue;
    }
    const Mesh* mesh = nullptr;
    Matrix4x4 model = go->transform()->localToWorldMatrix();
    Bounds b;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      // Bind pose: the mesh as stored, placed by the renderer's object.
      mesh = skinned->sharedMesh.get();
      if (!mesh) continue;
      // BoxOf takes the centre from where the matrix puts the origin, so the matrix is first
      // shifted to the middle of the mesh's bounds.
      b = BoxOf(model * Matrix4x4::Translate(mesh->bounds().center()), mesh->bounds().extents());
    } else {
      const MeshFilter* f = go->GetComponent<MeshFilter>();
      mesh = f ? f->sharedMesh() : nullptr;
      if (mesh) {
        b = r->bounds();
      } else {
        // No mesh named: a primitive shaped like the object's collider (a unit cube without one).
        Vector3 half{0.5f, 0.5f, 0.5f};
        PrimitiveType shape = PrimitiveType::Cube;
        Matrix4x4 local = Matrix4x4::identity();
        if (auto* box = go->GetComponent<BoxCollider>()) {
          local = Matrix4x4::TRS(box->center(), Quaternion::identity(), box->size());
        } else if (auto* sphere = go->GetComponent<SphereCollider>()) {
          shape = PrimitiveType::Sphere;
          float d = sphere->radius() * 2.0f;
          local = Matrix4x4::TRS(sphere->center(), Quaternion::identity(), {d, d, d});
        } else if (auto* cap = go->GetComponent<CapsuleCollider>()) {
          shape = PrimitiveType::Capsule;
          half = {0.5f, 1.0f, 0.5f};
          float d = cap->radius() * 2.0f;
          // The capsule primitive is 2 high and 1 wide, so its y scale is half the height. With
          // radius 0.5 and height 3 that is 1.5; a height below the diameter counts as the
          // diameter.
          float len = std::max(cap->height(), d) * 0.5f;
          // The primitive stands along y. Direction 0 lays it along x by a turn about z, and
          // direction 2 along z by a turn about x.
          Quaternion q = cap->direction() == 0   ? Quaternion::Euler(0, 0, 90)
                         : cap->direction() == 2 ? Quaternion::Euler(90, 0, 0)
                                                 : Quaternion::identity();
          local = Matrix4x4::TRS(cap->center(), q, {d, len, d});
        }
        model = model * local;
        mesh = Mesh::Primitive(shape);
        b = BoxOf(model, half);
      }
    }
    if (!visible(go, b)) {
      ++stats_.culled;
      continue;
    }
    it.mesh = cache_.Mesh(mesh);
    if (!it.mesh) continue;
    it.model = model;
    // A mesh is blended for either of two reasons: its material's queue, tested above, or the word
    // Transparent in its shader's name.
    it.transparent = it.transparent || (mat && mat->shaderName().find("Transparent") != std::string::npos);
    it.distance = depthOf(b.center());
    items.push_back(std::move(it));
    ++stats_.items;
  }

  // Particle systems as camera-facing billboards.
  for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    GameObject* go = ps->gameObject();
    // Particle systems are tested by layer alone, not against the frustum or the layer distances.
    if (!InMask(camera.cullingMask, go->layer())) continue;
    // Particles simulated in local space follow the object, so they are moved by its matrix;
    // others are in world space already.
    bool local = ps->main().simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& m = go->transform()->localToWorldMatrix();
    Item it;
    it.lit = false;
    it.transparent = true;
    // The shader fades alpha to 0 between 0.6 and 1.0 of the quad's half width, which turns the
    // untextured quad into a soft disc. This relies on the corner coordinates running from 0 to 1.
    it.round = true;
    for (const Particle& p : ps->particles()) {
      Vector3 c = local ? m.MultiplyPoint3x4(p.position) : p.position;
      float h = p.startSize * 0.5f;
      Vector3 rx = camRight * h, uy = camUp * h;
      // Indices count from the item's first vertex, so the second particle starts at 4 and adds 4,
      // 5, 6 and 4, 6, 7.
      auto base = static_cast<uint32_t>(it.verts.size());
      const Color& col = p.startColor;
      Vector3 q[4] = {c - rx - uy, c + rx - uy, c + rx + uy, c - rx + uy};
      float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k)
        it.verts.push_back({q[k].x, q[k].y, q[k].z, 0, 0, 0, uv[k][0], uv[k][1], col.r, col.g, col.b, col.a});
      it.idx.insert(it.idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A system is sorted as a whole by its object's position; its particles are drawn in the order
    // they are stored.
    it.distance = depthOf(go->transform()->position());
    items.push_back(std::move(it));
    ++stats_.items;
  }
}

// Builds a strip that faces the camera, with two vertices on either side of each point and two
// triangles between neighbours. pts must not be empty, since the total length is read from the
// last entry; both callers pass at least two points. camPos_ must already be set.
void SceneRenderer::AddRibbon(const std::vector<Vector3>& pts, float w0, float w1, Color c0, Color c1, bool loop,
                              std::vector<Vertex>& verts, std::vector<uint32_t>& idx) const {
  std::vector<Vector3> p = pts;
  if (loop && p.size() > 2) p.push_back(p.front());
  const size_t n = p.size();
  // Lengths along the line, for widths and colours by distance.
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(p[i - 1], p[i]);
  // When the points all coincide the length is 0, and 1 is used to avoid dividing by it.
  float total = along.back() > 0 ? along.back() : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    // An inner point takes the direction from its previous to its next neighbour, so the strip
    // bends evenly; an end point has a single segment to go by.
    Vector3 tangent = (i + 1 < n ? p[i + 1] : p[i]) - (i > 0 ? p[i - 1] : p[i]);
    Vector3 view = camPos_ - p[i];
    Vector3 side = Vector3::Cross(tangent, view).normalized();
    // A line running straight at the camera has no sideways direction of its own, so the world's
    // up axis gives one instead.
    if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(tangent, Vector3::up()).normalized();
    // Goes by length and not by point count: points at 0, 1 and 4 get 0, 0.25 and 1.
    float t = along[i] / total;
    float w = Mathf::Lerp(w0, w1, t) * 0.5f;
    Color c = Color::Lerp(c0, c1, t);
    Vector3 a = p[i] - side * w, b = p[i] + side * w;
    verts.push_back({a.x, a.y, a.z, 0, 0, 0, t, 0, c.r, c.g, c.b, c.a});
    verts.push_back({b.x, b.y, b.z, 0, 0, 0, t, 1, c.r, c.g, c.b, c.a});
    if (i + 1 < n) {
      // Point i owns vertices 2i and 2i + 1, so the first segment is made of the triangles 0, 1, 3
      // and 0, 3, 2.
      auto k = static_cast<uint32_t>(i * 2);
      idx.insert(idx.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
  }
}

namespace {
// An item's instance values: model matrix and the normal matrix's upper 3 x 3 by columns, tint,
// texture scale and offset.
void PutInstance(float* out, const Matrix4x4& model, Color tint, Vector4 st) {
  // The inverse transpose keeps normals at right angles to the surface when the scale differs
  // between axes; the model matrix itself would tilt them.
  Matrix4x4 normal = model.inverse().transpose();
  // Column by column, because a matrix attribute takes one place for each column.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) *out++ = model.m[r][c];
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) *out++ = normal.m[r][c];
  *out++ = tint.r, *out++ = tint.g, *out++ = tint.b, *out++ = tint.a;
  *out++ = st.x, *out++ = st.y, *out++ = st.z, *out++ = st.w;
}
}  // namespace

// Runs of items with the same mesh, texture and settings become one instanced draw; the order of
// the items (and so of their pixels) is kept.
void SceneRenderer::DrawItems(const std::vector<const Item*>& items) {
  // A run covers i up to but not including end. Runs join neighbours alone, so meshes A, A, B, A
  // take three draws.
  for (size_t i = 0; i < items.size();) {
    const Item& first = *items[i];
    if (!first.mesh) {
      DrawItem(first);
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < items.size()) {
      const Item& o = *items[end];
      // These settings are uniforms or bindings and must be equal within one draw. Model, tint and
      // texture placement may differ, as they travel with the instance.
      if (o.mesh != first.mesh || o.texture != first.texture || o.lit != first.lit || o.round != first.round ||
          o.lightMask != first.lightMask)
        break;
      ++end;
    }
    instances_.resize((end - i) * kInstanceFloats);
    for (size_t k = i; k < end; ++k)
      PutInstance(instances_.data() + (k - i) * kInstanceFloats, items[k]->model, items[k]->color, items[k]->st);
    SetItemState(first);
    gl::BindVertexArray(first.mesh->vao);
    // Gives meshes white vertex colours. A constant like this takes effect where the bound vertex
    // array has no array enabled at place 3.
    gl::VertexAttrib4f(3, 1, 1, 1, 1);
    gl::BindBuffer(GL_ARRAY_BUFFER, instVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
                   GL_STREAM_DRAW);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // The pointers are stored in the mesh's own vertex array and refer to the buffer bound at this
    // moment, so instVbo_ has to be bound first.
    auto attr = [&](unsigned loc, int size, int offsetFloats) {
      gl::EnableVertexAttribArray(loc);
      gl::VertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offsetFloats) * sizeof(float)));
      // Moves on once per instance; with the default of 0 the values would change with every
      // vertex.
      gl::VertexAttribDivisor(loc, 1);
    };
    for (unsigned c = 0; c < 4; ++c) attr(kModelAttr + c, 4, static_cast<int>(c) * 4);
    for (unsigned c = 0; c < 3; ++c) attr(kNormalAttr + c, 3, 16 + static_cast<int>(c) * 3);
    attr(kTintAttr, 4, 25);
    attr(kTexSTAttr, 4, 29);
    ++stats_.drawCalls;
    gl::DrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(end - i));
    i = end;
  }
}

// Sets the state shared by a whole draw. Texture 0 is replaced by the white one, so that the tint
// shows unchanged instead of being multiplied by an unbound texture.
void SceneRenderer::SetItemState(const Item& it) {
  gl::BindTexture(GL_TEXTURE_2D, it.texture ? it.texture : cache_.White());
  gl::Uniform1i(u_.lit, it.lit ? 1 : 0);
  gl::Uniform1i(u_.round, it.round ? 1 : 0);
  gl::Uniform1i(u_.lightMask, it.lightMask);
}

// An item made of world-space vertices: the instance values are constants.
void SceneRenderer::DrawItem(const Item& it) {
  SetItemState(it);
  ++stats_.drawCalls;
  gl::BindVertexArray(dynVao_);
  // dynVao_ enables places 0 to 3, so the shader reads the instance places from these constants.
  // Both matrices are the identity because the vertices are in world space already.
  for (unsigned c = 0; c < 4; ++c)
    gl::VertexAttrib4f(kModelAttr + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f, c == 3 ? 1.0f : 0.0f);
  for (unsigned c = 0; c < 3; ++c)
    gl::VertexAttrib3f(kNormalAttr + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
  gl::VertexAttrib4f(kTintAttr, it.color.r, it.color.g, it.color.b, it.color.a);
  gl::VertexAttrib4f(kTexSTAttr, it.st.x, it.st.y, it.st.z, it.st.w);
  DrawDynamic(it.verts, it.idx);
}

// Replaces the contents of the dynamic buffers and draws them at once, so nothing needs to keep
// the vertices afterwards.
void SceneRenderer::DrawDynamic(const std::vector<Vertex>& verts, const std::vector<uint32_t>& idx) {
  if (verts.empty() || idx.empty()) return;
  gl::BindVertexArray(dynVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STREAM_DRAW);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STREAM_DRAW);
  gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
}

// ---- UI ----

void SceneRenderer::DrawCanvases(unsigned fbo, int width, int height) {
  if (!ready_) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::Viewport(0, 0, width, height);
  // Canvas graphics are painted in list order, a later one covering an earlier one, so depth plays
  // no part.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_program_.Use();
  gl::Uniform2f(uu_.screen, static_cast<float>(width), static_cast<float>(height));
  gl::Uniform1i(uu_.tex, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  uiW_ = width;
  uiH_ = height;
  ui_.clear();
  // 0 means that no texture has been chosen yet.
  uiTexture_ = 0;
  for (const UIDrawItem& d : Canvas::lastDrawn()) {
    const Graphic* g = d.graphic;
    if (!g || !g->alive() || d.color.a <= 0.0f) continue;
    ++stats_.items;
    if (auto* text = dynamic_cast<const Text*>(g)) {
      DrawText(*text, d.screenRect);
    } else if (auto* image = dynamic_cast<const Image*>(g)) {
      DrawImage(*image, d.screenRect, d.color);
    } else {
      // Other graphics are plain rectangles; on the white texture their colour comes out
      // unchanged.
      FlushUI(cache_.White());
      PushQuad(d.screenRect.xMin(), d.screenRect.yMin(), d.screenRect.xMax(), d.screenRect.yMax(), 0, 0, 1, 1,
               d.color);
    }
  }
  // Texture 0 does not take FlushUI's early return, so this draws whatever is still waiting.
  FlushUI(0);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

// Call it with the texture wanted before adding vertices. The same texture keeps the batch
// growing; another one draws what has gathered and starts a new batch. Textures 5, 5, 7 draw once
// at the change to 7, and again at the final flush.
void SceneRenderer::FlushUI(unsigned texture) {
  if (texture == uiTexture_ && texture != 0) return;
  if (!ui_.empty()) {
    gl::BindTexture(GL_TEXTURE_2D, uiTexture_ ? uiTexture_ : cache_.White());
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UIVertex)), ui_.data(),
                   GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_.size()));
    ++stats_.drawCalls;
    ui_.clear();
  }
  uiTexture_ = texture;
}

// Adds two triangles that share the diagonal from (x0, y0) to (x1, y1). Nothing is sent to GL
// here; FlushUI does that.
void SceneRenderer::PushQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, Color c) {
  UIVertex a{x0, y0, s0, t0, c.r, c.g, c.b, c.a}, b{x1, y0, s1, t0, c.r, c.g, c.b, c.a};
  UIVertex d{x1, y1, s1, t1, c.r, c.g, c.b, c.a}, e{x0, y1, s0, t1, c.r, c.g, c.b, c.a};
  ui_.insert(ui_.end(), {a, b, d, a, d, e});
}

// Places the sprite in the rectangle, then adds a full quad, a cropped quad or a fan, depending on
// the fill.
void SceneRenderer::DrawImage(const Image& image, Rect r, Color c) {
  Sprite* s = image.activeSprite();
  Texture* tex = s ? s->texture.get() : nullptr;
  unsigned id = cache_.Texture(tex);
  FlushUI(id ? id : cache_.White());
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (s && tex && tex->width > 0 && tex->height > 0) {
    u0 = s->rect.x / tex->width;
    u1 = (s->rect.x + s->rect.width) / tex->width;
    v0 = s->rect.y / tex->height;
    v1 = (s->rect.y + s->rect.height) / tex->height;
  }
  if (image.preserveAspect && s && s->rect.width > 0 && s->rect.height > 0 && r.width > 0 && r.height > 0) {
    // Shrinks the longer side and centres the result: a square sprite in a 200 x 100 rectangle
    // becomes 100 wide, moved 50 to the right.
    float aspect = s->rect.width / s->rect.height;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    } else {
      float h = r.width / aspect;
      r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
    }
  }
  // Finds the texture coordinates of a point in the rectangle, so that a partial fill crops the
  // picture instead of squeezing it.
  auto uvAt = [&](float x, float y, float& u, float& v) {
    float fx = r.width != 0 ? (x - r.x) / r.width : 0, fy = r.height != 0 ? (y - r.y) / r.height : 0;
    u = u0 + (u1 - u0) * fx;
    v = v0 + (v1 - v0) * fy;
  };
  float fill = image.fillAmount();
  if (image.type != Image::Type::Filled || fill >= 1.0f) {
    PushQuad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, c);
    return;
  }
  if (fill <= 0.0f) return;
  if (image.fillMethod == Image::FillMethod::Horizontal || image.fillMethod == Image::FillMethod::Vertical) {
    float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      // Origin 1 fills from the right, or from the top when vertical: a fill of 0.25 of 200 keeps
      // the last 50 pixels.
      if (image.fillOrigin == 1) x0 = x1 - r.width * fill;
      else x1 = x0 + r.width * fill;
    } else {
      if (image.fillOrigin == 1) y0 = y1 - r.height * fill;
      else y1 = y0 + r.height * fill;
    }
    float s0, t0, s1, t1;
    uvAt(x0, y0, s0, t0);
    uvAt(x1, y1, s1, t1);
    PushQuad(x0, y0, x1, y1, s0, t0, s1, t1, c);
    return;
  }
  // Radial fills: a fan from the centre (an edge's middle, a corner) over the swept angle.
  Vector2 centre = r.center();
  float sweep = 360.0f, start = 0.0f;
  // Keeps the origin within 0 to 3, the indices of the tables below.
  int o = image.fillOrigin & 3;
  if (image.fillMethod == Image::FillMethod::Radial360) {
    // Origins 0 to 3 start at the bottom, right, top and left, as angles run counter-clockwise
    // from the x axis with y up.
    start = -90.0f + 90.0f * o;
  } else if (image.fillMethod == Image::FillMethod::Radial180) {
    sweep = 180.0f;
    start = 180.0f - 90.0f * o;
    const Vector2 mids[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                             {r.xMax(), r.center().y}};
    centre = mids[o];
  } else {
    sweep = 90.0f;
    start = 90.0f - 90.0f * o;
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    centre = corners[o];
  }
  // Clockwise runs down from the start angle; counter-clockwise up to it from the sweep's other end.
  float dir = image.fillClockwise ? -1.0f : 1.0f;
  // A quarter fill at origin 0 runs from 90 down to 0 when clockwise, and from 0 up to 90
  // otherwise.
  if (!image.fillClockwise) start -= sweep;
  // Follows a ray from the centre to the nearest side it heads for. Components close to 0 are left
  // out: the centre may lie on a side, and a rounding error in the sine would then end the ray at
  // length 0.
  auto edge = [&](float deg) {
    Vector2 d(std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad));
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - centre.y) / d.y);
    if (t > 1e29f) t = 0;
    return centre + d * t;
  };
  float total = sweep * fill;
  // Steps of at most 3 degrees: a quarter of a full circle is 90 degrees and takes 30 triangles.
  int steps = std::max(2, static_cast<int>(std::ceil(total / 3.0f)));
  float cu, cv;
  uvAt(centre.x, centre.y, cu, cv);
  Vector2 prev = edge(start);
  for (int i = 1; i <= steps; ++i) {
    Vector2 next = edge(start + dir * total * i / steps);
    float pu, pv, nu, nv;
    uvAt(prev.x, prev.y, pu, pv);
    uvAt(next.x, next.y, nu, nv);
    ui_.push_back({centre.x, centre.y, cu, cv, c.r, c.g, c.b, c.a});
    ui_.push_back({prev.x, prev.y, pu, pv, c.r, c.g, c.b, c.a});
    ui_.push_back({next.x, next.y, nu, nv, c.r, c.g, c.b, c.a});
    prev = next;
  }
}

// Lays the text out in three steps: runs become glyphs with their font atlas and colour, glyphs
// are split into lines, and lines are aligned in r and added to ui_ as quads.
void SceneRenderer::DrawText(const Text& text, Rect r) {
  if (!fonts_.available() || text.text().empty()) return;
  Canvas* canvas = text.canvas();
  Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  float scale = root ? root->scaleFactor() : 1.0f;
  std::string file = FontFile(text.font.get());
  Color tint = text.canvasRendererColor();
  float groupAlpha = CanvasGroup::EffectiveAlpha(text.gameObject());

  struct Glyph {
    char32_t c;
    const FontAtlas* atlas;
    Color color;
    bool italic;
    float advance;
  };
  std::vector<Glyph> glyphs;
  for (const Text::Run& run : text.runs()) {
    int size = run.size > 0 ? run.size : text.fontSize;
    // Glyphs are requested at their size on screen, so size 20 on a canvas scaled by 1.5 asks for
    // 30 pixels.
    int px = static_cast<int>(std::lround(size * scale));
    const FontAtlas* atlas = fonts_.Get(file, run.bold || text.fontStyle == Text::FontStyle::Bold ||
                                                  text.fontStyle == Text::FontStyle::BoldAndItalic,
                                        px);
    // A run without an atlas is left out, so the glyphs kept have an atlas the code below can use.
    if (!atlas) continue;
    Color c = run.color * tint;
    c.a *= groupAlpha;
    bool italic = run.italic || text.fontStyle == Text::FontStyle::Italic ||
                  text.fontStyle == Text::FontStyle::BoldAndItalic;
    for (char32_t ch : DecodeUtf8(run.text)) glyphs.push_back({ch, atlas, c, italic, atlas->Advance(ch)});
  }
  if (glyphs.empty()) return;

  // Lines: at new lines, and wrapped at spaces to the rectangle's width.
  struct Line {
    size_t begin, end;
    float width, ascent, height;
  };
  std::vector<Line> lines;
  size_t begin = 0;
  // Runs once more when begin equals the size, so that text ending in a new line gets its empty
  // last line.
  while (begin <= glyphs.size()) {
    size_t end = begin;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    while (end < glyphs.size() && glyphs[end].c != U'\n') {
      if (glyphs[end].c == U' ') {
        lastSpace = end;
        widthAtSpace = width;
      }
      // Half a pixel of slack absorbs rounding. A line takes at least one glyph however narrow the
      // rectangle is, or the loop would not move on.
      if (width + glyphs[end].advance > r.width + 0.5f && end > begin) {
        if (lastSpace != SIZE_MAX && lastSpace > begin) {
          // Goes back to the last space, with the width measured before it. With glyphs 10 wide
          // and a limit of 35, "ab cd" breaks after "ab" with width 20; a word without a space is
          // cut where it overflows.
          end = lastSpace;
          width = widthAtSpace;
        }
        break;
      }
      width += glyphs[end].advance;
      ++end;
    }
    Line line{begin, end, width, 0, 0};
    for (size_t i = begin; i < end; ++i) {
      line.ascent = std::max(line.ascent, glyphs[i].atlas->ascent());
      line.height = std::max(line.height, glyphs[i].atlas->lineHeight());
    }
    // An empty line takes its height from the new line glyph at its start, or from the last glyph
    // at the end of the text.
    if (line.height == 0) {
      const FontAtlas* a = glyphs[std::min(begin, glyphs.size() - 1)].atlas;
      line.ascent = a->ascent();
      line.height = a->lineHeight();
    }
    lines.push_back(line);
    if (end >= glyphs.size()) break;
    // Skip the new line or the space the line was broken at.
    begin = (glyphs[end].c == U'\n' || glyphs[end].c == U' ') ? end + 1 : end;
    // A space the text was broken at, if it is the last glyph, does not add an empty line; a new
    // line does.
    if (begin == glyphs.size() && glyphs[end].c != U'\n') break;
  }
  float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1.0f;
  float total = 0;
  // Spacing counts between lines and not after the last: three lines of 20 with spacing 1.5 make
  // 30 + 30 + 20 = 80.
  for (size_t i = 0; i < lines.size(); ++i) total += lines[i].height * (i + 1 < lines.size() ? spacing : 1.0f);
  int anchor = static_cast<int>(text.alignment);
  // The nine anchors go row by row: 5 gives column 2 and row 1, right and middle.
  int hAlign = anchor % 3, vAlign = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = r.yMax();
  if (vAlign == 1) top = r.yMax() - (r.height - total) * 0.5f;
  if (vAlign == 2) top = r.yMin() + total;

  float penTop = top;
  for (const Line& line : lines) {
    float x = r.xMin();
    if (hAlign == 1) x = r.xMin() + (r.width - line.width) * 0.5f;
    if (hAlign == 2) x = r.xMax() - line.width;
    // The line's largest ascent sets the baseline, so glyphs of different sizes stand on one
    // level.
    float baseline = penTop - line.ascent;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = glyphs[i];
      // Runs of another size or weight may use another atlas, so the texture is checked for every
      // glyph.
      FlushUI(g.atlas->texture());
      // Glyph works on a copy of the pen; x moves by the stored advance, the same value the
      // wrapping used.
      float pen = x;
      GlyphQuad q;
      g.atlas->Glyph(g.c, pen, q);
      x += g.advance;
      if (g.c == U' ') continue;
      // Quads come with y down from the baseline.
      float y0 = baseline - q.y1, y1 = baseline - q.y0;
      // Italic glyphs are slanted here by 0.2 of the height above the baseline: 10 above moves 2
      // to the right, 5 below moves 1 to the left.
      float lean0 = g.italic ? 0.2f * (y0 - baseline) : 0.0f, lean1 = g.italic ? 0.2f * (y1 - baseline) : 0.0f;
      const Color& c = g.color;
      // The lower edge takes t1, since the quad's y was turned over while the atlas coordinates
      // were not.
      UIVertex a{q.x0 + lean0, y0, q.s0, q.t1, c.r, c.g, c.b, c.a}, b{q.x1 + lean0, y0, q.s1, q.t1, c.r, c.g, c.b, c.a};
      UIVertex d{q.x1 + lean1, y1, q.s1, q.t0, c.r, c.g, c.b, c.a}, e{q.x0 + lean1, y1, q.s0, q.t0, c.r, c.g, c.b, c.a};
      ui_.insert(ui_.end(), {a, b, d, a, d, e});
    }
    penTop -= line.height * spacing;
  }
}

}  // namespace engine::desktop
