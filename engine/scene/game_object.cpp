#include "engine/scene/game_object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/scene/component_heap.h"
#include "engine/scene/world.h"

namespace engine {

namespace detail {
void BeginCloneSession();
std::vector<HandleBase*> EndCloneSession();

void CollectRoots(std::vector<GameObject*>& out) { World::Current().CollectRoots(out); }

void ReplaceTransformImpl(GameObject* go, std::unique_ptr<Transform> t, Component* (*cloner)(const Component&)) {
  Transform* old = go->transform();
  t->TakePlaceOf(*old);
  t->gameObject_ = go;
  t->cloner_ = cloner;
  t->awoken_ = old->awoken_;
  go->transform_ = t.get();
  World::Current().RetireComponent(std::move(go->components_[0]));
  go->components_[0] = std::move(t);
  go->ClearLookupCache();
  go->transform_->Invalidate();
}
}  // namespace detail

GameObject::GameObject(std::string name, bool isTemplate) : template_(isTemplate) {
  set_name(std::move(name));
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->cloner_ = &CloneAs<Transform>;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void* GameObject::operator new(std::size_t size) { return detail::NewSceneBlock(size, false); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { detail::FreeSceneBlock(p, size); }

GameObject* GameObject::Create(std::string name) {
  auto* go = new GameObject(std::move(name), false);
  World& w = World::Current();
  w.Register(go);
  go->scene_ = w.activeScene();
  if (go->scene_) go->scene_->roots_.push_back(go);
  go->UpdateActiveInHierarchy();
  return go;
}

GameObject* GameObject::CreateTemplate(std::string name) {
  auto* go = new GameObject(std::move(name), true);
  World::Current().Register(go);
  return go;
}

void GameObject::set_layer(int l) {
  if (l < 0 || l > 31) {
    Log::Error("Layer out of range: a layer is a number from 0 to 31");
    return;
  }
  if (l == layer_) return;
  layer_ = l;
  detail::StructureChanged();  // culling and collision filters follow layers
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c, Component* (*cloner)(const Component&)) {
  return Attach(std::move(c), cloner);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, Component* (*cloner)(const Component&)) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->cloner_ = cloner;
  components_.push_back(std::move(c));
  if (raw->isBehaviour_) {
    KeepOwnActivity();
    hasBehaviours_ = true;
    ListBehaviour(static_cast<Behaviour*>(raw));
  }
  ClearLookupCache();
  World& w = World::Current();
  if (auto* b = ComponentCast<Behaviour>(raw)) {
    b->order_ = ExecutionOrder::Get(typeid(*b));
    if (!template_) w.AddBehaviour(b);
  }
  if (!template_ && activeInHierarchy()) {
    raw->awoken_ = true;
    if (auto* b = ComponentCast<Behaviour>(raw)) {
      World::Guard(b, [&] { b->Awake(); });
      if (b->alive() && b->enabled_ && activeInHierarchy_) w.EnableBehaviour(b);
    }
  }
  return raw;
}

void GameObject::ListBehavioursAgain() {
  behaviourCount_ = 0;
  for (auto& c : components_)
    if (c->isBehaviour_) ListBehaviour(static_cast<Behaviour*>(c.get()));
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

bool GameObject::ActiveFromParent() const {
  return transform_->parent_->gameObject_->childrenActive_ & activeSelf_;
}

void GameObject::StoreChildActivity() {
  childrenFollow_ = false;
  const bool on = childrenActive_;
  for (Transform* c : transform_->children_) {
    GameObject* g = c->gameObject_;
    if (g->activeInHierarchy_ == kFromParent) g->activeInHierarchy_ = on & g->activeSelf_;
  }
}

void GameObject::StopFollowingParent() { transform_->parent_->gameObject_->StoreChildActivity(); }

namespace {
// Snapshots of component lists, kept on one stack so that nested activations (hooks that activate
// other objects) reuse the same memory instead of allocating.
template <typename T>
struct Snapshot {
  explicit Snapshot(std::vector<T*>& stack) : stack_(stack), begin_(stack.size()) {}
  ~Snapshot() { stack_.resize(begin_); }
  size_t size() const { return stack_.size() - begin_; }
  T* operator[](size_t i) const { return stack_[begin_ + i]; }
  std::vector<T*>& stack_;
  size_t begin_;
};
std::vector<Component*> g_componentStack;

// The children walks of the activity changes under way, outermost first. A walk reads its
// object's children list in place until a hook is about to run anywhere (a hook may change the
// list); then every walk under way copies its list, which no hook has changed yet, and goes on
// over the copy. Walks copied so far are a prefix of the list.
struct ChildWalk {
  const Transform* parent;
  size_t copy;  // start of the copy on the child stack, or kInPlace
  size_t count;
};
constexpr size_t kInPlace = SIZE_MAX;
std::vector<ChildWalk> g_walks;
size_t g_walksCopied = 0;
std::vector<Transform*> g_childStack;

struct WalkScope {
  explicit WalkScope(const Transform* parent) : index(g_walks.size()) {
    g_walks.push_back({parent, kInPlace, 0});
  }
  ~WalkScope() {
    if (g_walks[index].copy != kInPlace) g_childStack.resize(g_walks[index].copy);
    g_walks.pop_back();
    if (g_walksCopied > g_walks.size()) g_walksCopied = g_walks.size();
  }
  size_t index;
};
}  // namespace

void GameObject::KeepChildLists() {
  for (size_t k = g_walksCopied; k < g_walks.size(); ++k) {
    ChildWalk& w = g_walks[k];
    w.copy = g_childStack.size();
    w.count = w.parent->children_.size();
    g_childStack.insert(g_childStack.end(), w.parent->children_.begin(), w.parent->children_.end());
  }
  g_walksCopied = g_walks.size();
}

// Over a non-empty list of children that do not follow this object (the callers see to both).
void GameObject::UpdateChildrenActive() {
  Transform* t = transform_;
  WalkScope walk(t);
  size_t i = 0;
  // In place: no hook has run, so the list and this object's activity are as they were.
  const bool now = activeInHierarchy_;
  Transform* const* kids = t->children_.data();
  const size_t n = t->children_.size();
  bool others = false;  // a child other than a live plain leaf
  for (; i < n; ++i) {
    Transform* c = kids[i];
    if (!c->alive()) {
      others = true;
      continue;
    }
    GameObject* g = c->gameObject_;
    if (!g->hasBehaviours_ && c->children_.empty()) {
      // A leaf without behaviours: nothing runs, only the flag changes.
      const bool odd = g->template_ | g->destroying_;
      g->activeInHierarchy_ = now & g->activeSelf_ & !odd;
      others |= odd;
      continue;
    }
    others = true;
    g->UpdateActiveInHierarchy();
    if (g_walks[walk.index].copy != kInPlace) {
      ++i;
      break;
    }
  }
  const ChildWalk& w = g_walks[walk.index];
  if (w.copy == kInPlace) {
    if (!others) {
      // Every child is a plain leaf with the answer now & activeSelf_: from here on they follow.
      childrenFollow_ = true;
      childrenActive_ = now;
      for (size_t k = 0; k < n; ++k) kids[k]->gameObject_->activeInHierarchy_ = kFromParent;
    }
    return;
  }
  // A hook ran: the rest of the walk goes over the list as it was when the walk began.
  for (; i < g_walks[walk.index].count; ++i) {
    Transform* c = g_childStack[g_walks[walk.index].copy + i];
    if (c->alive()) c->gameObject_->UpdateActiveInHierarchy();
  }
}

// Recomputes activity for this subtree, running wake/enable (parents first) or disable hooks.
void GameObject::UpdateActiveInHierarchy() {
  Transform* p = transform_->parent_;
  if (activeInHierarchy_ == kFromParent) {
    // A plain leaf: its answer already follows, unless the parent changed and has not passed it on.
    const GameObject* pg = p->gameObject_;
    if (pg->activeInHierarchy_ == pg->childrenActive_) return;
    StopFollowingParent();
  }
  bool parentActive = p ? p->gameObject_->activeInHierarchy_ : true;
  bool now = activeSelf_ && parentActive && !template_ && !destroying_;
  if (now == activeInHierarchy_) {
    // Still active: children may need an update after a re-parent.
    if (now) {
      if (childrenFollow_)
        childrenActive_ = true;
      else if (!transform_->children_.empty())
        UpdateChildrenActive();
    }
    return;
  }
  activeInHierarchy_ = now;
  // Only behaviours have hooks.
  if (hasBehaviours_) {
    if (behaviourCount_ == 1) {
      RunActivityHooks(now, ListedBehaviour(0));
    } else if (behaviourCount_ != 0) {
      // Behaviours with frame hooks lie with others of their kind (component_heap.h), away from
      // their object: ask for all of them at once rather than waiting for each in turn.
      if (behaviourCount_ != kManyBehaviours)
        for (int i = 0; i < behaviourCount_; ++i) {
          const char* b = reinterpret_cast<const char*>(ListedBehaviour(i));
          __builtin_prefetch(b);
          __builtin_prefetch(b + 64);
        }
      RunActivityHooks(now);
    }
  }
  // Plain leaves that follow this object take its answer with one store; others are walked.
  if (childrenFollow_)
    childrenActive_ = activeInHierarchy_;
  else if (!transform_->children_.empty())
    UpdateChildrenActive();
}

void GameObject::RunActivityHooks(bool now, Behaviour* b) {
  // One behaviour: it stays allocated while its hooks run, so no snapshot is needed.
  if (g_walksCopied < g_walks.size()) KeepChildLists();
  World& w = World::Current();
  if (now) {
    if (!activeInHierarchy_ || !b->alive()) return;
    if (!b->awoken_) {
      b->awoken_ = true;
      World::Guard(b, [&] { b->Awake(); });
    }
    if (!activeInHierarchy_ || !b->alive()) return;
    if (b->enabled_) w.EnableBehaviour(b);
  } else if (b->alive()) {
    w.DisableBehaviour(b);
  }
}

void GameObject::RunActivityHooks(bool now) {
  if (g_walksCopied < g_walks.size()) KeepChildLists();
  World& w = World::Current();
  Snapshot<Component> comps(g_componentStack);
  if (behaviourCount_ != kManyBehaviours)
    for (int i = 0; i < behaviourCount_; ++i) comps.stack_.push_back(ListedBehaviour(i));
  else
    for (auto& c : components_)
      if (c->isBehaviour_) comps.stack_.push_back(c.get());
  if (now) {
    // Wake every not-yet-woken behaviour, then enable.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i];
      if (!activeInHierarchy_) break;
      if (!c->alive()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        auto* b = static_cast<Behaviour*>(c);
        World::Guard(b, [&] { b->Awake(); });
      }
    }
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i];
      if (!activeInHierarchy_) break;
      if (!c->alive()) continue;
      auto* b = static_cast<Behaviour*>(c);
      if (b->enabled_) w.EnableBehaviour(b);
    }
  } else {
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i]->alive()) w.DisableBehaviour(static_cast<Behaviour*>(comps[i]));
  }
}

void GameObject::SendMessage(std::string_view method, const std::any& arg) const {
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive()) continue;
    if (auto* b = ComponentCast<Behaviour>(c); b && !b->enabled()) continue;
    c->InvokeMethod(method, arg);
  }
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& arg) const {
  if (!activeInHierarchy()) return;
  SendMessage(method, arg);
  for (Transform* c : std::vector<Transform*>(transform_->children()))
    if (c->alive()) c->gameObject()->BroadcastMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  std::vector<GameObject*> roots;
  World::Current().CollectRoots(roots);
  if (nameOrPath.find('/') != std::string_view::npos) {
    bool absolute = nameOrPath.front() == '/';
    if (absolute) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (GameObject* r : roots) {
      if (r->name() != first) continue;
      Transform* t = r->transform()->Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : roots) {
    detail::VisitDepthFirst<Transform>(r, false, [&](Transform* t) {
      if (t->gameObject()->name() == nameOrPath) {
        found = t->gameObject();
        return false;
      }
      return true;
    });
    if (found) break;
  }
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> roots, out;
  World::Current().CollectRoots(roots);
  for (GameObject* r : roots)
    detail::VisitDepthFirst<Transform>(r, false, [&](Transform* t) {
      if (t->gameObject()->tag() == tag) out.push_back(t->gameObject());
      return true;
    });
  return out;
}

// ---- instantiate ----

namespace {
// The objects and components a copy of the tree under g makes.
size_t CopyEntries(const GameObject& g) {
  size_t n = 1 + g.components().size();
  for (const Transform* c : g.transform()->children()) n += CopyEntries(*c->gameObject());
  return n;
}
}  // namespace

GameObject* Instantiator::Clone(const GameObject& original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
  World& w = World::Current();
  std::unordered_map<Object*, Object*> map;
  map.reserve(CopyEntries(original));
  std::vector<GameObject*> created;
  detail::BeginCloneSession();
  // Copy the objects and components, without running any hook yet.
  std::function<GameObject*(const GameObject&, GameObject*)> copyTree = [&](const GameObject& src,
                                                                           GameObject* dstParent) {
    auto* go = new GameObject(src.name(), true);
    w.Register(go);
    created.push_back(go);
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->activeSelf_ = src.activeSelf_;
    map[const_cast<GameObject*>(&src)] = go;
    // Transform first.
    go->components_.clear();
    for (auto& c : src.components_) {
      Component* copy = c->cloner_ ? c->cloner_(*c) : nullptr;
      if (!copy) {
        Log::Error("Component of type '" + std::string(typeid(*c).name()) + "' on '" + src.name() +
                   "' cannot be copied");
        continue;
      }
      copy->gameObject_ = go;
      copy->cloner_ = c->cloner_;
      go->components_.emplace_back(copy);
      if (copy->isBehaviour_) {
        go->hasBehaviours_ = true;
        go->ListBehaviour(static_cast<Behaviour*>(copy));
      }
      map[c.get()] = copy;
      if (c.get() == src.transform_) go->transform_ = static_cast<Transform*>(copy);
    }
    if (!go->transform_) {
      auto t = std::make_unique<Transform>();
      t->gameObject_ = go;
      go->transform_ = t.get();
      go->components_.insert(go->components_.begin(), std::move(t));
    }
    if (dstParent) dstParent->transform_->AttachChild(go->transform_, -1);
    for (Transform* ch : src.transform_->children()) copyTree(*ch->gameObject(), go);
    return go;
  };
  GameObject* root = copyTree(original, nullptr);
  // In-tree references now point to the copies.
  for (detail::HandleBase* h : detail::EndCloneSession()) {
    Object* target = h->object();
    auto it = map.find(target);
    if (it != map.end()) h->Remap(target, it->second);
  }
  root->set_name(original.name() + "(Clone)");
  // Place, then bring to life.
  Scene* scene = parent ? parent->gameObject()->scene() : w.activeScene();
  bool asTemplate = parent ? parent->gameObject()->isTemplate() : false;
  for (GameObject* g : created) {
    g->template_ = asTemplate;
    g->scene_ = asTemplate ? nullptr : scene;
    for (auto& c : g->components_)
      if (auto* b = ComponentCast<Behaviour>(c.get())) {
        b->order_ = ExecutionOrder::Get(typeid(*b));
        if (!asTemplate) w.AddBehaviour(b);
      }
  }
  if (parent) {
    Vector3 lp = root->transform_->localPosition_;
    Quaternion lr = root->transform_->localRotation_;
    Vector3 ls = root->transform_->localScale_;
    parent->AttachChild(root->transform_, -1);
    if (worldPositionStays) {
      root->transform_->parent_ = nullptr;
      root->transform_->dirty_ = true;
      Vector3 wp = root->transform_->position();
      Quaternion wr = root->transform_->rotation();
      root->transform_->parent_ = parent;
      root->transform_->localPosition_ = parent->InverseTransformPoint(wp);
      root->transform_->localRotation_ = Quaternion::Inverse(parent->rotation()) * wr;
    } else {
      root->transform_->localPosition_ = lp;
      root->transform_->localRotation_ = lr;
      root->transform_->localScale_ = ls;
    }
  } else if (scene) {
    scene->roots_.push_back(root);
  }
  root->transform_->Invalidate();
  if (position && rotation) root->transform_->SetPositionAndRotation(*position, *rotation);
  if (!asTemplate) root->UpdateActiveInHierarchy();
  return root;
}

void Instantiator::Adopt(const std::vector<GameObject*>& roots, Scene& scene) {
  World& w = World::Current();
  for (GameObject* root : roots) {
    if (!root || !root->template_ || root->transform_->parent()) continue;
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
      GameObject* g = stack.back()->gameObject();
      stack.pop_back();
      g->template_ = false;
      g->scene_ = &scene;
      for (auto& c : g->components_)
        if (auto* b = ComponentCast<Behaviour>(c.get())) {
          b->order_ = ExecutionOrder::Get(typeid(*b));
          w.AddBehaviour(b);
        }
      for (Transform* ch : g->transform_->children()) stack.push_back(ch);
    }
    scene.roots_.push_back(root);
    root->transform_->Invalidate();
  }
  for (GameObject* root : roots)
    if (root && root->alive() && root->scene_ == &scene) root->UpdateActiveInHierarchy();
}

GameObject* Instantiate(const GameObject* original) {
  if (!original) {
    Log::Error("Instantiate: nothing to copy (null)");
    return nullptr;
  }
  return Instantiator::Clone(*original, nullptr, false);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: nothing to copy (null)");
    return nullptr;
  }
  return Instantiator::Clone(*original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: nothing to copy (null)");
    return nullptr;
  }
  return Instantiator::Clone(*original, parent, false, &position, &rotation);
}

}  // namespace engine
