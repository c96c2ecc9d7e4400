/*
 * Turns engine meshes, images and render textures into GL objects on first use and hands the same
 * ones back until the source changes. Entries are keyed by the engine object's address and also
 * hold its shared life record, because a new object can appear at the address of a destroyed one.
 * Lookups compare that record before reusing an entry, and Collect frees the GL objects of entries
 * whose record is no longer alive. Creating and freeing both need the context that owns these
 * objects to be current.
 */
#include "engine/desktop/gpu_cache.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/desktop/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::desktop {

void DeleteTexture(unsigned id) {
  if (id) gl::DeleteTextures(1, &id);
}

// Leaves the new texture bound to the active unit. A null rgba allocates storage with undefined
// contents, which is how Target makes its colour buffer.
unsigned MakeTexture(int width, int height, const unsigned char* rgba, bool repeat) {
  GLuint id = 0;
  gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps; without this
  // line the texture would count as incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

GpuCache::~GpuCache() { Release(); }

// Empties the maps and zeroes white_, so a second call, such as the destructor's after an explicit
// one, deletes nothing twice.
void GpuCache::Release() {
  // Null until gl::Load has run, so a cache destroyed before that makes no GL call.
  if (!gl::DeleteBuffers) return;
  for (auto& [m, e] : meshes_) {
    gl::DeleteVertexArrays(1, &e.gpu.vao);
    gl::DeleteBuffers(1, &e.gpu.vbo);
    gl::DeleteBuffers(1, &e.gpu.ebo);
  }
  meshes_.clear();
  for (auto& [t, e] : textures_) DeleteTexture(e.id);
  textures_.clear();
  for (auto& [t, e] : targets_) {
    gl::DeleteFramebuffers(1, &e.gpu.fbo);
    DeleteTexture(e.gpu.color);
    gl::DeleteRenderbuffers(1, &e.gpu.depth);
  }
  targets_.clear();
  DeleteTexture(white_);
  white_ = 0;
}

// Looks only at the life record and never through the key, which may point at a destroyed object.
// Each loop continues from the iterator erase returns, as the erased one is invalid.
void GpuCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.life->alive) {
      ++it;
      continue;
    }
    gl::DeleteVertexArrays(1, &it->second.gpu.vao);
    gl::DeleteBuffers(1, &it->second.gpu.vbo);
    gl::DeleteBuffers(1, &it->second.gpu.ebo);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.life->alive) {
      ++it;
      continue;
    }
    DeleteTexture(it->second.id);
    it = textures_.erase(it);
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.life->alive) {
      ++it;
      continue;
    }
    gl::DeleteFramebuffers(1, &it->second.gpu.fbo);
    DeleteTexture(it->second.gpu.color);
    gl::DeleteRenderbuffers(1, &it->second.gpu.depth);
    it = targets_.erase(it);
  }
}

unsigned GpuCache::White() {
  if (!white_) {
    const unsigned char px[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, px, true);
  }
  return white_;
}

// The result points into the map entry, which unordered_map keeps in place when it grows, so it
// holds until Collect or Release removes the entry.
const GpuMesh* GpuCache::Mesh(const engine::Mesh* mesh) {
  if (!mesh || mesh->triangles().empty() || mesh->vertices().empty()) return nullptr;
  auto [it, fresh] = meshes_.try_emplace(mesh);
  MeshEntry& e = it->second;
  if (!fresh && e.life != mesh->life()) {
    // Another mesh at the address of a destroyed one.
    fresh = true;
  }
  // Staleness is judged by the address and length of the arrays, not by their contents, so the
  // check costs the same for any mesh size.
  if (fresh || e.vertices != mesh->vertices().data() || e.triangles != mesh->triangles().data() ||
      e.vertexCount != mesh->vertices().size() || e.triangleCount != mesh->triangles().size())
    Upload(*mesh, e);
  return &e.gpu;
}

void GpuCache::Upload(const engine::Mesh& mesh, MeshEntry& e) {
  e.life = mesh.life();
  e.vertices = mesh.vertices().data();
  e.triangles = mesh.triangles().data();
  e.vertexCount = mesh.vertices().size();
  e.triangleCount = mesh.triangles().size();
  const auto& v = mesh.vertices();
  std::vector<Vector3> normals = mesh.normals();
  if (normals.size() != v.size()) {
    // Smooth normals from the faces around each vertex.
    normals.assign(v.size(), Vector3());
    const auto& t = mesh.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // The cross product's length is twice the triangle's area, so larger faces weigh more in the
      // sum. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
      Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      for (int k = 0; k < 3; ++k) normals[t[i + k]] += f;
    }
    for (Vector3& n : normals) n = n.normalized();
  }
  const auto& uv = mesh.uv();
  std::vector<float> data;
  data.reserve(v.size() * 8);
  for (size_t i = 0; i < v.size(); ++i) {
    Vector2 t = i < uv.size() ? uv[i] : Vector2();
    // Eight floats a vertex in this order fix the layout below: a stride of 32 bytes with position
    // at 0, normal at 12 and uv at 24.
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normals[i].x, normals[i].y, normals[i].z, t.x, t.y});
  }
  std::vector<GLuint> idx;
  idx.reserve(mesh.triangles().size());
  for (int i : mesh.triangles()) idx.push_back(static_cast<GLuint>(i));
  // A repeated upload keeps its names and only replaces the buffers' contents, so nothing needs
  // deleting first.
  if (!e.gpu.vao) {
    gl::GenVertexArrays(1, &e.gpu.vao);
    gl::GenBuffers(1, &e.gpu.vbo);
    gl::GenBuffers(1, &e.gpu.ebo);
  }
  gl::BindVertexArray(e.gpu.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The bound vertex array records this binding, so it must come after BindVertexArray.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                 GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  gl::DisableVertexAttribArray(3);
  gl::BindVertexArray(0);
  e.gpu.indexCount = static_cast<int>(idx.size());
}

unsigned GpuCache::Texture(const engine::Texture* texture) {
  if (!texture || !texture->alive()) return 0;
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
    auto it = targets_.find(rt);
    // A render texture yields 0 until Target has built its buffers.
    return it != targets_.end() && it->second.life == rt->life() ? it->second.gpu.color : 0;
  }
  auto it = textures_.find(texture);
  if (it != textures_.end() && it->second.life == texture->life()) return it->second.id;
  if (it != textures_.end()) DeleteTexture(it->second.id);
  unsigned id = LoadImage(*texture);
  // A 0 is stored too, so a texture without a usable file is not searched for again on every call.
  textures_[texture] = {texture->life(), id};
  return id;
}

unsigned GpuCache::LoadImage(const engine::Texture& texture) {
  std::string path = Resources::PathOf(texture);
  if (path.empty()) return 0;  // made by code: no pixels
  std::string file;
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    std::string f = Resources::FilePath(path + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) {
      file = f;
      break;
    }
  }
  if (file.empty()) return 0;
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  int w = 0, h = 0, n = 0;
  // The final 4 forces RGBA output whatever the file holds, so the w * h * 4 sizes below are right
  // even when n is 3.
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!px) {
    Log::Error("Texture: cannot decode " + file + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "") + ")");
    return 0;
  }
  // Image rows come top first; textures are addressed from the bottom.
  std::vector<unsigned char> flipped(static_cast<size_t>(w) * h * 4);
  // With h = 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (int y = 0; y < h; ++y)
    std::copy(px + static_cast<size_t>(y) * w * 4, px + static_cast<size_t>(y + 1) * w * 4,
              flipped.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w * 4);
  stbi_image_free(px);
  return MakeTexture(w, h, flipped.data(), true);
}

const GpuTarget* GpuCache::Target(engine::RenderTexture* texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
  auto [it, fresh] = targets_.try_emplace(texture);
  TargetEntry& e = it->second;
  if (!fresh && e.life == texture->life() && e.gpu.width == texture->width && e.gpu.height == texture->height)
    return &e.gpu;
  // A resize keeps the framebuffer and renderbuffer names but makes a new colour texture, so its
  // id must be asked for again through Texture.
  if (!e.gpu.fbo) {
    gl::GenFramebuffers(1, &e.gpu.fbo);
    gl::GenRenderbuffers(1, &e.gpu.depth);
  }
  DeleteTexture(e.gpu.color);
  e.life = texture->life();
  e.gpu.width = texture->width;
  e.gpu.height = texture->height;
  e.gpu.color = MakeTexture(texture->width, texture->height, nullptr, false);
  gl::BindRenderbuffer(GL_RENDERBUFFER, e.gpu.depth);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->width, texture->height);
  // This binding remains on return, whereas the cached path above binds nothing, so the caller has
  // to bind the framebuffer it wants.
  gl::BindFramebuffer(GL_FRAMEBUFFER, e.gpu.fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.gpu.color, 0);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, e.gpu.depth);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("RenderTexture: the framebuffer for '" + texture->name() + "' is incomplete");
  texture->Create();
  return &e.gpu;
}

}  // namespace engine::desktop
