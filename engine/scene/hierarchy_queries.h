/*
 * Collects components by type from one object's subtree, from its chain of parents, or from the
 * whole set of loaded roots. The downward searches share one pre-order walk that hands each match
 * to a callback, whose false result ends the walk; the upward ones follow parent links from the
 * object itself. Component's versions forward to the object that owns it.
 */
#pragma once
// Lookups that walk the hierarchy; needs both GameObject and Transform.
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"


namespace engine {
namespace detail {
// A false result means f asked to stop, and it passes up through the recursion; a skipped branch
// returns true so that its siblings are still visited.
template <typename T, typename F>
bool VisitDepthFirst(const GameObject* go, bool includeInactive, F&& f) {
  if (!includeInactive && !go->activeInHierarchy()) return true;
  for (auto& c : go->components())
    if (T* t = ComponentCast<T>(c.get()))
      if (!f(t)) return false;
  // Children follow their parent's own components: for A with children B and C, and D under B, the
  // order is A, B, D, C.
  for (Transform* ch : go->transform()->children())
    if (!VisitDepthFirst<T>(ch->gameObject(), includeInactive, f)) return false;
  return true;
}
}  // namespace detail

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    // Skips this object but keeps climbing, since an inactive object can still have active
    // ancestors.
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (T* c = g->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Transform* t = transform_; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!includeInactive && !g->activeInHierarchy()) continue;
    for (T* c : g->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <typename T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool i) const { return gameObject_->GetComponentsInChildren<T>(i); }
template <typename T> std::vector<T*> Component::GetComponentsInParent(bool i) const { return gameObject_->GetComponentsInParent<T>(i); }

template <typename T>
T* FindObjectOfType(bool includeInactive) {
  std::vector<GameObject*> roots;
  detail::CollectRoots(roots);
  for (GameObject* r : roots) {
    // Roots are tried in the order CollectRoots gave them, so an earlier root's deep match wins
    // over a later root's own component.
    if (auto* c = r->GetComponentInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<GameObject*> roots;
  detail::CollectRoots(roots);
  std::vector<T*> out;
  for (GameObject* r : roots)
    for (T* c : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

}  // namespace engine
