/*
 * Gives each object its id and a shared life record, through which weak handles learn that their
 * target has died. While an instantiate is under way, copied handles are gathered per thread so
 * that the caller can repoint those that refer into the copied tree. Destruction and moves between
 * scenes are passed on to the current World.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/component_heap.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
int g_nextId = 1;
struct CloneSession {
  int depth = 0;
  std::unordered_set<detail::HandleBase*> handles;
};
CloneSession& Session() {
  static thread_local CloneSession s;
  return s;
}
}  // namespace

namespace detail {
void RegisterCopiedHandle(HandleBase* h) { Session().handles.insert(h); }
// A temporary handle copied and destroyed during the session must leave the set, or the caller
// would later remap a dangling pointer.
void UnregisterCopiedHandle(HandleBase* h) { Session().handles.erase(h); }
void BeginCloneSession() {
  ++Session().depth;
  cloneDepth = Session().depth;
}
// Returns a snapshot of the handles gathered so far. A nested session ending (depth 2 to 1) leaves
// the set intact for the outer one; only the outermost end empties it.
std::vector<HandleBase*> EndCloneSession() {
  std::vector<HandleBase*> out(Session().handles.begin(), Session().handles.end());
  if (--Session().depth == 0) Session().handles.clear();
  cloneDepth = Session().depth;
  return out;
}
void HandleBase::Remap(Object* from, Object* to) {
  // Keeps the byte offset of the handle's static type within the object: a pointer 16 bytes into
  // from becomes one 16 bytes into to. This holds only when both have the same dynamic type.
  ptr_ = reinterpret_cast<char*>(to) + (static_cast<char*>(ptr_) - reinterpret_cast<char*>(from));
  life_ = to->life();
}
}  // namespace detail

namespace {
// Life records come from the scene heap, beside the object made just before them.
template <typename T>
struct SceneAllocator {
  using value_type = T;
  SceneAllocator() = default;
  template <typename U>
  SceneAllocator(const SceneAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(detail::NewSceneBlock(n * sizeof(T), false)); }
  void deallocate(T* p, size_t n) { detail::FreeSceneBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const SceneAllocator<U>&) const {
    // The allocator has no state, so any instance may free another's block.
    return true;
  }
};
std::shared_ptr<detail::Life> NewLife() { return std::allocate_shared<detail::Life>(SceneAllocator<detail::Life>()); }
}  // namespace

Object::Object() : id_(g_nextId++), life_(NewLife()) { life_->object = this; }
// A copy gets its own id and life record, so handles to the original do not follow the copy.
Object::Object(const Object& other) : name_(other.name_), id_(g_nextId++), life_(NewLife()) {
  life_->object = this;
}
Object::~Object() { MarkDead(); }

void Object::MarkDead() {
  detail::StructureChanged();
  life_->alive = false;
  dead_ = true;
  life_->object = nullptr;
}

const std::string& Object::name() const { return *NamePtr(); }
void Object::set_name(std::string n) { SetNameImpl(std::move(n)); }

void Object::Destroy(Object* obj, float delay) {
  if (obj) World::Current().ScheduleDestroy(obj, delay);
}
void Object::DestroyImmediate(Object* obj) {
  if (obj) World::Current().DestroyNow(obj);
}
void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go || go->isTemplate()) return;
  // The whole tree moves, even when obj is a child or a component deep inside it.
  Transform* root = go->transform()->root();
  World::Current().MoveToScene(root->gameObject(), World::Current().dontDestroyScene());
}

}  // namespace engine
