#pragma once
// GPU copies of engine meshes and textures, and the framebuffers of render textures. Entries
// follow their engine object's life: one whose object was destroyed (or whose mesh data was
// replaced) is made again or dropped.
#include <memory>
#include <unordered_map>

#include "engine/scene/object.h"

namespace engine {
class Mesh;
class Texture;
class RenderTexture;
}  // namespace engine

namespace engine::desktop {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
};

struct GpuTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

class GpuCache {
 public:
  GpuCache() = default;
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;
  ~GpuCache();

  // Null for a mesh without triangles.
  const GpuMesh* Mesh(const engine::Mesh* mesh);
  // The GL texture of a texture: a render texture's colour buffer, an image file's pixels
  // (content files found through the resource path), or 0 when it has none.
  unsigned Texture(const engine::Texture* texture);
  // The framebuffer a camera draws into for this render texture (made or resized as needed).
  const GpuTarget* Target(engine::RenderTexture* texture);
  // A 1 x 1 white texture.
  unsigned White();

  // Drops entries whose objects are gone.
  void Collect();
  void Release();

 private:
  struct MeshEntry {
    std::shared_ptr<detail::Life> life;
    const void* vertices = nullptr;
    const void* triangles = nullptr;
    size_t vertexCount = 0, triangleCount = 0;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::shared_ptr<detail::Life> life;
    unsigned id = 0;
  };
  struct TargetEntry {
    std::shared_ptr<detail::Life> life;
    GpuTarget gpu;
  };
  void Upload(const engine::Mesh& mesh, MeshEntry& e);
  unsigned LoadImage(const engine::Texture& texture);

  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const engine::Texture*, TextureEntry> textures_;
  std::unordered_map<const engine::RenderTexture*, TargetEntry> targets_;
  unsigned white_ = 0;
};

// Releases a GL texture id (no-op for 0).
void DeleteTexture(unsigned id);
// A texture from RGBA8 pixels, rows bottom first, linear filtering.
unsigned MakeTexture(int width, int height, const unsigned char* rgba, bool repeat);

}  // namespace engine::desktop
