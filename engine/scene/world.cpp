/*
 * Owns scenes, game objects and modules, and advances them frame by frame. Step moves the clock,
 * then runs fixed steps, input, updates, routines, delayed calls, animation, late updates and the
 * end of the frame in that order. New behaviours wait in pending lists and are merged into sorted
 * hook lists only while no list is being walked; removal nulls entries so that indices stay valid.
 * Destroying runs hooks first, then unlinks and retires the memory, which FreeRetired releases at
 * the end of the frame.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"

namespace engine {
namespace {
// The owner and the world that Current() answers are kept apart so that, while a world is being
// destroyed, code run by its destructors still reaches that world instead of creating a new one.
std::unique_ptr<World>& Owned() {
  static std::unique_ptr<World> w;
  return w;
}
World*& CurrentRaw() {
  static World* w = nullptr;
  return w;
}
}  // namespace

World& World::Current() {
  // The pointer is set after the constructor returns, so World's constructor must not call
  // Current(): that would start making another world.
  if (!CurrentRaw()) {
    Owned() = std::make_unique<World>();
    CurrentRaw() = Owned().get();
  }
  return *CurrentRaw();
}

void World::Reset() {
  if (Owned()) {
    // Hooks run while the old world is complete and still current. Its destructor then clears the
    // current pointer before the new world is made.
    Owned()->Teardown();
    Owned().reset();
  }
  auto fresh = std::make_unique<World>();
  CurrentRaw() = fresh.get();
  Owned() = std::move(fresh);
}

// The scene for kept objects is made first, with handle -1, and is left out of searches and of the
// choice of active scene. The thread that makes the world becomes the main thread.
World::World() {
  auto dd = std::make_unique<Scene>();
  dd->name_ = "DontDestroyOnLoad";
  dd->handle_ = -1;
  dontDestroy_ = dd.get();
  scenes_.push_back(std::move(dd));
  activeScene_ = CreateScene("Untitled");
  Log::SetContextNamer([](const Object* o) { return o ? o->name() : std::string(); });
  MainThread::MarkCurrentAsMain();
}

World::~World() {
  // Memory only; hooks ran in Teardown when this world was replaced.
  FreeRetired();
  // Routine frames go first, while the objects their local variables may refer to still exist.
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
  std::vector<GameObject*> all;
  for (auto& o : objects_) all.push_back(o.get());
  // Everything is marked dead before anything is freed, so a destructor that looks at another
  // object sees it as dead whatever the order.
  for (GameObject* g : all) g->MarkDead();
  // Moved out first, so that Owns answers false for these objects while their destructors run.
  // Modules are freed after them and can still be reached from those destructors.
  auto owned = std::move(objects_);
  objects_.clear();
  owned.clear();
  moduleSlots_.clear();
  modules_.clear();
  if (CurrentRaw() == this) CurrentRaw() = nullptr;
}

void World::Teardown() {
  std::vector<GameObject*> roots;
  CollectRoots(roots);
  // A hook may destroy a later root. Such an object is retired, not freed, so it can still be
  // asked whether it is alive.
  for (GameObject* r : roots)
    if (r->alive()) DestroyNow(r);
  // Second pass for parentless objects that no loaded scene lists, such as templates, and for
  // those that hooks of the first pass created.
  std::vector<GameObject*> rest;
  for (auto& o : objects_)
    if (!o->transform()->parent()) rest.push_back(o.get());
  for (GameObject* r : rest)
    if (Owns(r)) DestroyNow(r);
}

// ---- scenes ----

Scene* World::CreateScene(const std::string& name, const std::string& path) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->path_ = path;
  s->handle_ = nextSceneHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  if (!activeScene_) activeScene_ = raw;
  return raw;
}

void World::SetActiveScene(Scene* s) {
  // Null and the scene for kept objects are ignored, so the active scene stays as it was.
  if (s && s != dontDestroy_) activeScene_ = s;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s.get() != dontDestroy_ && s->loaded_) out.push_back(s.get());
  return out;
}

Scene* World::FindScene(const std::string& name) const {
  // With several loaded scenes of one name, the one earliest in the list is returned.
  for (auto& s : scenes_)
    if (s.get() != dontDestroy_ && s->loaded_ && s->name_ == name) return s.get();
  return nullptr;
}

void World::CloseScene(Scene* s) {
  if (!s || s == dontDestroy_) return;
  // A copy, because destroying a root removes it from roots_.
  auto roots = s->roots_;
  for (GameObject* r : roots)
    if (Owns(r)) DestroyNow(r);
  s->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s; });
  // Holds the scene until the function returns, by which time activeScene_ no longer points to it.
  std::unique_ptr<Scene> keep;
  if (it != scenes_.end()) {
    keep = std::move(*it);
    scenes_.erase(it);
  }
  if (activeScene_ == s) {
    activeScene_ = nullptr;
    // Falls back to the first remaining scene, or to none; the next CreateScene then becomes
    // active.
    for (auto& o : scenes_)
      if (o.get() != dontDestroy_) {
        activeScene_ = o.get();
        break;
      }
  }
}

void World::MoveToScene(GameObject* root, Scene* s) {
  // Only a parentless object can move on its own, since children follow their root's scene.
  // Templates stay outside this.
  if (!root || root->transform()->parent() || root->isTemplate() || root->scene() == s) return;
  if (Scene* old = root->scene()) {
    auto& r = old->roots_;
    auto it = std::find(r.begin(), r.end(), root);
    if (it != r.end()) r.erase(it);
  }
  std::vector<Transform*> stack{root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->scene_ = s;
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // With a null scene the tree leaves its old one and is listed nowhere.
  if (s) s->roots_.push_back(root);
}

void World::CollectRoots(std::vector<GameObject*>& out) const {
  for (auto& s : scenes_)
    if (s.get() != dontDestroy_ && s->loaded_) out.insert(out.end(), s->roots_.begin(), s->roots_.end());
  // Kept objects come last, so Teardown destroys them after those of the ordinary scenes.
  out.insert(out.end(), dontDestroy_->roots_.begin(), dontDestroy_->roots_.end());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const { return {roots_.begin(), roots_.end()}; }
int Scene::rootCount() const { return static_cast<int>(roots_.size()); }

// ---- modules ----

size_t World::NewModuleSlot() {
  static size_t next = 0;
  return next++;
}

void World::AddModule(std::type_index t, std::unique_ptr<WorldModule> m) {
  WorldModule* raw = m.get();
  modules_[t] = std::move(m);
  moduleOrder_.push_back(raw);
  // The sort is stable: modules of equal order() run in the order they were added.
  std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                   [](WorldModule* a, WorldModule* b) { return a->order() < b->order(); });
}

template <typename F>
void World::ForModules(F&& f) {
  // A snapshot: a module made meanwhile joins at the next call.
  constexpr size_t kInline = 32;
  const size_t n = moduleOrder_.size();
  // Up to 32 modules are copied onto the stack, so the several calls per frame allocate nothing;
  // 33 or more use a vector.
  if (n <= kInline) {
    WorldModule* snapshot[kInline];
    std::copy(moduleOrder_.begin(), moduleOrder_.end(), snapshot);
    for (size_t i = 0; i < n; ++i) Guard(nullptr, [&] { f(*snapshot[i]); });
    return;
  }
  auto snapshot = moduleOrder_;
  for (WorldModule* m : snapshot) Guard(nullptr, [&] { f(*m); });
}

// ---- objects and behaviours ----

void World::Register(GameObject* go) {
  // Takes ownership. worldSlot_ is the object's index in objects_, which lets Owns and TakeObject
  // work without a search.
  go->worldSlot_ = objects_.size();
  objects_.emplace_back(go);
}

bool World::Owns(const GameObject* go) const {
  return go->worldSlot_ < objects_.size() && objects_[go->worldSlot_].get() == go;
}

// Takes the object out of the owner list (swap with the last); the caller owns it then.
std::unique_ptr<GameObject> World::TakeObject(GameObject* go) {
  if (!Owns(go)) return nullptr;
  size_t slot = go->worldSlot_;
  std::unique_ptr<GameObject> out = std::move(objects_[slot]);
  // With five objects, taking slot 1 moves the object from slot 4 there and renumbers it to 1. The
  // last one is just popped, as it would otherwise be moved onto itself. The order of objects_ is
  // not kept.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->worldSlot_ = slot;
  }
  objects_.pop_back();
  // SIZE_MAX is beyond any list size, so Owns is false from here on.
  go->worldSlot_ = SIZE_MAX;
  return out;
}

// Gives up ownership without deleting; the object's memory is then up to the caller.
void World::Unregister(GameObject* go) { TakeObject(go).release(); }

void World::AddBehaviour(Behaviour* b) {
  if (b->registered_) return;
  b->registered_ = true;
  // Numbers only grow, so behaviours of equal order run in the order they were registered.
  b->seq_ = nextSeq_++;
  b->merged_ = false;
  b->pendingSlot_ = static_cast<uint32_t>(pendingBehaviours_.size());
  pendingBehaviours_.push_back(b);
}

namespace {
using Key = std::pair<int, uint64_t>;
// Binary search by order and seq, which stay in an entry after its pointer is nulled, so removals
// do not upset the sorting. It also means b->order_ must not change between merging and removal.
template <typename E>
E* FindEntry(std::vector<E>& v, Key k, const Behaviour* b) {
  auto it = std::lower_bound(v.begin(), v.end(), k, [](const E& e, const Key& x) { return Key(e.order, e.seq) < x; });
  return it != v.end() && it->b == b ? &*it : nullptr;
}
}  // namespace

void World::RemoveBehaviour(Behaviour* b) {
  if (!b->registered_) return;
  b->registered_ = false;
  // Before merging, the behaviour sits at its remembered pending slot; afterwards it is found by
  // key. Either way the entry is nulled, as the list may be in the middle of a walk.
  if (!b->merged_) {
    if (b->pendingSlot_ < pendingBehaviours_.size() && pendingBehaviours_[b->pendingSlot_] == b)
      pendingBehaviours_[b->pendingSlot_] = nullptr;
  } else if (BehaviourEntry* e = FindEntry(behaviours_, Key(b->order_, b->seq_), b)) {
    e->b = nullptr;
    behavioursDirty_ = true;
  }
  // Only started behaviours get into the hook lists or startedPending_, so the others skip this
  // search.
  if (b->started_) {
    for (auto& list : hookLists_)
      if (BehaviourEntry* e = FindEntry(list, Key(b->order_, b->seq_), b)) {
        e->b = nullptr;
        behavioursDirty_ = true;
      }
    std::replace(startedPending_.begin(), startedPending_.end(), b, static_cast<Behaviour*>(nullptr));
  }
  // startQueue_ tells which list startSlot_ refers to: 1 is unstarted_, 2 is startBatch_, 0 is
  // neither.
  if (b->startQueue_ == 1 && unstarted_[b->startSlot_] == b) unstarted_[b->startSlot_] = nullptr;
  if (b->startQueue_ == 2 && startBatch_[b->startSlot_] == b) startBatch_[b->startSlot_] = nullptr;
  b->startQueue_ = 0;
}

namespace {
bool EntryLess(const World::BehaviourEntry& a, const World::BehaviourEntry& x) {
  return std::make_pair(a.order, a.seq) < std::make_pair(x.order, x.seq);
}
// Merges sorted entries into a sorted list.
void MergeInto(std::vector<World::BehaviourEntry>& list, const std::vector<World::BehaviourEntry>& add) {
  if (add.empty()) return;
  // The usual case: with the list ending at (0, 7) and additions starting at (0, 8), appending
  // keeps the order and no merge is needed.
  if (list.empty() || EntryLess(list.back(), add.front())) {
    list.insert(list.end(), add.begin(), add.end());
    return;
  }
  size_t mid = list.size();
  list.insert(list.end(), add.begin(), add.end());
  std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(), EntryLess);
}
}  // namespace

void World::MergePendingBehaviours() {
  // Inserting or erasing would shift entries under a loop that walks by index. The pending lists
  // simply wait for the next call outside any walk.
  if (iterating_ > 0) return;
  CompactBehaviours();
  if (!pendingBehaviours_.empty()) {
    std::vector<BehaviourEntry>& add = mergeScratch_;
    add.clear();
    for (Behaviour* b : pendingBehaviours_)
      if (b) {
        b->merged_ = true;
        add.push_back({b->order_, b->seq_, b});
      }
    std::stable_sort(add.begin(), add.end(), EntryLess);
    MergeInto(behaviours_, add);
    pendingBehaviours_.clear();
  }
  if (!startedPending_.empty()) {
    // The positions must match the list numbers passed to RunHook: 0 update, 1 fixed update, 2
    // late update.
    const uint8_t flags[kHookLists] = {Behaviour::kUpdate, Behaviour::kFixedUpdate, Behaviour::kLateUpdate};
    std::vector<BehaviourEntry>& add = mergeScratch_;
    for (int k = 0; k < kHookLists; ++k) {
      add.clear();
      for (Behaviour* b : startedPending_)
        if (b && (b->hooks_ & flags[k])) add.push_back({b->order_, b->seq_, b});
      std::stable_sort(add.begin(), add.end(), EntryLess);
      MergeInto(hookLists_[k], add);
    }
    startedPending_.clear();
  }
}

// Erases the nulled entries. Since this moves the others, it is called from MergePendingBehaviours
// after its check for a running walk.
void World::CompactBehaviours() {
  if (!behavioursDirty_) return;
  auto gone = [](auto& e) { return !e.b; };
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), gone), behaviours_.end());
  for (auto& list : hookLists_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  behavioursDirty_ = false;
}

namespace {
// The children lists of the destroys under way, one after another (nested destroys stack theirs).
std::vector<Transform*> g_destroyedChildren;
// Out of line, so that the enable and disable transitions keep few registers.
[[gnu::noinline]] void Append(std::vector<Behaviour*>& v, Behaviour* b) { v.push_back(b); }
[[gnu::noinline]] void StopRoutinesOf(World& w, Behaviour* b) { w.StopRoutines(b); }
}  // namespace

void World::EnableBehaviour(Behaviour* b) {
  if (b->enabledCalled_) return;
  // Set before the hook, so that enabling again from inside OnEnable does nothing.
  b->enabledCalled_ = true;
  // Disabling and enabling again before Start leaves the first queue entry in use, so Start is not
  // queued twice.
  if (!b->started_ && b->startQueue_ == 0) {
    b->startQueue_ = 1;
    b->startSlot_ = static_cast<uint32_t>(unstarted_.size());
    Append(unstarted_, b);
  }
  Guard(b, [&] { b->OnEnable(); });
}

void World::DisableBehaviour(Behaviour* b) {
  if (!b->enabledCalled_) return;
  b->enabledCalled_ = false;
  // Routines end before OnDisable runs. Delayed calls are not cancelled here; RunInvokes decides
  // on them by the object's activity.
  if (!routines_.empty()) StopRoutinesOf(*this, b);
  Guard(b, [&] { b->OnDisable(); });
}

void World::RunStarts() {
  if (!startBatch_.empty()) return;  // already running (a Start hook stepped the world)
  // Behaviours enabled by a Start hook land in unstarted_ and are started by another round of this
  // loop, in the same call.
  while (!unstarted_.empty()) {
    startBatch_ = std::move(unstarted_);
    unstarted_.clear();
    // The batch keeps the positions of unstarted_, so startSlot_ stays right and only the list
    // number changes.
    for (Behaviour* b : startBatch_)
      if (b) b->startQueue_ = 2;
    for (size_t i = 0; i < startBatch_.size(); ++i) {
      Behaviour* b = startBatch_[i];  // nulled when removed meanwhile
      if (!b) continue;
      // Cleared before the checks, so a behaviour that is disabled now can be queued again when it
      // is next enabled.
      b->startQueue_ = 0;
      if (b->started_ || !b->registered_) continue;
      if (!b->isActiveAndEnabled()) continue;
      b->started_ = true;
      // Joins the hook lists at the next merge. RunHook merges right after the starts, so its
      // first update can follow in the same frame.
      startedPending_.push_back(b);
      Guard(b, [&] { b->Start(); });
    }
    startBatch_.clear();
  }
}

// ---- destroy ----

void World::ScheduleDestroy(Object* obj, float delay) {
  // Holds the life record instead of the bare pointer, so an object destroyed earlier is noticed.
  // The delay runs on scaled time and does not pass while timeScale is 0; a negative one counts as
  // 0.
  pendingDestroys_.push_back({obj->life(), clock_.time + std::max(0.0f, delay)});
}

void World::RunDeferredDestroys() {
  if (pendingDestroys_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  // Split before anything is destroyed, because hooks may schedule more. Those stay in
  // pendingDestroys_ for the next call.
  for (auto& p : pendingDestroys_) (p.at <= clock_.time + 1e-9 ? due : later).push_back(p);
  pendingDestroys_ = std::move(later);
  for (auto& p : due)
    if (p.life->alive && p.life->object) DestroyNow(p.life->object);
}

void World::DestroyNow(Object* obj) {
  if (!obj || !obj->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(go);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) {
    GameObject* go = c->gameObject();
    if (!go) {
      obj->MarkDead();
      return;
    }
    // Hierarchy code counts on each object having its transform, so this one is refused and
    // logged.
    if (c == go->transform()) {
      Log::Error("A transform cannot be destroyed on its own; destroy its game object", go);
      return;
    }
    if (auto* b = ComponentCast<Behaviour>(c)) {
      // Same order as for whole objects: OnDisable, then OnDestroy if it was awoken, then
      // routines, delayed calls and list entries.
      DisableBehaviour(b);
      if (c->awoken_) Guard(b, [&] { b->OnDestroy(); });
      StopRoutines(b);
      CancelInvokes(b, "", 0, true);
      RemoveBehaviour(b);
    }
    auto& v = go->components_;
    // Searched after the hooks, which may have changed the component list.
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
    if (it != v.end()) {
      c->MarkDead();
      // Retired, not freed, because the call may come from one of the component's own methods.
      retiredComponents_.push_back(std::move(*it));
      v.erase(it);
      if (c->isBehaviour_) go->ListBehavioursAgain();
      go->ClearLookupCache();
    }
    return;
  }
  obj->MarkDead();
}

void World::DestroyObjectTree(GameObject* root) {
  // A hook that destroys its own object again ends here.
  if (root->destroying_) return;
  // Hooks run over the whole tree while it is still linked, so they can reach parents and
  // children.
  DestroyHooks(root);
  // Unlink and free.
  Transform* t = root->transform();
  if (t->parent()) {
    t->DetachFromParent();
  } else if (Scene* s = root->scene()) {
    auto& r = s->roots_;
    auto it = std::find(r.begin(), r.end(), root);
    if (it != r.end()) r.erase(it);
  }
  // The list grows while it is walked, which collects the tree level by level without recursion.
  std::vector<GameObject*> all{root};
  for (size_t i = 0; i < all.size(); ++i)
    for (Transform* c : all[i]->transform()->children()) all.push_back(c->gameObject());
  for (GameObject* g : all) {
    for (auto& c : g->components_) c->MarkDead();
    g->MarkDead();
  }
  // Starts only after the whole tree is marked dead. TakeObject returns null for an object that
  // was already taken, so none is retired twice.
  for (GameObject* g : all) {
    if (auto owned = TakeObject(g)) retiredObjects_.push_back(std::move(owned));
  }
}

// Hooks, children first.
void World::DestroyHooks(GameObject* go) {
  go->KeepOwnActivity();
  go->destroying_ = true;
  const auto& kids = go->transform()->children();
  if (!kids.empty()) {
    // Over the list as it was (a hook may change it).
    const size_t first = g_destroyedChildren.size();
    g_destroyedChildren.insert(g_destroyedChildren.end(), kids.begin(), kids.end());
    const size_t last = g_destroyedChildren.size();
    // Read by index, since nested calls may make the vector grow and move. If this level holds
    // slots 0 to 2, a nested one uses 3 and up and cuts the list back to 3 when done.
    for (size_t i = first; i < last; ++i) DestroyHooks(g_destroyedChildren[i]->gameObject());
    g_destroyedChildren.resize(first);
  }
  if (!moduleOrder_.empty()) ForModules([&](WorldModule& m) { m.OnObjectDestroyed(*go); });
  size_t begin = behaviourScratch_.size();
  for (auto& c : go->components_)
    if (c->isBehaviour_) behaviourScratch_.push_back(static_cast<Behaviour*>(c.get()));
  size_t end = behaviourScratch_.size();
  // All behaviours of the object are disabled before the first OnDestroy. The list is a copy, as
  // hooks may change the components.
  for (size_t i = begin; i < end; ++i) DisableBehaviour(behaviourScratch_[i]);
  for (size_t i = begin; i < end; ++i) {
    Behaviour* b = behaviourScratch_[i];
    if (b->awoken_) Guard(b, [&] { b->OnDestroy(); });
    StopRoutines(b);
    CancelInvokes(b, "", 0, true);
    RemoveBehaviour(b);
  }
  behaviourScratch_.resize(begin);
  go->activeInHierarchy_ = 0;
}

// ---- routines ----

Coroutine World::StartRoutine(Behaviour* owner, Routine&& r) {
  if (!r.valid()) return {};
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Routine not started: the object '" +
                   (owner && owner->gameObject() ? owner->name() : std::string("?")) + "' is inactive",
               owner);
    return {};
  }
  auto h = r.release();
  auto st = std::make_unique<detail::RoutineState>();
  st->id = nextRoutineId_++;
  st->owner = owner;
  st->root = h;
  st->leaf = h;
  h.promise().state = st.get();
  detail::RoutineState* raw = st.get();
  // The state is on the heap, so the pointer kept in the promise stays right when routines_ grows.
  routines_.push_back(std::move(st));
  uint64_t id = raw->id;
  // Runs the routine at once up to its first wait, before the caller gets the handle.
  Resume(*raw);
  return Coroutine{id};
}

void World::Resume(detail::RoutineState& s) {
  if (s.done || s.stopped) return;
  s.running = true;
  // The old wait is cleared first; the routine sets the next one while it runs.
  s.wait = WaitKind::None;
  s.predicate = nullptr;
  s.op = nullptr;
  std::coroutine_handle<> h = s.leaf;
  h.resume();
  s.running = false;
  // Reached when the routine finished or was stopped from within its own run. The frame can be
  // destroyed now that it is suspended.
  if (s.stopped || s.done) {
    if (s.root) {
      s.root.destroy();
      s.root = {};
    }
    s.done = true;
  }
}

namespace {
// A running routine is destroyed once it suspends; any other at once.
void Stop(detail::RoutineState& s) {
  s.stopped = true;
  // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is only
  // flagged and Resume does the rest.
  if (!s.running && s.root) {
    s.root.destroy();
    s.root = {};
    s.done = true;
  }
}
}  // namespace

void World::StopRoutine(uint64_t id) {
  for (auto& s : routines_)
    if (s->id == id && !s->done) Stop(*s);
}

void World::StopRoutines(Behaviour* owner) {
  for (auto& s : routines_)
    if (s->owner == owner && !s->done) Stop(*s);
}

bool World::IsRunning(uint64_t id) const {
  for (auto& s : routines_)
    if (s->id == id) return !s->done && !s->stopped;
  // Finished routines are dropped from the list, so an unknown id means not running.
  return false;
}

void World::StepRoutines(WaitKind phase) {
  ++routinePass_;
  // Routines started during this pass are left for a later one.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineState* s = routines_[i].get();
    if (s->done || s->stopped || s->running) continue;
    if (s->readyFrame > clock_.frameCount && phase == WaitKind::None) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::None: ready = phase == WaitKind::None; break;
      // For the Fixed and EndOfFrame waits, until holds a pass number: with 7 the routine is not
      // ready in pass 7 but can be from pass 8 on, which keeps it from running twice in one pass.
      case WaitKind::Fixed: ready = phase == WaitKind::Fixed && s->until < static_cast<double>(routinePass_); break;
      case WaitKind::EndOfFrame: ready = phase == WaitKind::EndOfFrame && s->until < static_cast<double>(routinePass_); break;
      case WaitKind::Seconds: ready = phase == WaitKind::None && clock_.time >= s->until - 1e-7; break;
      case WaitKind::Realtime: ready = phase == WaitKind::None && clock_.realtime >= s->until - 1e-7; break;
      case WaitKind::Until:
        if (phase == WaitKind::None) {
          // Starts as false, and as true for While below, so a predicate that yields no result
          // leaves the routine waiting.
          bool r = false;
          Guard(s->owner, [&] { r = s->predicate(); });
          ready = r;
        }
        break;
      case WaitKind::While:
        if (phase == WaitKind::None) {
          bool r = true;
          Guard(s->owner, [&] { r = s->predicate(); });
          ready = !r;
        }
        break;
      case WaitKind::Async: ready = phase == WaitKind::None && (!s->op || s->op->isDone()); break;
    }
    if (ready) Resume(*s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done && !s->running; }),
                  routines_.end());
}

// ---- delayed calls ----

uint64_t World::AddInvoke(Behaviour* owner, std::string method, std::function<void()> fn, float delay, float rate) {
  // A negative rate means a single call. An interval from 0 to 0.00001 is logged and turned into
  // -1, so the call still happens once.
  if (rate >= 0.0f && rate <= 0.00001f) {
    Log::Error("A repeating call needs a repeat interval above 0.00001 s", owner);
    rate = -1.0f;
  }
  Invocation inv{nextInvokeId_++, owner, owner->life(), std::move(method), std::move(fn),
                 clock_.time + std::max(0.0f, delay), rate};
  invokes_.push_back(std::move(inv));
  return invokes_.back().id;
}

void World::CancelInvokes(Behaviour* owner, std::string_view method, uint64_t id, bool all) {
  // Calls are flagged, not erased, because RunInvokes may be walking the list. A name counts only
  // when id is 0, and an empty name matches nothing unless all is set.
  for (auto& inv : invokes_) {
    if (inv.owner != owner) continue;
    if (all || (id != 0 && inv.id == id) || (id == 0 && !method.empty() && inv.method == method))
      inv.cancelled = true;
  }
}

bool World::HasInvokes(const Behaviour* owner, std::string_view method, bool any) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.owner == owner && (any || inv.method == method)) return true;
  return false;
}

void World::RunInvokes() {
  // Calls added by the ones run here wait for the next pass.
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || !invokes_[i].life->alive) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (invokes_[i].at > clock_.time + 1e-7) continue;
    Behaviour* owner = invokes_[i].owner;
    bool once = invokes_[i].rate < 0;
    // Settled before the call, so a call that runs this pass again does not repeat itself. The
    // next time counts from the due time, not from now: at rate 0.1, a call due at 1.0 and run at
    // 1.25 is next due at 1.1 and runs in the following pass.
    if (once)
      invokes_[i].cancelled = true;
    else
      invokes_[i].at += invokes_[i].rate;
    // The call is used up even though it is skipped: a single one is lost, and a repeating one
    // waits for its next time.
    if (!owner->gameObject()->activeInHierarchy()) continue;
    // Copied, because a call that adds another may make invokes_ grow and move its elements.
    auto fn = invokes_[i].fn;
    std::string method = invokes_[i].method;
    if (fn) {
      Guard(owner, fn);
    } else if (!owner->InvokeMethod(method)) {
      Log::Error("Delayed call of " + owner->name() + "." + method + " failed: no such registered method", owner);
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& v) { return v.cancelled; }), invokes_.end());
}

// ---- application ----

template <typename F>
void World::ForActiveBehaviours(F&& f) {
  MergePendingBehaviours();
  // Holds back merging, so behaviours_ is neither extended nor compacted under the loop.
  ++iterating_;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i].b; b && b->isActiveAndEnabled()) Guard(b, [&] { f(*b); });
  --iterating_;
}

void World::SendApplicationPause(bool paused) {
  ForActiveBehaviours([&](Behaviour& b) { b.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  ForActiveBehaviours([&](Behaviour& b) { b.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  ForActiveBehaviours([](Behaviour& b) { b.OnApplicationQuit(); });
  // Run checks this before each frame, so a frame under way is still finished.
  quit_ = true;
}

// ---- the frame ----

void World::RunHook(int list, uint8_t flag, void (Behaviour::*hook)()) {
  // Starts come before the merge, so that what they add to startedPending_ is in the list walked
  // below.
  RunStarts();
  MergePendingBehaviours();
  ++iterating_;
  // Started behaviours that have this hook; one found not to override it leaves the list.
  std::vector<BehaviourEntry>& v = hookLists_[list];
  const size_t n = v.size();  // behaviours added meanwhile wait for the next pass
  constexpr size_t kAhead = 24;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      // The hook's object spans a few cache lines (flags after the object header, then its own fields).
      const char* ahead = reinterpret_cast<const char*>(v[i + kAhead].b);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    Behaviour* b = v[i].b;
    // enabledCalled_: enabled on an active object (kept by the enable and disable transitions).
    if (!b || !b->enabledCalled_ || !b->enabled_ || !(b->hooks_ & flag)) continue;
    Guard(b, [&] { (b->*hook)(); });
    // The entry is read again because the hook may have removed b and nulled it already.
    if (!(b->hooks_ & flag) && v[i].b == b) {
      v[i].b = nullptr;
      behavioursDirty_ = true;
    }
  }
  --iterating_;
}

void World::RunFixedStep() {
  // While this is set, Time reads the fixed step and the fixed clock. Behaviours run first, then
  // modules, then the routines waiting for a fixed step.
  clock_.inFixed = true;
  RunHook(1, Behaviour::kFixedUpdate, &Behaviour::FixedUpdate);
  ForModules([](WorldModule& m) { m.OnFixedStep(); });
  StepRoutines(WaitKind::Fixed);
  clock_.inFixed = false;
}

void World::Step(float dt) {
  if (dt < 0) dt = 0;
  Clock& c = clock_;
  c.frameCount++;
  c.unscaledDeltaTime = dt;
  c.unscaledTime += dt;
  c.realtime += dt;
  // The cap comes before the scale: a frame of 0.5 with a maximum of 0.25 and timeScale 2 advances
  // game time by 0.5. Unscaled and real time take the full frame.
  float capped = std::min(dt, c.maximumDeltaTime);
  c.deltaTime = capped * c.timeScale;
  c.time += c.deltaTime;
  timeSinceLevelLoad_ += c.deltaTime;
  // Four parts old value, one part new: 0.02 followed by a frame of 0.03 gives 0.022.
  c.smoothDeltaTime = c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime * 0.8f + c.deltaTime * 0.2f;

  RunStarts();

  // 1. Fixed steps.
  c.accumulator += static_cast<double>(capped) * c.timeScale;
  // A maximum of 0.1 with steps of 0.02 allows 5. The small subtraction keeps a rounding error
  // just above 5 from giving 6, and at least one step is always allowed. The fixed step must be
  // above zero.
  int maxSteps = std::max(1, static_cast<int>(std::ceil(c.maximumDeltaTime / c.fixedDeltaTime - 1e-4)));
  int steps = 0;
  while (c.accumulator + 1e-7 >= c.fixedDeltaTime && steps < maxSteps) {
    c.accumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    // At timeScale 2 a step of 0.02 game seconds stands for 0.01 unscaled seconds.
    c.fixedUnscaledTime += c.timeScale > 0 ? c.fixedDeltaTime / c.timeScale : 0;
    RunFixedStep();
    ++steps;
  }
  // Whole steps beyond the limit are dropped and the remainder kept: 0.07 left over with steps of
  // 0.02 becomes 0.01, so a slow frame does not burden the following ones.
  if (c.accumulator > c.fixedDeltaTime) c.accumulator = std::fmod(c.accumulator, c.fixedDeltaTime);
  // The tolerance in the loop can let a step run a hair early and leave a tiny negative value.
  if (c.accumulator < 0) c.accumulator = 0;

  // 2. Input, and work handed over from other threads.
  ForModules([](WorldModule& m) { m.OnInput(); });
  MainThread::Drain();

  // 3. Start, update, routines, delayed calls.
  RunHook(0, Behaviour::kUpdate, &Behaviour::Update);
  StepRoutines(WaitKind::None);
  RunInvokes();

  // 4. Animation.
  ForModules([](WorldModule& m) { m.OnAnimate(); });

  // 5. Late update, then layout and drawing.
  RunHook(2, Behaviour::kLateUpdate, &Behaviour::LateUpdate);
  ForModules([](WorldModule& m) { m.OnLateFrame(); });

  // 6. End of frame.
  StepRoutines(WaitKind::EndOfFrame);
  // Run before and after OnEndOfFrame, so modules see the destroys due by now as done, and those
  // they schedule without delay still happen in this frame.
  RunDeferredDestroys();
  ForModules([](WorldModule& m) { m.OnEndOfFrame(); });
  RunDeferredDestroys();
  MergePendingBehaviours();
  // Last, so that pointers to objects destroyed during the frame stay readable until its end.
  FreeRetired();
}

// Runs no hooks; it marks the component dead and keeps its memory until FreeRetired.
void World::RetireComponent(std::unique_ptr<Component> c) {
  c->MarkDead();
  retiredComponents_.push_back(std::move(c));
}

void World::FreeRetired() {
  // A destructor may retire more; loop until nothing is left.
  while (!retiredObjects_.empty() || !retiredComponents_.empty()) {
    // Moved into locals first, so that a destructor that retires something adds to an empty list
    // and not to the one being freed.
    auto comps = std::move(retiredComponents_);
    auto objects = std::move(retiredObjects_);
    retiredObjects_.clear();
    retiredComponents_.clear();
    objects.clear();
    comps.clear();
  }
}

void World::Run(int frames, float dt) {
  for (int i = 0; i < frames && !quit_; ++i) Step(dt);
}

}  // namespace engine
