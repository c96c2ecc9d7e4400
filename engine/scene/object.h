#pragma once
// Base of everything that lives in the world (scene objects, components, data assets), and the
// weak handles through which game code refers to them.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;

namespace detail {
// Shared between an object and every handle to it; cleared when the object is destroyed.
struct Life {
  Object* object = nullptr;
  bool alive = true;
};
class HandleBase;
// Collects handles copied during an instantiate so that in-tree references can be remapped.
void RegisterCopiedHandle(HandleBase* h);
void UnregisterCopiedHandle(HandleBase* h);
// Depth of nested instantiates on this thread.
inline thread_local int cloneDepth = 0;
inline bool CloneSessionActive() { return cloneDepth > 0; }
// Bumped whenever an object dies or changes layer, a component list changes or a mesh binding or box changes:
// caches of derived values (renderer bounds) stay valid while it and their inputs are unchanged.
inline uint64_t structureVersion = 1;
inline void StructureChanged() { ++structureVersion; }
}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const;
  void set_name(std::string n);
  int GetInstanceID() const { return id_; }
  // False once destroyed (immediately for DestroyImmediate, at the end of the frame otherwise).
  bool alive() const { return !dead_; }
  const std::shared_ptr<detail::Life>& life() const { return life_; }

  // Deferred destroy at the end of the frame, or after delay scaled seconds.
  static void Destroy(Object* obj, float delay = 0.0f);
  static void DestroyImmediate(Object* obj);
  // Keeps a root scene object (or a component's object) across scene loads.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  // Subclasses with a name of their own (a component's is its object's).
  virtual const std::string* NamePtr() const { return &name_; }
  virtual void SetNameImpl(std::string n) { name_ = std::move(n); }
  friend class World;
  void MarkDead();

 private:
  std::string name_;
  int id_;
  bool dead_ = false;  // mirrors life_->alive, read without following the pointer
  std::shared_ptr<detail::Life> life_;
};

namespace detail {
class HandleBase {
 public:
  HandleBase() = default;
  HandleBase(const HandleBase& o) : life_(o.life_), ptr_(o.ptr_) {
    if (CloneSessionActive()) RegisterCopiedHandle(this);
  }
  HandleBase& operator=(const HandleBase& o) {
    life_ = o.life_;
    ptr_ = o.ptr_;
    return *this;
  }
  ~HandleBase() {
    if (CloneSessionActive()) UnregisterCopiedHandle(this);
  }
  Object* object() const { return life_ && life_->alive ? life_->object : nullptr; }

  // Repoints to the same sub-object of a copy of the target (same dynamic type).
  void Remap(Object* from, Object* to);

 protected:
  std::shared_ptr<Life> life_;
  void* ptr_ = nullptr;  // the target as the handle's static type
};
}  // namespace detail

// A weak reference: reads as empty once the target is destroyed.
template <typename T>
class Handle : public detail::HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Set(p); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) {
    Set(o.get());
  }
  Handle& operator=(T* p) {
    Set(p);
    return *this;
  }
  Handle& operator=(std::nullptr_t) {
    life_.reset();
    ptr_ = nullptr;
    return *this;
  }

  T* get() const { return life_ && life_->alive ? static_cast<T*>(ptr_) : nullptr; }
  // Exchanges targets with another handle (the shared life records' counts stay as they are).
  void Swap(Handle& o) noexcept {
    life_.swap(o.life_);
    std::swap(ptr_, o.ptr_);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  void Set(T* p) {
    if (!p) {
      life_.reset();
      ptr_ = nullptr;
      return;
    }
    const Object* o = AsObject(p);
    life_ = o->life();
    ptr_ = const_cast<std::remove_const_t<T>*>(p);
  }
  static const Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
      return p;
    else
      return dynamic_cast<const Object*>(p);
  }
};

}  // namespace engine
