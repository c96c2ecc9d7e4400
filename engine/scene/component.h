#pragma once
#include <any>
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <memory>
#include <new>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Behaviour;
struct Coroutine;
class Routine;
class Instantiator;
namespace detail {
void ReplaceTransformImpl(GameObject* go, std::unique_ptr<Transform> t, Component* (*cloner)(const Component&));

// What a component of one exact type converts to: each queried type gets a slot, answered once
// per component type (by dynamic_cast) and then read from the table.
struct ComponentType {
  struct Cast {
    std::ptrdiff_t offset = 0;  // of the target within the object, from its Component part
    bool known = false;
    bool is = false;
  };
  std::vector<Cast> casts;
};
int NewCastSlot();
ComponentType* FindComponentType(const std::type_info& t);
void RememberCast(ComponentType& t, int slot, std::ptrdiff_t offset, bool is);
// Asks for a block among the behaviours with frame hooks (size: of the component type).
struct FrameHookBlock {
  std::size_t size;
};
template <typename T>
T* FirstCast(Component* c, size_t slot);
template <typename T>
int CastSlot() {
  static const int slot = NewCastSlot();
  return slot;
}
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o) {}
  ~Component() override;

  // An object's components lie together in memory, behaviours with frame hooks with the others
  // of their size (see component_heap.h; NewComponent picks).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, detail::FrameHookBlock);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, detail::FrameHookBlock b) noexcept;
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Calls the method registered under this name on this component's type; false when none.
  bool InvokeMethod(std::string_view method, const std::any& arg = {});
  void SendMessage(std::string_view method, const std::any& arg = {}) const;

 protected:
  const std::string* NamePtr() const override;
  void SetNameImpl(std::string n) override;

 private:
  friend class GameObject;
  friend class World;
  friend class Instantiator;
  friend void detail::ReplaceTransformImpl(GameObject*, std::unique_ptr<Transform>, Component* (*)(const Component&));
  template <typename T>
  friend T* ComponentCast(Component* c);
  template <typename T>
  friend T* detail::FirstCast(Component* c, size_t slot);
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  Component* (*cloner_)(const Component&) = nullptr;
  mutable detail::ComponentType* type_ = nullptr;  // found on first query
  bool awoken_ = false;  // behaviours: Awake has run
  bool isBehaviour_ = false;
};

// dynamic_cast<T*>(c) for components, without walking the type hierarchy after the first answer.
template <typename T>
[[gnu::always_inline]] inline T* ComponentCast(Component* c) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Component>) {
    return c;
  } else if constexpr (std::is_same_v<U, Behaviour>) {
    return c && c->isBehaviour_ ? reinterpret_cast<T*>(c) : nullptr;
  } else {
    if (!c) return nullptr;
    const size_t slot = static_cast<size_t>(detail::CastSlot<U>());
    if (const detail::ComponentType* t = c->type_; t && slot < t->casts.size() && t->casts[slot].known)
      return t->casts[slot].is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + t->casts[slot].offset) : nullptr;
    return detail::FirstCast<T>(c, slot);
  }
}

namespace detail {
// The first answer for a component type and a target type: worked out once, then remembered.
template <typename T>
[[gnu::noinline]] T* FirstCast(Component* c, size_t slot) {
  if (!c->type_) c->type_ = FindComponentType(typeid(*c));
  T* r = dynamic_cast<T*>(c);
  RememberCast(*c->type_, static_cast<int>(slot),
               r ? reinterpret_cast<const char*>(r) - reinterpret_cast<const char*>(c) : 0, r != nullptr);
  return r;
}
}  // namespace detail

// A component with hooks and an enabled flag. Hooks that a subclass does not override cost
// nothing after their first call.
class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  Behaviour(const Behaviour& o);
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { hooks_ &= ~kUpdate; }
  virtual void FixedUpdate() { hooks_ &= ~kFixedUpdate; }
  virtual void LateUpdate() { hooks_ &= ~kLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnJointBreak(float breakForce) {}
  virtual void OnAnimatorMove() { hooks_ &= ~kAnimatorMove; }
  virtual void OnAnimatorIK(int layerIndex) {}

  // True when the subclass overrides OnAnimatorMove (known after its first call).
  bool HasAnimatorMove() const { return hooks_ & kAnimatorMove; }

  // Routines owned by this behaviour.
  Coroutine StartCoroutine(Routine&& r);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  // Delayed and repeating calls; by registered method name or by function.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  uint64_t Invoke(std::function<void()> fn, float delay);
  uint64_t InvokeRepeating(std::function<void()> fn, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  void CancelInvoke(uint64_t id);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  int executionOrder() const { return order_; }

 private:
  friend class World;
  friend class GameObject;
  friend class Instantiator;
  enum : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAnimatorMove = 8 };
  uint8_t hooks_ = kUpdate | kFixedUpdate | kLateUpdate | kAnimatorMove;
  bool enabled_ = true;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool registered_ = false;     // in the world's behaviour list
  bool merged_ = false;         // moved from the world's pending list into its sorted list
  uint8_t startQueue_ = 0;      // waiting for Start: 1 in the world's queue, 2 in the running batch
  uint32_t startSlot_ = 0;      // index in that queue
  uint32_t pendingSlot_ = 0;    // index in the world's pending list while not merged
  int order_ = 0;
  uint64_t seq_ = 0;
};

namespace detail {
// A behaviour type that overrides a frame hook (update, fixed update, late update).
template <typename T>
concept HasFrameHooks =
    std::is_base_of_v<Behaviour, T> &&
    (requires { requires !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; } ||
     requires { requires !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; } ||
     requires { requires !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; });

// A new component: behaviours with frame hooks lie with the others of their size (a frame's pass
// over them reads memory in order), every other component next to its object.
template <typename T, typename... A>
T* NewComponent(A&&... a) {
  if constexpr (HasFrameHooks<T>)
    return new (FrameHookBlock{sizeof(T)}) T(std::forward<A>(a)...);
  else
    return new T(std::forward<A>(a)...);
}
}  // namespace detail

// Execution order of update hooks per component type (lower runs first; default 0).
class ExecutionOrder {
 public:
  template <typename T>
  static void Set(int order) { SetFor(typeid(T), order); }
  static void SetFor(std::type_index type, int order);
  static int Get(std::type_index type);
};

}  // namespace engine

#include "engine/scene/game_object.h"
