#pragma once
// Materials (a shader with named properties) and per-renderer property blocks. Colours and
// vectors share one kind of value, as do floats and ints; a texture property also keeps an
// offset and scale (its "<name>_ST" vector: scale in x, y and offset in z, w).
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// Named values; property numbers come from Shader::PropertyToID.
class MaterialProperties {
 public:
  void SetFloat(int id, float v) { values_[id] = v; }
  void SetVector(int id, Vector4 v) { values_[id] = v; }
  void SetTexture(int id, Texture* t) { values_[id] = Handle<Texture>(t); }
  // Unset (or of another kind): 0, the zero vector, no texture.
  float GetFloat(int id) const;
  Vector4 GetVector(int id) const;
  Texture* GetTexture(int id) const;
  bool Has(int id) const { return values_.count(id) != 0; }
  bool HasFloat(int id) const;
  bool HasVector(int id) const;
  bool HasTexture(int id) const;
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  // Copies every value of other over these.
  void Merge(const MaterialProperties& other);
  std::vector<int> ids() const;

 private:
  using Value = std::variant<float, Vector4, Handle<Texture>>;
  std::unordered_map<int, Value> values_;
};

// The calls by name and by number shared by materials and property blocks.
template <typename Self>
class PropertyAccess {
 public:
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetFloat(int id, float v) { props().SetFloat(id, v); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const { return props().GetFloat(id); }
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
  void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
  void SetColor(int id, Color c) { props().SetVector(id, static_cast<Vector4>(c)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const { return Color(props().GetVector(id)); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  void SetVector(int id, Vector4 v) { props().SetVector(id, v); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Vector4 GetVector(int id) const { return props().GetVector(id); }
  void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
  void SetTexture(int id, Texture* t) { props().SetTexture(id, t); }
  Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  Texture* GetTexture(int id) const { return props().GetTexture(id); }

 private:
  MaterialProperties& props() { return static_cast<Self*>(this)->properties(); }
  const MaterialProperties& props() const { return static_cast<const Self*>(this)->properties(); }
};

class Material : public Object, public PropertyAccess<Material> {
 public:
  static void Bind();
  Material() = default;
  explicit Material(Shader* shader);
  // Same shader, properties, keywords, queue and name.
  Material(const Material& other);

  Shader* shader() const { return shader_.get(); }
  void set_shader(Shader* s) { shader_ = s; }
  // The shader's name ("" without one); setting it finds the shader by name.
  std::string shaderName() const { return shader_ ? shader_->name() : std::string(); }
  void set_shaderName(std::string name) { shader_ = Shader::Find(name); }

  using PropertyAccess<Material>::SetTexture;
  using PropertyAccess<Material>::GetTexture;
  bool HasProperty(std::string_view name) const { return props_.Has(Shader::PropertyToID(name)); }
  bool HasProperty(int id) const { return props_.Has(id); }

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void set_color(Color c) { SetColor("_Color", c); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(Texture* t) { SetTexture("_MainTex", t); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void set_mainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void set_mainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

  // Offset and scale of a texture property (scale (1, 1) until set).
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;

  // Draw order; -1 uses the shader's.
  int renderQueue() const;
  void set_renderQueue(int q) { renderQueue_ = q; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }
  void set_shaderKeywords(std::vector<std::string> k) { keywords_ = std::move(k); }

  void CopyPropertiesFromMaterial(const Material& other);

  MaterialProperties& properties() { return props_; }
  const MaterialProperties& properties() const { return props_; }

 private:
  Vector4 TextureST(std::string_view name) const;
  Handle<Shader> shader_;
  MaterialProperties props_;
  std::vector<std::string> keywords_;
  int renderQueue_ = -1;
};

// Values drawn with one renderer on top of its materials' own, without copying the materials.
class MaterialPropertyBlock : public PropertyAccess<MaterialPropertyBlock> {
 public:
  bool isEmpty() const { return props_.empty(); }
  void Clear() { props_.Clear(); }
  bool HasProperty(std::string_view name) const { return props_.Has(Shader::PropertyToID(name)); }
  MaterialProperties& properties() { return props_; }
  const MaterialProperties& properties() const { return props_; }

 private:
  MaterialProperties props_;
};

}  // namespace engine
