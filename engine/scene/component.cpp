/*
 * Connects components to their object, the scene heap and the world. Names and tags come from the
 * object, while routines, delayed calls and enabling go to the current world. It also holds two
 * process-wide tables, each behind its own mutex: remembered cast answers and execution orders by
 * type.
 */
#include "engine/scene/component.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/scene/component_heap.h"
#include "engine/scene/world.h"
#include "engine/serialization/type_registry.h"

namespace engine {

Component::~Component() = default;

void* Component::operator new(std::size_t size) { return detail::NewSceneBlock(size, false); }
void* Component::operator new(std::size_t size, detail::FrameHookBlock) { return detail::NewSceneBlock(size, true); }
void Component::operator delete(void* p, std::size_t size) noexcept { detail::FreeSceneBlock(p, size); }
// The language calls this form only when a constructor throws inside the matching new; the tag
// supplies the block's size.
void Component::operator delete(void* p, detail::FrameHookBlock b) noexcept { detail::FreeSceneBlock(p, b.size); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

const std::string* Component::NamePtr() const {
  // An attached component has no name of its own: reading gives the object's name, and setting
  // renames the object.
  return gameObject_ ? &gameObject_->name() : Object::NamePtr();
}
void Component::SetNameImpl(std::string n) {
  if (gameObject_)
    gameObject_->set_name(std::move(n));
  else
    Object::SetNameImpl(std::move(n));
}

bool Component::InvokeMethod(std::string_view method, const std::any& arg) {
  // typeid(*this) is the type of the whole object, so the lookup starts from the subclass even
  // when called through a base pointer. The result says a method was found, not how its call went.
  const MethodFn* fn = TypeRegistry::FindMethod(typeid(*this), method);
  if (!fn) return false;
  World::Guard(this, [&] { (*fn)(*this, arg); });
  return true;
}

void Component::SendMessage(std::string_view method, const std::any& arg) const {
  if (gameObject_) gameObject_->SendMessage(method, arg);
}

// Component's copy constructor copies only the Object part, so the flag must be set again or
// ComponentCast to Behaviour would return null for copies. Apart from enabled_, the fields here
// start at their defaults, so a copy has not started or registered yet.
Behaviour::Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) { isBehaviour_ = true; }

namespace detail {
namespace {
struct CastTables {
  std::mutex mu;
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> types;
  int slots = 0;
};
CastTables& Casts() {
  static CastTables t;
  return t;
}
}  // namespace

int NewCastSlot() {
  auto& t = Casts();
  std::lock_guard<std::mutex> lock(t.mu);
  return t.slots++;
}

ComponentType* FindComponentType(const std::type_info& type) {
  auto& t = Casts();
  std::lock_guard<std::mutex> lock(t.mu);
  // Components keep the returned pointer in type_, so the entry is held by unique_ptr and never
  // removed. Components of one exact type share it.
  auto& p = t.types[std::type_index(type)];
  if (!p) p = std::make_unique<ComponentType>();
  return p.get();
}

void RememberCast(ComponentType& type, int slot, std::ptrdiff_t offset, bool is) {
  auto& t = Casts();
  std::lock_guard<std::mutex> lock(t.mu);
  // Grows to every slot handed out so far, not just this one: with 5 slots given out, an answer
  // for slot 2 makes room for 5 and saves later resizes. The slot must come from NewCastSlot,
  // which keeps it below that count.
  if (type.casts.size() <= static_cast<size_t>(slot)) type.casts.resize(static_cast<size_t>(t.slots));
  // A failed cast is marked known as well, so it is not tried again.
  type.casts[static_cast<size_t>(slot)] = {offset, true, is};
}
}  // namespace detail

Behaviour::~Behaviour() = default;

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the world is told, so isActiveAndEnabled already gives the new answer during
  // that call. On a template or inactive object only the flag changes.
  enabled_ = on;
  GameObject* go = gameObject();
  if (!go || go->isTemplate() || !go->activeInHierarchy()) return;
  if (on)
    World::Current().EnableBehaviour(this);
  else
    World::Current().DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !gameObject()->isTemplate();
}

Coroutine Behaviour::StartCoroutine(Routine&& r) { return World::Current().StartRoutine(this, std::move(r)); }
void Behaviour::StopCoroutine(const Coroutine& c) { World::Current().StopRoutine(c.id); }
void Behaviour::StopAllCoroutines() { World::Current().StopRoutines(this); }

void Behaviour::Invoke(std::string_view method, float delay) {
  // The -1 stands where InvokeRepeating passes its rate, marking a single call.
  World::Current().AddInvoke(this, std::string(method), nullptr, delay, -1.0f);
}
void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  World::Current().AddInvoke(this, std::string(method), nullptr, delay, rate);
}
uint64_t Behaviour::Invoke(std::function<void()> fn, float delay) {
  return World::Current().AddInvoke(this, "", std::move(fn), delay, -1.0f);
}
uint64_t Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
  return World::Current().AddInvoke(this, "", std::move(fn), delay, rate);
}
// The last argument asks for all calls. An empty name cannot mean that by itself, because
// cancelling by id passes one too.
void Behaviour::CancelInvoke() { World::Current().CancelInvokes(this, "", 0, true); }
void Behaviour::CancelInvoke(std::string_view method) { World::Current().CancelInvokes(this, method, 0, false); }
void Behaviour::CancelInvoke(uint64_t id) { World::Current().CancelInvokes(this, "", id, false); }
bool Behaviour::IsInvoking() const { return World::Current().HasInvokes(this, "", true); }
bool Behaviour::IsInvoking(std::string_view method) const {
  return World::Current().HasInvokes(this, method, false);
}

namespace {
struct OrderTable {
  std::mutex mu;
  std::unordered_map<std::type_index, int> orders;
};
OrderTable& Tables() {
  static OrderTable t;
  return t;
}
}  // namespace

void ExecutionOrder::SetFor(std::type_index type, int order) {
  auto& t = Tables();
  std::lock_guard<std::mutex> lock(t.mu);
  t.orders[type] = order;
}
// Looks up the exact type only: an order set for a base class does not reach its subclasses, which
// get 0.
int ExecutionOrder::Get(std::type_index type) {
  auto& t = Tables();
  std::lock_guard<std::mutex> lock(t.mu);
  auto it = t.orders.find(type);
  return it == t.orders.end() ? 0 : it->second;
}

}  // namespace engine
