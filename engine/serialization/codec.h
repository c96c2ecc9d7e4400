#pragma once
// Conversion of field values to and from JSON. JsonCodec<T> is specialised for numbers, text,
// enumerations (by member name; see enum_names.h), vectors, quaternions, colours, lists, maps
// keyed by text, shared pointers to registered records (with "$type", "$id" and "$ref") and
// handles to engine objects (through the context's reference hooks). Any other class type is read
// and written as a registered record by value. Errors name the field path where they happen.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/scene/object.h"
#include "engine/serialization/json.h"

namespace engine {

class GameObject;
class Component;
class TypeInfo;

struct SerializeOptions {
  // Significant digits of 32-bit floats: 0 writes the shortest text that reads back the same float.
  int floatDigits = 0;
  // Enumerations as numbers instead of member names (reading accepts both).
  bool enumsAsNumbers = false;
};

class SerializationError : public std::runtime_error {
 public:
  SerializationError(std::string field, std::string reason);
  // Path of the field inside the value being read ("TasksList[2].NextTask"); empty at the top.
  const std::string& field() const { return field_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string field_;
  std::string reason_;
};

// What a handle field may point to: the handle's target type and how to find it on an object.
struct ObjectRefTarget {
  std::type_index type = typeid(void);
  bool (*accepts)(Object*) = nullptr;
  // Set when the target is a component (or an interface of components): the index-th one of the
  // type on the object, or null.
  Object* (*pickComponent)(GameObject&, int index) = nullptr;
  bool isGameObject = false;
};

class WriteContext {
 public:
  explicit WriteContext(SerializeOptions options = {}) : options_(options) {}
  const SerializeOptions& options() const { return options_; }

  // Writes a reference to an engine object; without a hook a non-empty handle is an error.
  std::function<Json(const Object&, const ObjectRefTarget&)> objectRef;
  Json WriteObjectRef(const Object& target, const ObjectRefTarget& as);

  // Shared records: a counting pass first finds the objects reached more than once and the
  // shallowest place each is reached at (breadth first, so a long chain of links costs no stack);
  // the writing pass then writes each in full, with an "$id", at that place and as a "$ref"
  // elsewhere. Ending the counting pass (SetCounting(false)) walks the records it found.
  void SetCounting(bool on);
  bool counting() const { return counting_; }
  // Internal to the shared-pointer codec.
  Json WriteShared(const void* object, std::type_index dynamicType, std::type_index declared);
  // Shared records nested inside each other deeper than this are an error, not a stack overflow.
  static constexpr int kMaxSharedDepth = 100;

 private:
  struct Shared {
    int count = 0;
    int level = 0;  // shared records around the shallowest place it is reached at
    bool written = false;
    std::string id;
  };
  struct Queued {
    const void* object;
    const TypeInfo* type;
    int level;
  };
  SerializeOptions options_;
  bool counting_ = false;
  int nextId_ = 0;
  int depth_ = 0;  // shared records around the value being written
  std::unordered_map<const void*, Shared> shared_;
  std::vector<Queued> queue_;
};

class ReadContext {
 public:
  explicit ReadContext(SerializeOptions options = {}) : options_(options) {}
  const SerializeOptions& options() const { return options_; }

  // Finds the engine object a reference names (or calls Fail); without a hook references fail.
  std::function<Object*(const Json&, const ObjectRefTarget&)> resolveObject;
  Object* ResolveObjectRef(const Json& ref, const ObjectRefTarget& as);

  // The path of the value being read, for error texts.
  void PushField(std::string_view name);
  void PushIndex(size_t index);
  void PushKey(std::string_view key);
  void Pop() { path_.pop_back(); }
  std::string path() const;
  [[noreturn]] void Fail(const std::string& reason) const;

  // Internal to the shared-pointer codec: reads a record held by a shared pointer of the declared
  // type; assign receives the object (as a pointer to the declared type) now, or when a "$ref" to
  // a later "$id" is resolved by Finish. strong: held by a shared (not a weak) pointer; a strong
  // link that closes a cycle is an error (the records could never be freed).
  void ReadShared(const Json& value, std::type_index declared, std::function<void(std::shared_ptr<void>)> assign,
                  bool strong = true);
  // Forward references waiting for Finish so far.
  size_t pendingCount() const { return pending_.size(); }
  // Runs after Finish has resolved the forward references (in the order added), e.g. to hand a
  // value read into a temporary to its setter.
  void AfterFinish(std::function<void()> step, std::string path);
  // Resolves the remaining forward references; an id that never appeared is an error.
  void Finish();

 private:
  struct Known {
    std::shared_ptr<void> object;  // as the dynamic type
    const TypeInfo* type;
  };
  struct Pending {
    std::string id;
    std::type_index declared;
    std::function<void(std::shared_ptr<void>)> assign;
    std::string path;
    const void* owner;
    bool strong;
  };
  struct Link {
    const void* owner;
    const void* target;
    size_t pending;  // index into the resolved forward references, or SIZE_MAX
  };
  struct Step {
    std::function<void()> run;
    std::string path;
  };
  std::shared_ptr<void> AsDeclared(const Known& k, std::type_index declared, const std::string& id) const;
  const void* Owner() const { return owners_.empty() ? nullptr : owners_.back(); }
  // The strong link that closes a cycle, or SIZE_MAX.
  size_t FindCycle() const;
  SerializeOptions options_;
  std::vector<std::string> path_;
  std::unordered_map<std::string, Known> ids_;
  std::vector<Pending> pending_;
  std::vector<const void*> owners_;  // shared records being read, innermost last
  std::vector<Link> links_;          // strong links between shared records
  std::vector<Step> afterFinish_;
};

// Pushes a field name for the scope of one read.
class FieldScope {
 public:
  FieldScope(ReadContext& ctx, std::string_view name) : ctx_(ctx) { ctx.PushField(name); }
  FieldScope(ReadContext& ctx, size_t index) : ctx_(ctx) { ctx.PushIndex(index); }
  ~FieldScope() { ctx_.Pop(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  ReadContext& ctx_;
};

namespace detail {
// Registered records by value.
Json WriteRecord(const void* object, std::type_index type, WriteContext& ctx);
void ReadRecord(const Json& value, void* object, std::type_index type, ReadContext& ctx);
const Json& Member(const Json& obj, std::string_view name, ReadContext& ctx);
void ExpectObject(const Json& v, ReadContext& ctx, std::string_view what);
void ExpectMembers(const Json& v, std::initializer_list<std::string_view> names, ReadContext& ctx);
float ReadFloat(const Json& v, ReadContext& ctx);
Json WriteFloat(float v, const WriteContext& ctx);
int64_t ReadInteger(const Json& v, int64_t lo, uint64_t hi, ReadContext& ctx);
std::vector<Object*> ComponentsOf(GameObject& go);
}  // namespace detail

template <typename T, typename Enable = void>
struct JsonCodec {
  static_assert(std::is_class_v<T>, "no JSON form for this type");
  static Json Write(const T& v, WriteContext& ctx) { return detail::WriteRecord(&v, typeid(T), ctx); }
  static void Read(const Json& j, T& v, ReadContext& ctx) { detail::ReadRecord(j, &v, typeid(T), ctx); }
};

template <>
struct JsonCodec<bool> {
  static Json Write(bool v, WriteContext&) { return v; }
  static void Read(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + JsonKindText(j));
    v = j.get<bool>();
  }
};

template <typename T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Json Write(T v, WriteContext&) {
    if constexpr (std::is_signed_v<T>)
      return static_cast<int64_t>(v);
    else
      return static_cast<uint64_t>(v);
  }
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, uint64_t>) {
      if (j.is_number_unsigned()) {
        v = j.get<uint64_t>();
        return;
      }
    }
    v = static_cast<T>(detail::ReadInteger(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                           static_cast<uint64_t>(std::numeric_limits<T>::max()), ctx));
  }
};

template <>
struct JsonCodec<float> {
  static Json Write(float v, WriteContext& ctx) { return detail::WriteFloat(v, ctx); }
  static void Read(const Json& j, float& v, ReadContext& ctx) { v = detail::ReadFloat(j, ctx); }
};

template <>
struct JsonCodec<double> {
  static Json Write(double v, WriteContext&) { return v; }
  static void Read(const Json& j, double& v, ReadContext& ctx);
};

template <>
struct JsonCodec<std::string> {
  static Json Write(const std::string& v, WriteContext&) { return v; }
  static void Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + JsonKindText(j));
    v = j.get_ref<const std::string&>();
  }
};

template <typename E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static Json Write(E v, WriteContext& ctx) {
    if constexpr (NamedEnum<E>) {
      if (!ctx.options().enumsAsNumbers) {
        std::string_view n = EnumName(v);
        if (!n.empty()) return std::string(n);
      }
    }
    return JsonCodec<U>::Write(static_cast<U>(v), ctx);
  }
  static void Read(const Json& j, E& v, ReadContext& ctx) {
    if constexpr (NamedEnum<E>) {
      if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        auto parsed = EnumParse<E>(s);
        if (!parsed) ctx.Fail("'" + s + "' is not a member of " + std::string(EnumFullName<E>()));
        v = *parsed;
        return;
      }
      if (!j.is_number()) ctx.Fail("expected a member name of " + std::string(EnumFullName<E>()) + ", got " + JsonKindText(j));
    }
    U n{};
    JsonCodec<U>::Read(j, n, ctx);
    v = static_cast<E>(n);
  }
};

// Vectors, rotations, colours and rectangles as objects of their named members ({"x":..,"y":..}).
#define ENGINE_FLOAT_STRUCT_CODEC(TYPE, ...)                                               \
  template <>                                                                              \
  struct JsonCodec<TYPE> {                                                                 \
    static Json Write(const TYPE& v, WriteContext& ctx);                                   \
    static void Read(const Json& j, TYPE& v, ReadContext& ctx);                            \
  };
ENGINE_FLOAT_STRUCT_CODEC(Vector2)
ENGINE_FLOAT_STRUCT_CODEC(Vector3)
ENGINE_FLOAT_STRUCT_CODEC(Vector4)
ENGINE_FLOAT_STRUCT_CODEC(Quaternion)
ENGINE_FLOAT_STRUCT_CODEC(Color)
ENGINE_FLOAT_STRUCT_CODEC(Color32)
ENGINE_FLOAT_STRUCT_CODEC(Rect)
ENGINE_FLOAT_STRUCT_CODEC(Vector2Int)
ENGINE_FLOAT_STRUCT_CODEC(Vector3Int)
#undef ENGINE_FLOAT_STRUCT_CODEC

template <typename T, typename A>
struct JsonCodec<std::vector<T, A>> {
  static Json Write(const std::vector<T, A>& v, WriteContext& ctx) {
    Json out = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>)
        out.push_back(static_cast<bool>(v[i]));
      else
        out.push_back(JsonCodec<T>::Write(v[i], ctx));
    }
    return out;
  }
  static void Read(const Json& j, std::vector<T, A>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + JsonKindText(j));
    std::vector<T, A> out;
    // Sized up front: forward references keep the element addresses.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope s(ctx, i);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        JsonCodec<bool>::Read(j[i], b, ctx);
        out[i] = b;
      } else {
        JsonCodec<T>::Read(j[i], out[i], ctx);
      }
    }
    v.swap(out);
  }
};

template <typename T, typename C, typename A>
struct JsonCodec<std::map<std::string, T, C, A>> {
  static Json Write(const std::map<std::string, T, C, A>& m, WriteContext& ctx) {
    Json out = Json::object();
    for (const auto& [k, item] : m) out[k] = JsonCodec<T>::Write(item, ctx);
    return out;
  }
  static void Read(const Json& j, std::map<std::string, T, C, A>& m, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + JsonKindText(j));
    m.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.PushKey(it.key());
      JsonCodec<T>::Read(it.value(), m[it.key()], ctx);
      ctx.Pop();
    }
  }
};

template <typename T>
struct JsonCodec<std::shared_ptr<T>> {
  static Json Write(const std::shared_ptr<T>& p, WriteContext& ctx) {
    if (!p) return nullptr;
    if constexpr (std::is_polymorphic_v<T>)
      return ctx.WriteShared(dynamic_cast<const void*>(p.get()), typeid(*p), typeid(T));
    else
      return ctx.WriteShared(p.get(), typeid(T), typeid(T));
  }
  static void Read(const Json& j, std::shared_ptr<T>& p, ReadContext& ctx) {
    if (j.is_null()) {
      p.reset();
      return;
    }
    ctx.ReadShared(j, typeid(T), [&p](std::shared_ptr<void> o) { p = std::static_pointer_cast<T>(std::move(o)); });
  }
};

template <typename T>
struct JsonCodec<std::weak_ptr<T>> {
  static Json Write(const std::weak_ptr<T>& p, WriteContext& ctx) { return JsonCodec<std::shared_ptr<T>>::Write(p.lock(), ctx); }
  static void Read(const Json& j, std::weak_ptr<T>& p, ReadContext& ctx) {
    if (j.is_null()) {
      p.reset();
      return;
    }
    ctx.ReadShared(
        j, typeid(T), [&p](std::shared_ptr<void> o) { p = std::static_pointer_cast<T>(std::move(o)); }, false);
  }
};

namespace detail {
template <typename T>
const ObjectRefTarget& RefTargetFor() {
  static const ObjectRefTarget t = [] {
    ObjectRefTarget r;
    r.type = typeid(T);
    r.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
    r.isGameObject = std::is_same_v<T, GameObject>;
    if constexpr (std::is_base_of_v<Component, T> || !std::is_base_of_v<Object, T>) {
      r.pickComponent = [](GameObject& go, int index) -> Object* {
        int n = 0;
        for (const auto& c : ComponentsOf(go))
          if (dynamic_cast<T*>(c) && n++ == index) return c;
        return nullptr;
      };
    }
    return r;
  }();
  return t;
}
}  // namespace detail

template <typename T>
struct JsonCodec<Handle<T>> {
  static Json Write(const Handle<T>& h, WriteContext& ctx) {
    T* p = h.get();
    if (!p) return nullptr;
    const Object* o;
    if constexpr (std::is_base_of_v<Object, T>)
      o = p;
    else
      o = dynamic_cast<const Object*>(p);
    return ctx.WriteObjectRef(*o, detail::RefTargetFor<T>());
  }
  static void Read(const Json& j, Handle<T>& h, ReadContext& ctx) {
    if (j.is_null()) {
      h = nullptr;
      return;
    }
    Object* o = ctx.ResolveObjectRef(j, detail::RefTargetFor<T>());
    h = dynamic_cast<T*>(o);
  }
};

}  // namespace engine
