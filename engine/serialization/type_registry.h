#pragma once
// Type registration: every serializable type (plain record, component, data asset) describes its
// full name, its serialized fields and properties and its named methods once, in a static Bind()
// beside its own definitions; reading and writing documents, the typed JSON serializer, designer
// call lists, messages, animation events and the debug inspector all use that one record.
// Instantiate copies components through their copy constructors (fast, and it carries run-time
// state too); a test over every registered component type holds each copy's registered fields
// equal to the original's, so a field added here cannot be forgotten by a copy constructor.
//
// How a new class registers itself:
//
//   // quests/reach_point_task.h
//   class ReachPointTask : public BaseTask {
//    public:
//     static void Bind();
//     ...
//   };
//
//   // quests/reach_point_task.cpp
//   void Game::ReachPointTask::Bind() {
//     engine::RegisterType<ReachPointTask>("Game.GlobalComponent.Qwest.ReachPointTask")
//         .Base<BaseTask>()
//         .Field("PointPosition", &ReachPointTask::PointPosition)
//         .Property("Radius", &ReachPointTask::radius, &ReachPointTask::set_radius)
//         .Method("OnReached", &ReachPointTask::OnReached);
//   }
//
//   // quests/install.cpp: the library's Install() lists its types.
//   engine::RegisterTypes<Game::BaseTask, Game::ReachPointTask>();
//
// Registration is explicit: start-up calls each library's Install() (app::InstallLibraries), so
// nothing depends on the linker keeping static initialisers of a static library. Registering a
// type again rebuilds its description.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/serialization/codec.h"

namespace engine {

class GameObject;
class Component;
class Object;
class Transform;

// A registered method called by name: with no argument, or with one (passed in the any; an
// argument of another type calls it with a default value).
using MethodFn = std::function<void(Component&, const std::any&)>;

enum class TypeKind {
  Record,     // a plain type, by value or through shared pointers
  Component,  // added to a game object
  Asset,      // an engine object loaded as a resource (data assets, materials)
};

class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : name_(std::move(name)) {}
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }
  // owner points to an object of the declaring type.
  virtual Json Write(const void* owner, WriteContext& ctx) const = 0;
  virtual void Read(const Json& value, void* owner, ReadContext& ctx) const = 0;

 private:
  std::string name_;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type, TypeKind kind) : name_(std::move(name)), type_(type), kind_(kind) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  TypeKind kind() const { return kind_; }
  // Own fields in registration order (base fields are on the base's description).
  const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }
  const TypeInfo* base() const;
  // This type or one of its registered bases is other.
  bool IsA(const TypeInfo& other) const;
  // Converts a pointer to this type into a pointer to the base target (which IsA must allow).
  void* Upcast(void* p, const TypeInfo& target) const;
  const void* Upcast(const void* p, const TypeInfo& target) const {
    return Upcast(const_cast<void*>(p), target);
  }
  // A field of this type or of a base; null when none. *declaring receives the type declaring it.
  const FieldInfo* FindField(std::string_view name, const TypeInfo** declaring = nullptr) const;
  // A named method of this type or of a registered base; null when none.
  const MethodFn* FindMethod(std::string_view name) const;

  // Construction, by kind. Null when the type is abstract or has no default constructor.
  std::shared_ptr<void> MakeShared() const { return makeShared_ ? makeShared_() : nullptr; }
  Component* AddTo(GameObject& go) const { return addTo_ ? addTo_(go) : nullptr; }
  std::unique_ptr<Object> MakeAsset() const { return makeAsset_ ? makeAsset_() : nullptr; }
  bool constructible() const { return makeShared_ || addTo_ || makeAsset_; }
  // An engine object (component or asset) of this type as a pointer to the registered type.
  void* FromObject(Object* o) const { return fromObject_ ? fromObject_(o) : nullptr; }

  // Fields of this type and its bases as JSON members (own fields first, then the base's).
  void WriteFields(const void* obj, Json& out, WriteContext& ctx) const;
  // Reads the members of an object into the fields; members starting with "$" and those named
  // in skip are left alone; an unknown member is an error.
  void ReadFields(const Json& in, void* obj, ReadContext& ctx, std::initializer_list<std::string_view> skip = {}) const;

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  std::type_index type_;
  TypeKind kind_;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::map<std::string, MethodFn, std::less<>> methods_;
  std::type_index baseType_ = typeid(void);
  void* (*upcast_)(void*) = nullptr;
  std::shared_ptr<void> (*makeShared_)() = nullptr;
  Component* (*addTo_)(GameObject&) = nullptr;
  std::unique_ptr<Object> (*makeAsset_)() = nullptr;
  void* (*fromObject_)(Object*) = nullptr;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::type_index type);
  static const TypeInfo* Find(std::string_view fullName);
  template <typename T>
  static const TypeInfo* Find() { return Find(typeid(T)); }
  // The description of the object's dynamic type (a component or asset), or null.
  static const TypeInfo* Of(const Object& o);
  static std::vector<const TypeInfo*> All();
  // The named method of a registered type (or its registered bases); null when none.
  static const MethodFn* FindMethod(std::type_index type, std::string_view name);
  // Starts (or restarts) the description of a type; used by RegisterType.
  static TypeInfo& Begin(std::string fullName, std::type_index type, TypeKind kind);
};

namespace detail {
template <typename T, typename M>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, M T::*member) : FieldInfo(std::move(name)), member_(member) {}
  Json Write(const void* owner, WriteContext& ctx) const override {
    return JsonCodec<M>::Write(static_cast<const T*>(owner)->*member_, ctx);
  }
  void Read(const Json& value, void* owner, ReadContext& ctx) const override {
    JsonCodec<M>::Read(value, static_cast<T*>(owner)->*member_, ctx);
  }

 private:
  M T::*member_;
};

template <typename T, typename M, typename G, typename S>
class PropertyField final : public FieldInfo {
 public:
  PropertyField(std::string name, G get, S set) : FieldInfo(std::move(name)), get_(get), set_(set) {}
  Json Write(const void* owner, WriteContext& ctx) const override {
    const M v = std::invoke(get_, static_cast<const T*>(owner));
    return JsonCodec<M>::Write(v, ctx);
  }
  void Read(const Json& value, void* owner, ReadContext& ctx) const override {
    T* t = static_cast<T*>(owner);
    // Read into a value that outlives this call: a forward "$ref" inside it is filled in by
    // ReadContext::Finish, and only then is the value handed to the setter.
    auto v = std::make_shared<M>(std::invoke(get_, static_cast<const T*>(t)));
    size_t before = ctx.pendingCount();
    JsonCodec<M>::Read(value, *v, ctx);
    if (ctx.pendingCount() == before) {
      std::invoke(set_, t, std::move(*v));
      return;
    }
    S set = set_;
    ctx.AfterFinish([t, v, set] { std::invoke(set, t, std::move(*v)); }, ctx.path());
  }

 private:
  G get_;
  S set_;
};
}  // namespace detail

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // The registered base whose fields (and, for components, named methods) this type inherits.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of the type");
    info_->baseType_ = typeid(B);
    info_->upcast_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
  }

  template <typename M>
  TypeBuilder& Field(std::string name, M T::*member) {
    info_->fields_.push_back(std::make_unique<detail::MemberField<T, M>>(std::move(name), member));
    return *this;
  }

  // A value read through a getter and written through a setter (pose, flags behind accessors).
  template <typename G, typename S>
  TypeBuilder& Property(std::string name, G get, S set) {
    using M = std::decay_t<std::invoke_result_t<G, const T*>>;
    info_->fields_.push_back(std::make_unique<detail::PropertyField<T, M, G, S>>(std::move(name), get, set));
    return *this;
  }

  // A named method for designer-bound call lists, messages, delayed calls and animation events.
  TypeBuilder& Method(std::string name, void (T::*m)()) {
    static_assert(std::is_base_of_v<Component, T>, "methods are registered on component types");
    info_->methods_[std::move(name)] = [m](Component& c, const std::any&) { (static_cast<T&>(c).*m)(); };
    return *this;
  }
  template <typename A>
  TypeBuilder& Method(std::string name, void (T::*m)(A)) {
    static_assert(std::is_base_of_v<Component, T>, "methods are registered on component types");
    info_->methods_[std::move(name)] = [m](Component& c, const std::any& a) {
      using D = std::decay_t<A>;
      if (auto* v = std::any_cast<D>(&a))
        (static_cast<T&>(c).*m)(*v);
      else
        (static_cast<T&>(c).*m)(D{});
    };
    return *this;
  }

  const TypeInfo& info() const { return *info_; }
  static TypeBuilder Start(std::string fullName);

 private:
  TypeInfo* info_;
};

// Starts the description of T under its full name ("Namespace.Type"; nested: "Outer+Inner").
template <typename T>
TypeBuilder<T> RegisterType(std::string fullName) {
  return TypeBuilder<T>::Start(std::move(fullName));
}

// Registers each listed type through its static Bind(), in order.
template <typename... T>
void RegisterTypes() {
  (T::Bind(), ...);
}

}  // namespace engine

// ---- definitions that need the object layer ----
#include "engine/scene/game_object.h"

namespace engine {

template <typename T>
TypeBuilder<T> TypeBuilder<T>::Start(std::string fullName) {
  constexpr bool isComponent = std::is_base_of_v<Component, T>;
  constexpr bool isObject = std::is_base_of_v<Object, T>;
  TypeKind kind = isComponent ? TypeKind::Component : isObject ? TypeKind::Asset : TypeKind::Record;
  TypeInfo& info = TypeRegistry::Begin(std::move(fullName), typeid(T), kind);
  TypeBuilder<T> b(info);
  constexpr bool makeable = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
  if constexpr (isComponent) {
    info.fromObject_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (makeable) {
      if constexpr (std::is_base_of_v<Transform, T>) {
        if constexpr (std::is_same_v<Transform, T>)
          info.addTo_ = [](GameObject& go) -> Component* { return go.transform(); };
        else
          info.addTo_ = [](GameObject& go) -> Component* { return go.ReplaceTransform<T>(); };
      } else {
        info.addTo_ = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
      }
    }
  } else if constexpr (isObject) {
    info.fromObject_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (makeable) info.makeAsset_ = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
  } else {
    if constexpr (makeable) info.makeShared_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
  }
  return b;
}

}  // namespace engine
