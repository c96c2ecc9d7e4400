/*
 * Keeps inactive copies of template objects in one pool per template name, hands them out and
 * takes them back. A take goes from GetFromPool to TakeFrom, which moves a handle from the pool's
 * vacant list into a record in slots_; ReturnToPool moves it back. index_ maps an object's address
 * to its record, and links inside the records keep the order of taking. Callbacks, Init and DeInit
 * may take or return other objects, which moves records and index entries, so slot numbers and
 * positions are looked up again after them. Awake must run before FixedUpdate can drive the
 * gradual refill and the debug report.
 */
#include "core/pool_manager.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kDebugReportPeriod = 10.0f;
constexpr float kAutoFillPeriod = 0.6f;
// Copies asked for when a take empties a pool. AutoFillSlowUpdate makes at most one per tick, so a
// request of 3 needs three ticks at the head of the queue.
constexpr int kFillOnEmpty = 3;

// Passes null through, so the Component overloads leave the handling of null to their GameObject
// versions.
GameObject* ObjectOf(const Component* c) { return c ? c->gameObject() : nullptr; }

std::string ObjectText(const GameObject* go) { return go ? go->name() + " (GameObject)" : "null"; }

// Default stream formatting drops trailing zeros: 12.5 gives "12.5", where std::to_string would
// give "12.500000".
std::string SecondsText(float s) {
  std::ostringstream out;
  out << s;
  return out.str();
}
}  // namespace

Handle<PoolManager> PoolManager::instance_;

// ---- PoolEventProcessor ----

void PoolEventProcessor::AddBeforeReturnToPoolEvent(PoolEvent ev) {
  auto& list = beforeReturnToPoolEvent;
  if (std::find(list.begin(), list.end(), ev) != list.end()) return;
  list.push_back(std::move(ev));
}

// ---- PoolManager ----

PoolManager& PoolManager::Instance() {
  PoolManager* p = instance_.get();
  if (!p) throw std::runtime_error("PoolManager is not initialized");
  return *p;
}

void PoolManager::Awake() {
  // The first manager to wake stays registered while it lives; a later one still gets its own
  // periodic updates but does not replace it.
  if (!instance_) instance_ = this;
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { DebugSlowUpdate(); }, kDebugReportPeriod);
  autoFillUpdateProc = std::make_unique<SlowUpdateProc>([this] { AutoFillSlowUpdate(); }, kAutoFillPeriod);
}

void PoolManager::OnDestroy() {
  // Only the registered manager clears the handle, so destroying a second one leaves Instance()
  // working.
  if (instance_.get() == this) instance_ = nullptr;
}

void PoolManager::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
  if (autoFillUpdateProc) autoFillUpdateProc->ProceedOnFixedUpdate();
}

// ---- Records of objects in use ----

namespace {
// Fibonacci hashing: the top bits of the product.
inline size_t HomeOf(const GameObject* obj, int shift) {
  // The shift must match the index size: 60 leaves 4 bits, homes 0 to 15 for 16 entries, and 59
  // leaves 5 bits for 32.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(obj) * 0x9E3779B97F4A7C15ull) >> shift);
}
}  // namespace

// Walks from the home position to the object's entry or the first empty one, wrapping by the mask,
// which needs a power of two size. The walk ends because the index is kept at most half full, so
// an empty entry exists.
size_t PoolManager::Probe(const GameObject* obj) const {
  const size_t mask = index_.size() - 1;
  size_t i = HomeOf(obj, indexShift_);
  while (index_[i].key && index_[i].key != obj) i = (i + 1) & mask;
  return i;
}

uint32_t PoolManager::Lookup(const GameObject* obj) const {
  const IndexEntry& e = index_[Probe(obj)];
  return e.key ? e.slot : kNoSlot;
}

// Doubles the index and puts every entry in again, since a new shift gives new homes: 16 entries
// with shift 60 become 32 with shift 59. Positions from Probe are void afterwards, while slot
// numbers stay valid because slots_ is untouched. Keys are unique, so looking for an empty entry
// is enough.
void PoolManager::GrowIndex() {
  std::vector<IndexEntry> old(index_.size() * 2);
  old.swap(index_);
  indexShift_ -= 1;
  const size_t mask = index_.size() - 1;
  for (const IndexEntry& e : old) {
    if (!e.key) continue;
    size_t i = HomeOf(e.key, indexShift_);
    while (index_[i].key) i = (i + 1) & mask;
    index_[i] = e;
  }
}

// Undoes one taking: lowers the counts, removes the index entry, unlinks the record from the
// taking order and puts it on the free list. A position passed as `at` must be current, and index
// positions found earlier may be wrong afterwards because entries shift.
[[gnu::always_inline]] void PoolManager::ForgetInUse(uint32_t slot, size_t at) {
  InUse& r = slots_[slot];
  --r.config->itemsInUse;
  ++inUseEdits_;
  // Out of the index: later entries of the probe run move back into the gap.
  if (at == SIZE_MAX) at = Probe(r.key);
  const size_t mask = index_.size() - 1;
  for (size_t i = (at + 1) & mask; index_[i].key; i = (i + 1) & mask) {
    const size_t home = HomeOf(index_[i].key, indexShift_);
    // An entry may fill the gap only if its home is not after the gap, or Probe would no longer
    // reach it. With the gap at 5, an entry at 6 with home 5 moves (1 >= 1), while one with home 6
    // stays (0 >= 1 fails). The mask keeps this right across the end: gap 15, entry at 0 with home
    // 15 gives 1 >= 1 and moves.
    if (((i - home) & mask) >= ((i - at) & mask)) {
      index_[at] = index_[i];
      at = i;
    }
  }
  index_[at].key = nullptr;
  --indexUsed_;
  // Out of the taking order.
  if (r.older != kNoSlot)
    slots_[r.older].newer = r.newer;
  else
    oldest_ = r.newer;
  if (r.newer != kNoSlot)
    slots_[r.newer].older = r.older;
  else
    newest_ = r.older;
  r.object = nullptr;
  r.key = nullptr;
  r.tracked = false;
  // The slot will be reused, so its callbacks must go now or the next taking would inherit them.
  r.beforeReturn.Clear();
  // From here `newer` is the free list link, so this has to follow the unlinking above, which
  // still reads it as taking order.
  r.newer = freeSlot_;
  freeSlot_ = slot;
  --ItemInUseCount;
}

// Adds a record as the newest taking and returns its slot. Only key and links are set; the caller
// must fill in the lease, object, config and vacant list before anything can forget the record,
// since ForgetInUse dereferences config.
[[gnu::always_inline]] uint32_t PoolManager::NewRecord(const GameObject* obj) {
  // Grows before probing, because growth moves entries. With 16 entries the eighth record still
  // fits (16 > 16 fails) and the ninth doubles the index (18 > 16).
  if ((indexUsed_ + 1) * 2 > index_.size()) GrowIndex();
  size_t at = Probe(obj);
  if (index_[at].key) {
    // A record left under this address by an object destroyed elsewhere goes first.
    ForgetInUse(index_[at].slot, at);
    // Removing the old entry may have pulled a later one into this position, so the place is
    // searched again.
    at = Probe(obj);
  }
  uint32_t slot = freeSlot_;
  if (slot != kNoSlot) {
    freeSlot_ = slots_[slot].newer;
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    // May reallocate the table, which ends the validity of any reference into slots_; slot numbers
    // survive.
    slots_.emplace_back();
  }
  index_[at] = IndexEntry{obj, slot};
  ++indexUsed_;
  InUse& r = slots_[slot];
  r.key = obj;
  r.older = newest_;
  r.newer = kNoSlot;
  if (newest_ != kNoSlot)
    slots_[newest_].newer = slot;
  else
    oldest_ = slot;
  newest_ = slot;
  ++inUseEdits_;
  return slot;
}

// Drops a record whose object is dead as it finds it, so even this query can change the index. The
// const overload gives the same answer but leaves the record in place.
uint32_t PoolManager::FindInUse(const GameObject* obj) {
  const size_t at = Probe(obj);
  if (!index_[at].key) return kNoSlot;
  const uint32_t slot = index_[at].slot;
  if (!slots_[slot].object) {
    ForgetInUse(slot, at);
    return kNoSlot;
  }
  return slot;
}

uint32_t PoolManager::FindInUse(const GameObject* obj) const {
  uint32_t slot = Lookup(obj);
  if (slot != kNoSlot && !slots_[slot].object) return kNoSlot;
  return slot;
}

// ---- Taking and returning ----

GameObject* PoolManager::GetFromPool(const GameObject* prefab) {
  return GetFromPool(prefab, Vector3::zero(), Quaternion::identity());
}

GameObject* PoolManager::GetFromPool(const GameObject* prefab, Vector3 position, Quaternion rotation) {
  if (!prefab) throw std::invalid_argument("PoolManager: the template to take from is null");
  // The pool taken from last, while it is this template's own pool under the same name.
  if (lastPool_ && lastPool_->second.Prefab.get() == prefab && lastPool_->first == prefab->name())
    return TakeFrom(lastPool_->first, lastPool_->second, *lastVacant_, position, rotation);
  return GetFromOtherPool(prefab, position, rotation);
}

// The full path: creates the pool if its name is new, takes by name, then remembers the pool for
// the short path in GetFromPool.
GameObject* PoolManager::GetFromOtherPool(const GameObject* prefab, Vector3 position, Quaternion rotation) {
  InitPoolingPrefab(prefab, 2);
  GameObject* obj = GetFromPoolNotInitable(prefab->name(), position, rotation);
  auto cfgIt = poolConfigsByName.find(prefab->name());
  // Remembered only when the pool was made from this very template. Another template sharing the
  // name therefore comes through here on each take and gets the error logged each time.
  if (cfgIt != poolConfigsByName.end() && cfgIt->second.Prefab.get() == prefab) {
    lastPool_ = &*cfgIt;
    lastVacant_ = &storage[prefab->name()];
  }
  return obj;
}

void PoolManager::InitPoolingPrefab(const Component* prefab, int initialCount) {
  InitPoolingPrefab(ObjectOf(prefab), initialCount);
}

void PoolManager::InitPoolingPrefab(const GameObject* prefab, int initialCount) {
  if (!prefab) throw std::invalid_argument("PoolManager: the template of a pool is null");
  auto existing = poolConfigsByName.find(prefab->name());
  if (existing != poolConfigsByName.end()) {
    // Pools are keyed by name: a second template of the same name would get copies of the first.
    const GameObject* first = existing->second.Prefab.get();
    if (first && first != prefab)
      Log::Error("PoolManager: pool, named " + prefab->name() +
                 " was made from another template of the same name; its copies are handed out");
    return;
  }
  // Tested only when a new pool would be made; any name containing "(Clone)" is refused.
  if (prefab->name().find("(Clone)") != std::string::npos)
    throw std::runtime_error("Prefab based objects are only allowed");
  PoolConfig config;
  config.Prefab = const_cast<GameObject*>(prefab);
  config.InitialCount = initialCount;
  for (const auto& c : prefab->components())
    if (dynamic_cast<IInitable*>(c.get())) config.InitableComponents.emplace_back(typeid(*c));
  InitCustomConfig(std::move(config));
}

// Builds the pool's holder under the manager, fills the vacant list and registers the config. The
// template must be alive, as it is dereferenced at once.
void PoolManager::InitCustomConfig(PoolConfig config) {
  const GameObject* prefab = config.Prefab.get();
  const std::string name = prefab->name();
  GameObject* holder = GameObject::Create(name + "_Pool");
  holder->transform()->SetParent(transform(), true);
  holder->transform()->set_position(Vector3::zero());
  // Set before the copies are made, because InitObject places each one under this holder.
  config.wrapper = holder;
  auto& vacant = storage[name];
  vacant.clear();
  for (int i = 0; i < config.InitialCount; ++i) vacant.emplace_back(InitObject(config));
  poolConfigsByName.emplace(name, std::move(config));
}

void PoolManager::PlaceUnder(GameObject* obj, GameObject* holder) {
  engine::Transform* t = obj->transform();
  // Interface objects (rectangle transforms) keep their local layout, others their world pose.
  bool isRect = typeid(*t) != typeid(engine::Transform);
  // If the holder no longer exists, the object is left without a parent.
  t->SetParentAndPosition(holder ? holder->transform() : nullptr, !isRect, Vector3::zero());
}

GameObject* PoolManager::InitObject(PoolConfig& config) {
  GameObject* copy = engine::Instantiate(config.Prefab.get());
  if (!copy) throw std::runtime_error("PoolManager: the template of pool " + config.Prefab->name() + " is gone");
  PlaceUnder(copy, config.wrapper.get());
  copy->SetActive(false);
  ++TotalItemsCount;
  return copy;
}

GameObject* PoolManager::GetFromPoolNotInitable(const std::string& name, Vector3 position, Quaternion rotation) {
  auto cfgIt = poolConfigsByName.find(name);
  auto vacIt = storage.find(name);
  if (cfgIt == poolConfigsByName.end() || vacIt == storage.end())
    throw std::runtime_error("No such pool named " + name);
  // Passes the map's own key rather than the caller's string, so the name stays valid and
  // unchanged while hooks run.
  return TakeFrom(cfgIt->first, cfgIt->second, vacIt->second, position, rotation);
}

namespace {
// Special values of Found::at; zero or more is a component's position.
constexpr int kNoComponent = -1;
constexpr int kSeveral = -2;

// Compares type_info addresses, position by position. Should one type have two type_info objects,
// the answer is false, which only makes CallEachInitable work the positions out again.
bool SameTypes(const std::vector<std::unique_ptr<Component>>& comps, const std::vector<const std::type_info*>& types) {
  const size_t n = comps.size();
  if (n != types.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    const Component& c = *comps[i];  // never null
    if (&typeid(c) != types[i]) return false;
  }
  return true;
}

// Whether the component is of exactly that type.
bool IsOfType(Component* c, const std::type_index& type) {
  const std::type_info& exact = typeid(*c);
  // The same type's name is one string: a match without comparing names.
  return exact.name() == type.name() || (engine::ComponentCast<IInitable>(c) && std::type_index(exact) == type);
}

void CallOne(IInitable* initable, bool init) {
  if (init)
    initable->Init();
  else
    initable->DeInit();
}
}  // namespace

// Records the copy's component types and, for each listed type, where it lies. For components X,
// A, B and the listed type A it stores position 1 and the byte offset of A's IInitable part; for
// A, X, A it stores kSeveral.
void PoolManager::RememberInitables(const GameObject* obj, PoolConfig& config) {
  const auto& comps = obj->components();
  config.seenTypes_.clear();
  for (const auto& c : comps) config.seenTypes_.push_back(&typeid(*c));
  config.initableAt_.assign(config.InitableComponents.size(), PoolConfig::Found{});
  for (size_t k = 0; k < config.InitableComponents.size(); ++k) {
    PoolConfig::Found& found = config.initableAt_[k];
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!IsOfType(c, config.InitableComponents[k])) continue;
      if (found.at != kNoComponent) {
        found.at = kSeveral;
        break;
      }
      found.at = static_cast<int>(i);
      // One type: one place of its IInitable part.
      found.initable = reinterpret_cast<char*>(engine::ComponentCast<IInitable>(c)) - reinterpret_cast<char*>(c);
    }
  }
}

// The short path calls the hook through the remembered position and offset, without a cast. A
// pool's first take finds initableAt_ empty and goes through CallEachInitable, which fills it.
[[gnu::always_inline]] void PoolManager::CallInitables(GameObject* obj, PoolConfig& config, bool init) {
  // One type, found alone on a copy with the same component types as the one seen last.
  if (config.initableAt_.size() == 1 && config.initableAt_[0].at >= 0 &&
      SameTypes(obj->components(), config.seenTypes_)) {
    const PoolConfig::Found found = config.initableAt_[0];
    char* c = reinterpret_cast<char*>(obj->components()[static_cast<size_t>(found.at)].get());
    CallOne(reinterpret_cast<IInitable*>(c + found.initable), init);
    return;
  }
  if (!config.InitableComponents.empty()) CallEachInitable(obj, config, init);
}

void PoolManager::CallEachInitable(GameObject* obj, PoolConfig& config, bool init) {
  const size_t types = config.InitableComponents.size();
  const auto& comps = obj->components();
  for (size_t k = 0; k < types; ++k) {
    // Where the components of each type lie, worked out again when the types differ from the
    // last copy's (also after a hook added or removed components).
    if (!SameTypes(comps, config.seenTypes_)) RememberInitables(obj, config);
    const PoolConfig::Found found = config.initableAt_[k];
    if (found.at == kNoComponent) continue;
    if (found.at != kSeveral) {
      char* c = reinterpret_cast<char*>(comps[static_cast<size_t>(found.at)].get());
      CallOne(reinterpret_cast<IInitable*>(c + found.initable), init);
      continue;
    }
    // Several: collected first (on a stack shared with nested calls), since a hook may add or
    // remove components.
    const std::type_index& type = config.InitableComponents[k];
    // `begin` marks where this call's part of the shared stack starts. If it collects entries 0
    // and 1 and the first hook takes another object, the nested call uses entries from 2 up and
    // cuts back to 2 before returning.
    const size_t begin = initableStack_.size();
    for (const auto& c : comps)
      if (engine::ComponentCast<IInitable>(c.get()) && std::type_index(typeid(*c)) == type)
        initableStack_.emplace_back(c.get());
    // Indexes rather than iterators, since a nested call may reallocate the stack. A component
    // destroyed by an earlier hook shows as a null handle and is skipped.
    for (size_t i = begin; i < initableStack_.size(); ++i) {
      Component* c = initableStack_[i].get();
      if (!c) continue;
      auto* initable = engine::ComponentCast<IInitable>(c);
      if (!initable) continue;
      CallOne(initable, init);
    }
    initableStack_.resize(begin);
  }
}

GameObject* PoolManager::TakeFrom(const std::string& name, PoolConfig& config,
                                  std::vector<Handle<GameObject>>& vacant, Vector3 position, Quaternion rotation) {
  // Copies destroyed from outside are dropped from the list.
  for (const auto& h : vacant)
    if (!h) {
      vacant.erase(std::remove_if(vacant.begin(), vacant.end(), [](const auto& v) { return !v; }), vacant.end());
      break;
    }
  if (vacant.empty()) {
    // A one-copy request served on the spot, never queued, so a take from an empty pool need not
    // wait for the automatic fill.
    PoolFillRequest now{name, 1};
    CompleteRequest(now);
  }
  // Also reached for an existing pool when CompleteRequest made nothing, as when the maximum is
  // reached.
  if (vacant.empty()) throw std::runtime_error("No such pool named " + name);

  // The entry added last is taken first, so a copy just returned is the next one reused.
  GameObject* obj = vacant.back().get();
  // Placed while still inactive, so activation and Init already see the final position and
  // rotation.
  obj->transform()->SetParentAndPose(nullptr, true, position, rotation);

  // This reference holds only until slots_ grows. Every field is written before SetActive and the
  // Init hooks, which may take further objects.
  InUse& record = slots_[NewRecord(obj)];
  // A fresh number for each taking lets delayed returns and callbacks tell it from a later taking
  // of the same object.
  record.lease = nextLease_++;
  record.object.Swap(vacant.back());  // the vacant entry is dropped below
  record.config = &config;
  record.vacant = &vacant;
  record.tracked = IsDebug;
  if (IsDebug) record.takenAt = engine::Time::timeSinceLevelLoad();

  vacant.pop_back();
  if (vacant.empty()) fillRequests.push_back(PoolFillRequest{name, kFillOnEmpty});

  // Raised before activation and Init, so a nested take from this pool counts this object against
  // the maximum.
  ++config.itemsInUse;
  obj->SetActive(true);
  CallInitables(obj, config, true);
  ++ItemInUseCount;
  return obj;
}

// Makes at most one copy, whatever ToFillCount says, and returns how many it made; the caller
// lowers the count.
int PoolManager::CompleteRequest(PoolFillRequest& request) {
  auto cfgIt = poolConfigsByName.find(request.pool);
  if (cfgIt == poolConfigsByName.end()) return 0;
  PoolConfig& config = cfgIt->second;
  auto& vacant = storage[request.pool];
  const std::string& prefabName = request.pool;
  // Warns only when the objects in use alone reach the maximum. A pool filled up partly by vacant
  // copies returns 0 silently below.
  if (config.itemsInUse >= config.MaximumCount) {
    Log::Warning("PoolManager: pool, named " + prefabName + " exceed maximum object count " +
                 std::to_string(config.MaximumCount));
    return 0;
  }
  int total = config.itemsInUse + static_cast<int>(vacant.size());
  // With a maximum of 100, 60 in use and 39 vacant, the target is 100 and one copy is made; with
  // 40 vacant the target is still 100 and none is.
  int target = std::min(config.MaximumCount, total + 1);
  if (target - total <= 0) return 0;
  vacant.emplace_back(InitObject(config));
  return 1;
}

// Serves only the request at the head, one copy per tick. A count of 3 goes to 2, 1, 0 and the
// request is removed on the third tick, or earlier if the pool becomes full.
void PoolManager::AutoFillSlowUpdate() {
  if (fillRequests.empty()) return;
  PoolFillRequest& head = fillRequests.front();
  head.ToFillCount -= CompleteRequest(head);
  // A pool that has reached its maximum number of copies can never serve the request; keeping
  // it at the head would stall every request behind it.
  bool full = false;
  auto cfgIt = poolConfigsByName.find(head.pool);
  if (cfgIt == poolConfigsByName.end()) {
    // A request for an unknown pool counts as full, so it is dropped instead of blocking the
    // queue.
    full = true;
  } else {
    int total = cfgIt->second.itemsInUse + static_cast<int>(storage[head.pool].size());
    full = total >= cfgIt->second.MaximumCount;
  }
  if (head.ToFillCount <= 0 || full) fillRequests.pop_front();
}

bool PoolManager::ReturnToPool(Component* obj) { return ReturnToPool(ObjectOf(obj)); }

// Order of a return: callbacks, deactivation, DeInit, the handle back to the vacant list, then the
// object under its holder. The record exists through the callbacks and DeInit, so the object still
// counts as in use there.
bool PoolManager::ReturnToPool(GameObject* obj) {
  if (!obj) return false;
  size_t at = Probe(obj);
  uint32_t slot = index_[at].key ? index_[at].slot : kNoSlot;
  if (slot != kNoSlot && !slots_[slot].object) {
    ForgetInUse(slot, at);  // destroyed elsewhere
    slot = kNoSlot;
  }
  if (slot == kNoSlot) return obj->transform()->IsChildOf(transform());
  // A callback that returns its own object again: the return under way completes it.
  if (!returning_.empty() && std::find(returning_.begin(), returning_.end(), obj) != returning_.end()) return true;
  // Taken before any callback runs: these point into map entries, which stay put, while the slot's
  // record may move.
  PoolConfig& config = *slots_[slot].config;
  auto& vacant = *slots_[slot].vacant;
  // Compared after the hooks; an unchanged count proves that `slot` and `at` are still right and
  // saves a second probe.
  const uint64_t edits = inUseEdits_;
  if (slots_[slot].beforeReturn.Count() > 0) {
    Handle<GameObject> keep(obj);
    // The raw pointer cannot tell whether a callback destroyed the object; this handle can.
    const uint64_t lease = slots_[slot].lease;
    returning_.push_back(obj);
    InvokeBeforeReturnToPoolEvents(obj, lease);
    returning_.erase(std::find(returning_.begin(), returning_.end(), obj));
    if (!keep) {
      // Destroyed at once by a callback: only the bookkeeping is left to undo.
      slot = Lookup(obj);
      // The lease check keeps a record of a newer taking under the same address from being
      // dropped.
      if (slot != kNoSlot && slots_[slot].lease == lease) ForgetInUse(slot);
      return false;
    }
  }
  obj->SetActive(false);
  CallInitables(obj, config, false);
  if (inUseEdits_ != edits) {
    // Hooks changed the records.
    at = Probe(obj);
    slot = index_[at].key ? index_[at].slot : kNoSlot;
  }
  // Added empty so that the record's own handle can be swapped in. If the hooks made the record
  // disappear, the handle is made from the object instead.
  vacant.emplace_back();
  if (slot != kNoSlot) {
    vacant.back().Swap(slots_[slot].object);
    ForgetInUse(slot, at);
  }
  if (!vacant.back()) vacant.back() = obj;
  PlaceUnder(obj, config.wrapper.get());
  return true;
}

// With A and B registered, the first round runs B, then A. If A registers C, Count() is 3 and
// `ran` is 2, so a second round runs C alone.
void PoolManager::InvokeBeforeReturnToPoolEvents(GameObject* obj, uint64_t lease) {
  // Over a copy, newest first: callbacks may take and return objects (moving the records) and
  // register more, which run in a further round. The list keeps what has run, so registering
  // one of those again changes nothing.
  size_t ran = 0;
  for (;;) {
    const uint32_t slot = Lookup(obj);
    if (slot == kNoSlot || slots_[slot].lease != lease) return;  // forgotten meanwhile
    const PoolEventProcessor& events = slots_[slot].beforeReturn;
    if (events.Count() <= ran) return;
    // A copy, because a callback may grow slots_ or this list, and `events` would then dangle.
    const std::vector<PoolEventProcessor::PoolEvent> round = events.From(ran);
    ran = events.Count();
    for (auto it = round.rbegin(); it != round.rend(); ++it) {
      if (!*it) continue;
      // An exception is logged and swallowed, so the remaining callbacks run and the return
      // completes.
      try {
        (*it)(obj);
      } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "\n" + Log::StackText());
      } catch (...) {
        Log::Error("unknown exception\n" + Log::StackText());
      }
    }
  }
}

bool PoolManager::ReturnToPoolWithDelay(Component* obj, float seconds) {
  return ReturnToPoolWithDelay(ObjectOf(obj), seconds);
}

bool PoolManager::ReturnToPoolWithDelay(GameObject* obj, float seconds) {
  if (!obj) return false;
  const uint32_t slot = FindInUse(obj);
  if (slot == kNoSlot) return false;
  StartCoroutine(DelayedReturn(Handle<GameObject>(obj), slots_[slot].lease, seconds));
  return true;
}

// Parameters are taken by value because the coroutine outlives its caller. An object taken under
// lease 7, returned and taken again under lease 9 is left alone when the wait for 7 ends.
engine::Routine PoolManager::DelayedReturn(Handle<GameObject> obj, uint64_t lease, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  GameObject* go = obj.get();
  if (!go) co_return;
  const uint32_t slot = FindInUse(go);
  if (slot == kNoSlot || slots_[slot].lease != lease) co_return;
  ReturnToPool(go);
}

bool PoolManager::AddBeforeReturnEvent(Component* obj, PoolEventProcessor::PoolEvent ev) {
  return AddBeforeReturnEvent(ObjectOf(obj), std::move(ev));
}

bool PoolManager::AddBeforeReturnEvent(GameObject* obj, PoolEventProcessor::PoolEvent ev) {
  if (!obj || FindInUse(obj) == kNoSlot) return false;
  slots_[FindInUse(obj)].beforeReturn.AddBeforeReturnToPoolEvent(std::move(ev));
  return true;
}

// Null for a null object, one not in use, or one whose template has been destroyed.
GameObject* PoolManager::PrefabOf(const GameObject* obj) const {
  if (!obj) return nullptr;
  const uint32_t slot = FindInUse(obj);
  if (slot == kNoSlot) return nullptr;
  return slots_[slot].config->Prefab.get();
}

const PoolManager::PoolConfig* PoolManager::ConfigOf(const std::string& name) const {
  auto it = poolConfigsByName.find(name);
  return it == poolConfigsByName.end() ? nullptr : &it->second;
}

// An unknown name gives 0 without creating a list. Handles of copies destroyed elsewhere are
// counted until the next take from the pool drops them.
int PoolManager::VacantCount(const std::string& name) const {
  auto it = storage.find(name);
  return it == storage.end() ? 0 : static_cast<int>(it->second.size());
}

// Rebuilds DebugArray from the oldest taking to the newest, even when ShowDebugs keeps the report
// out of the log. Objects taken while IsDebug was off are skipped, as their takenAt was not set.
void PoolManager::DebugSlowUpdate() {
  if (!IsDebug) return;
  DebugArray.clear();
  std::string report;
  for (uint32_t i = oldest_; i != kNoSlot; i = slots_[i].newer) {
    const InUse& r = slots_[i];
    GameObject* go = r.object.get();
    if (!go || !r.tracked) continue;
    DebugArray.emplace_back(go);
    report += SecondsText(r.takenAt) + " " + ObjectText(go) + "\n";
  }
  if (GameManager::ShowDebugs) Log::Info(report);
}

void PoolManager::Bind() {
  engine::RegisterType<PoolManager>("PoolManager").Field("IsDebug", &PoolManager::IsDebug);
}
