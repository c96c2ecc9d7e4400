#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace engine {

class Scene;
class Transform;

// A scene object: name, tag, layer, activity, one transform and an ordered list of components.
class GameObject final : public Object {
 public:
  // A new active object at the origin in the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // A scene-less template object: its hooks never run; copies of it are live.
  static GameObject* CreateTemplate(std::string name);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  // Replaces the transform by a subclass of it (rectangle transforms), keeping pose and hierarchy.
  template <typename T>
  T* ReplaceTransform();

  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const {
    if (activeInHierarchy_ > 1) [[unlikely]]
      return ActiveFromParent();
    return activeInHierarchy_ != 0;
  }
  // Runs wake, enable or disable hooks of the affected objects inside the call.
  void SetActive(bool active);

  Scene* scene() const { return scene_; }
  bool isTemplate() const { return template_; }

  // Components.
  template <typename T>
  T* AddComponent();
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int componentCount() const { return static_cast<int>(components_.size()); }
  // Adds a component built elsewhere (type registry); takes ownership. cloner copies it.
  Component* AddComponentInstance(std::unique_ptr<Component> c, Component* (*cloner)(const Component&));

  // Messages to every component's registered method of that name.
  void SendMessage(std::string_view method, const std::any& arg = {}) const;
  void BroadcastMessage(std::string_view method, const std::any& arg = {}) const;

  // Finds an active object by name, or by slash path from a root ("Root/Child").
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  friend class Object;
  friend class Instantiator;
  friend void detail::ReplaceTransformImpl(GameObject*, std::unique_ptr<Transform>, Component* (*)(const Component&));
  GameObject(std::string name, bool isTemplate);

 public:
  // Game objects lie with their components (component_heap.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 private:
  template <typename T>
  static Component* CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>)
      return detail::NewComponent<T>(static_cast<const T&>(c));
    else
      return nullptr;
  }
  Component* Attach(std::unique_ptr<Component> c, Component* (*cloner)(const Component&));
  void UpdateActiveInHierarchy();
  void UpdateChildrenActive();
  // A plain leaf (no behaviours, no children) under a parent whose children are all plain leaves
  // keeps no answer of its own: activeInHierarchy_ holds kFromParent and the answer is the
  // parent's childrenActive_ and activeSelf_. Flipping the parent then walks no children.
  static constexpr uint8_t kFromParent = 2;
  bool ActiveFromParent() const;
  // The children stop following this object; each keeps the answer it gives.
  void StoreChildActivity();
  // Before this object gets a behaviour, a child or another parent, or is destroyed.
  void KeepOwnActivity() {
    if (activeInHierarchy_ == kFromParent) StopFollowingParent();
  }
  void StopFollowingParent();
  // Before this object's transform gets a child.
  void BeforeChildAttached() {
    if (childrenFollow_) StoreChildActivity();
    KeepOwnActivity();
  }
  // Copies the children lists of the activity walks under way, before a hook may change them.
  static void KeepChildLists();
  // The wake, enable or disable hooks of the object's behaviours after its activity changed.
  void RunActivityHooks(bool now);
  void RunActivityHooks(bool now, Behaviour* only);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  uint8_t activeInHierarchy_ = 0;  // 0, 1 or kFromParent
  bool template_ = false;
  bool destroying_ = false;
  bool hasBehaviours_ = false;  // set once a behaviour is attached; never cleared
  bool childrenFollow_ = false;  // the children take their answer from childrenActive_
  bool childrenActive_ = false;  // this object's answer when its children were last brought up to date
  uint8_t behaviourCount_ = 0;   // listed in behaviourAt_, or kManyBehaviours
  mutable uint8_t lookupNext_ = 0;
  size_t worldSlot_ = SIZE_MAX;  // place in the world's owner list
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  // The behaviours among the components, in their order, while there are few and they lie near
  // (as distances from this object): activity changes read them here, beside the flags, rather
  // than walking the component list.
  static constexpr uint8_t kListedBehaviours = 4;
  static constexpr uint8_t kManyBehaviours = 0xff;
  int32_t behaviourAt_[kListedBehaviours] = {};
  Behaviour* ListedBehaviour(int i) const {
    const auto at = static_cast<uintptr_t>(static_cast<intptr_t>(behaviourAt_[i]));
    return reinterpret_cast<Behaviour*>(reinterpret_cast<uintptr_t>(this) + at);
  }
  // Lists a behaviour just appended to components_.
  void ListBehaviour(Behaviour* b) {
    const auto d = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(b) - reinterpret_cast<uintptr_t>(this));
    if (behaviourCount_ < kListedBehaviours && d == static_cast<int32_t>(d))
      behaviourAt_[behaviourCount_++] = static_cast<int32_t>(d);
    else
      behaviourCount_ = kManyBehaviours;
  }
  // After a behaviour left components_.
  void ListBehavioursAgain();
  std::vector<std::unique_ptr<Component>> components_;
  // Recent GetComponent answers by type; cleared whenever the component list changes.
  static constexpr int kLookupCacheSize = 4;
  struct LookupEntry {
    const std::type_info* type = nullptr;
    void* found = nullptr;
  };
  mutable LookupEntry lookupCache_[kLookupCacheSize];
  void ClearLookupCache() const {
    detail::StructureChanged();
    for (auto& e : lookupCache_) e = {};
  }
};

// Copies of objects (instantiate).
class Instantiator {
 public:
  // Copies the tree under original; in-tree references point to the copies; named name + "(Clone)".
  static GameObject* Clone(const GameObject& original, Transform* parent, bool worldPositionStays,
                           const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
  // Makes scene-less template trees (built by a loader) live root objects of the scene: all are
  // placed first, then each is woken and enabled in order.
  static void Adopt(const std::vector<GameObject*>& roots, Scene& scene);
};

GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Copies a component's object; returns the copy's matching component.
template <typename T>
T* Instantiate(const T* original) {
  static_assert(std::is_base_of_v<Component, T>);
  if (!original) return nullptr;
  const GameObject* go = original->gameObject();
  int index = 0;
  for (auto& c : go->components()) {
    if (c.get() == original) break;
    ++index;
  }
  GameObject* copy = Instantiate(go);
  return copy ? static_cast<T*>(copy->components()[index].get()) : nullptr;
}
template <typename T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  static_assert(std::is_base_of_v<Component, T>);
  if (!original) return nullptr;
  const GameObject* go = original->gameObject();
  int index = 0;
  for (auto& c : go->components()) {
    if (c.get() == original) break;
    ++index;
  }
  GameObject* copy = Instantiate(go, position, rotation, parent);
  return copy ? static_cast<T*>(copy->components()[index].get()) : nullptr;
}

// Search over the loaded scenes (and objects kept across loads).
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
void CollectRoots(std::vector<GameObject*>& out);
void ReplaceTransformImpl(GameObject* go, std::unique_ptr<Transform> t, Component* (*cloner)(const Component&));
}  // namespace detail

// ---- template definitions ----

template <typename T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  return static_cast<T*>(Attach(std::unique_ptr<T>(detail::NewComponent<T>()), &CloneAs<T>));
}

template <typename T>
T* GameObject::ReplaceTransform() {
  static_assert(std::is_base_of_v<Transform, T>);
  if (auto* t = dynamic_cast<T*>(transform_)) return t;
  auto fresh = std::make_unique<T>();
  T* raw = fresh.get();
  detail::ReplaceTransformImpl(this, std::move(fresh), &CloneAs<T>);
  return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  const std::type_info* key = &typeid(T);
  for (const auto& e : lookupCache_)
    if (e.type == key) return static_cast<T*>(e.found);
  T* found = nullptr;
  for (auto& c : components_)
    if ((found = ComponentCast<T>(c.get()))) break;
  lookupCache_[lookupNext_] = {key, found};
  lookupNext_ = static_cast<uint8_t>((lookupNext_ + 1) % kLookupCacheSize);
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

namespace detail {
template <typename T, typename F>
bool VisitDepthFirst(const GameObject* go, bool includeInactive, F&& f);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::VisitDepthFirst<T>(this, includeInactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::VisitDepthFirst<T>(this, includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace engine

#include "engine/scene/transform.h"
