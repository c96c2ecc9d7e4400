#pragma once
#include <any>
#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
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
}

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o) {}
  ~Component() override;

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
  GameObject* gameObject_ = nullptr;
  Component* (*cloner_)(const Component&) = nullptr;
  bool awoken_ = false;
};

// A component with hooks and an enabled flag. Hooks that a subclass does not override cost
// nothing after their first call.
class Behaviour : public Component {
 public:
  Behaviour() = default;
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
  int order_ = 0;
  uint64_t seq_ = 0;
};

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
