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
constexpr int kFillOnEmpty = 3;

GameObject* ObjectOf(const Component* c) { return c ? c->gameObject() : nullptr; }

std::string ObjectText(const GameObject* go) { return go ? go->name() + " (GameObject)" : "null"; }

std::string SecondsText(float s) {
  std::ostringstream out;
  out << s;
  return out.str();
}
}  // namespace

Handle<PoolManager> PoolManager::instance_;

// ---- PoolEventProcessor ----

void PoolEventProcessor::AddBeforeReturnToPoolEvent(GameObject* obj, PoolEvent ev) {
  auto& list = beforeReturnToPoolEvent[obj];
  if (std::find(list.begin(), list.end(), ev) != list.end()) return;
  list.push_back(std::move(ev));
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(GameObject* obj) {
  auto it = beforeReturnToPoolEvent.find(obj);
  if (it == beforeReturnToPoolEvent.end()) return;
  // Node references stay valid while callbacks register more; the list may grow meanwhile.
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    PoolEvent ev = list[list.size() - 1 - i];
    if (!ev) continue;
    try {
      ev(obj);
    } catch (const std::exception& e) {
      Log::Error(std::string(e.what()) + "\n" + Log::StackText());
    } catch (...) {
      Log::Error("unknown exception\n" + Log::StackText());
    }
  }
  // Dropped whole, so that an empty processor is seen at once; callbacks may have rehashed the map.
  beforeReturnToPoolEvent.erase(obj);
}

size_t PoolEventProcessor::CountFor(GameObject* obj) const {
  auto it = beforeReturnToPoolEvent.find(obj);
  return it == beforeReturnToPoolEvent.end() ? 0 : it->second.size();
}

// ---- PoolManager ----

PoolManager& PoolManager::Instance() {
  PoolManager* p = instance_.get();
  if (!p) throw std::runtime_error("PoolManager is not initialized");
  return *p;
}

void PoolManager::Awake() {
  if (!instance_) instance_ = this;
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { DebugSlowUpdate(); }, kDebugReportPeriod);
  autoFillUpdateProc = std::make_unique<SlowUpdateProc>([this] { AutoFillSlowUpdate(); }, kAutoFillPeriod);
}

void PoolManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void PoolManager::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
  if (autoFillUpdateProc) autoFillUpdateProc->ProceedOnFixedUpdate();
}

GameObject* PoolManager::GetFromPool(const GameObject* prefab) {
  return GetFromPool(prefab, Vector3::zero(), Quaternion::identity());
}

GameObject* PoolManager::GetFromPool(const GameObject* prefab, Vector3 position, Quaternion rotation) {
  if (!prefab) throw std::invalid_argument("PoolManager: the template to take from is null");
  // The pool taken from last, while it is this template's own pool under the same name.
  if (lastPool_ && lastPool_->second.Prefab.get() == prefab && lastPool_->first == prefab->name())
    return TakeFrom(lastPool_->first, lastPool_->second, *lastVacant_, position, rotation);
  InitPoolingPrefab(prefab, 2);
  GameObject* obj = GetFromPoolNotInitable(prefab->name(), position, rotation);
  auto cfgIt = poolConfigsByName.find(prefab->name());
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
  if (prefab->name().find("(Clone)") != std::string::npos)
    throw std::runtime_error("Prefab based objects are only allowed");
  PoolConfig config;
  config.Prefab = const_cast<GameObject*>(prefab);
  config.InitialCount = initialCount;
  for (const auto& c : prefab->components())
    if (dynamic_cast<IInitable*>(c.get())) config.InitableComponents.emplace_back(typeid(*c));
  InitCustomConfig(std::move(config));
}

void PoolManager::InitCustomConfig(PoolConfig config) {
  const GameObject* prefab = config.Prefab.get();
  const std::string name = prefab->name();
  GameObject* holder = GameObject::Create(name + "_Pool");
  holder->transform()->SetParent(transform(), true);
  holder->transform()->set_position(Vector3::zero());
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
  return TakeFrom(cfgIt->first, cfgIt->second, vacIt->second, position, rotation);
}

GameObject* PoolManager::TakeFrom(const std::string& name, PoolConfig& config,
                                  std::vector<Handle<GameObject>>& vacant, Vector3 position, Quaternion rotation) {
  // Copies destroyed from outside are dropped from the list.
  vacant.erase(std::remove_if(vacant.begin(), vacant.end(), [](const auto& h) { return !h; }), vacant.end());
  if (vacant.empty()) {
    PoolFillRequest now{name, 1};
    CompleteRequest(now);
  }
  if (vacant.empty()) throw std::runtime_error("No such pool named " + name);

  GameObject* obj = vacant.back().get();
  obj->transform()->SetParentAndPose(nullptr, true, position, rotation);

  InUse* record;
  if (!spareRecords_.empty()) {
    // A record node of an earlier taking: no allocation.
    InUseMap::node_type node = std::move(spareRecords_.back());
    spareRecords_.pop_back();
    node.key() = obj;
    record = &itemsInUse.insert(std::move(node)).position->second;
  } else {
    record = &itemsInUse[obj];
  }
  ++inUseEdits_;
  record->lease = nextLease_++;
  record->object.Swap(vacant.back());  // the vacant entry is dropped below
  record->config = &config;
  record->vacant = &vacant;
  activeItems.emplace_back(obj);
  if (IsDebug) debugItemsInUse[obj] = engine::Time::timeSinceLevelLoad();

  vacant.pop_back();
  if (vacant.empty()) fillRequests.push_back(PoolFillRequest{name, kFillOnEmpty});

  ++config.itemsInUse;
  obj->SetActive(true);
  CallInitables(obj, config, true);
  ++ItemInUseCount;
  return obj;
}

void PoolManager::CallInitables(GameObject* obj, const PoolConfig& config, bool init) {
  if (config.InitableComponents.empty()) return;
  const auto& comps = obj->components();
  for (const std::type_index& type : config.InitableComponents) {
    // The components of that exact type; the first is called at once when it is the only one.
    const char* const name = type.name();
    Component* only = nullptr;
    bool several = false;
    for (const auto& p : comps) {
      Component* c = p.get();
      const std::type_info& exact = typeid(*c);
      // The same type's name is one string: a match without comparing names.
      if (exact.name() != name && !(engine::ComponentCast<IInitable>(c) && std::type_index(exact) == type)) continue;
      if (only) {
        several = true;
        break;
      }
      only = c;
    }
    if (!only) continue;
    if (!several) {
      auto* initable = engine::ComponentCast<IInitable>(only);
      if (init)
        initable->Init();
      else
        initable->DeInit();
      continue;
    }
    // Several: collected first (on a stack shared with nested calls), since a hook may add or
    // remove components.
    const size_t begin = initableStack_.size();
    for (const auto& c : comps)
      if (engine::ComponentCast<IInitable>(c.get()) && std::type_index(typeid(*c)) == type)
        initableStack_.emplace_back(c.get());
    for (size_t i = begin; i < initableStack_.size(); ++i) {
      Component* c = initableStack_[i].get();
      if (!c) continue;
      auto* initable = engine::ComponentCast<IInitable>(c);
      if (!initable) continue;
      if (init)
        initable->Init();
      else
        initable->DeInit();
    }
    initableStack_.resize(begin);
  }
}

int PoolManager::CompleteRequest(PoolFillRequest& request) {
  auto cfgIt = poolConfigsByName.find(request.pool);
  if (cfgIt == poolConfigsByName.end()) return 0;
  PoolConfig& config = cfgIt->second;
  auto& vacant = storage[request.pool];
  const std::string& prefabName = request.pool;
  if (config.itemsInUse >= config.MaximumCount) {
    Log::Warning("PoolManager: pool, named " + prefabName + " exceed maximum object count " +
                 std::to_string(config.MaximumCount));
    return 0;
  }
  int total = config.itemsInUse + static_cast<int>(vacant.size());
  int target = std::min(config.MaximumCount, total + 1);
  if (target - total <= 0) return 0;
  vacant.emplace_back(InitObject(config));
  return 1;
}

void PoolManager::AutoFillSlowUpdate() {
  if (fillRequests.empty()) return;
  PoolFillRequest& head = fillRequests.front();
  head.ToFillCount -= CompleteRequest(head);
  // A pool that has reached its maximum number of copies can never serve the request; keeping
  // it at the head would stall every request behind it.
  bool full = false;
  auto cfgIt = poolConfigsByName.find(head.pool);
  if (cfgIt == poolConfigsByName.end()) {
    full = true;
  } else {
    int total = cfgIt->second.itemsInUse + static_cast<int>(storage[head.pool].size());
    full = total >= cfgIt->second.MaximumCount;
  }
  if (head.ToFillCount <= 0 || full) fillRequests.pop_front();
}

bool PoolManager::ReturnToPool(Component* obj) { return ReturnToPool(ObjectOf(obj)); }

bool PoolManager::ReturnToPool(GameObject* obj) {
  if (!obj) return false;
  auto it = FindInUse(obj);
  if (it == itemsInUse.end()) return obj->transform()->IsChildOf(transform());
  // A callback that returns its own object again: the return under way completes it.
  if (std::find(returning_.begin(), returning_.end(), obj) != returning_.end()) return true;
  PoolConfig& config = *it->second.config;
  auto& vacant = *it->second.vacant;
  const uint64_t edits = inUseEdits_;
  if (!eventProcessor.Empty() && eventProcessor.CountFor(obj) > 0) {
    Handle<GameObject> keep(obj);
    returning_.push_back(obj);
    eventProcessor.InvokeBeforeReturnToPoolEvents(obj);
    returning_.erase(std::find(returning_.begin(), returning_.end(), obj));
    if (!keep) {
      // Destroyed at once by a callback: only the bookkeeping is left to undo.
      it = itemsInUse.find(obj);
      if (it != itemsInUse.end()) ForgetInUse(it);
      return false;
    }
  }
  obj->SetActive(false);
  CallInitables(obj, config, false);
  if (inUseEdits_ != edits) it = itemsInUse.find(obj);  // hooks changed the map
  vacant.emplace_back();
  if (it != itemsInUse.end()) vacant.back().Swap(it->second.object);
  if (!vacant.back()) vacant.back() = obj;
  ForgetInUse(it);
  PlaceUnder(obj, config.wrapper.get());
  return true;
}

PoolManager::InUseMap::iterator PoolManager::FindInUse(const GameObject* obj) {
  auto it = itemsInUse.find(obj);
  if (it != itemsInUse.end() && !it->second.object) {
    ForgetInUse(it);
    return itemsInUse.end();
  }
  return it;
}

PoolManager::InUseMap::const_iterator PoolManager::FindInUse(const GameObject* obj) const {
  auto it = itemsInUse.find(obj);
  if (it != itemsInUse.end() && !it->second.object) return itemsInUse.end();
  return it;
}

void PoolManager::ForgetInUse(InUseMap::iterator it) {
  if (it == itemsInUse.end()) return;
  const GameObject* obj = it->first;
  --it->second.config->itemsInUse;
  ++inUseEdits_;
  if (spareRecords_.size() < kSpareRecords) {
    spareRecords_.push_back(itemsInUse.extract(it));
    spareRecords_.back().mapped().object = nullptr;
  } else {
    itemsInUse.erase(it);
  }
  // The newest takings are at the back; a destroyed object's entry is found with the other dead ones.
  auto live = std::find_if(activeItems.rbegin(), activeItems.rend(),
                           [obj](const Handle<GameObject>& h) { return h.get() == obj; });
  if (obj && live != activeItems.rend())
    activeItems.erase(std::next(live).base());
  else
    activeItems.erase(std::remove_if(activeItems.begin(), activeItems.end(),
                                     [obj](const Handle<GameObject>& h) { return !h || h.get() == obj; }),
                      activeItems.end());
  if (!debugItemsInUse.empty()) debugItemsInUse.erase(obj);
  --ItemInUseCount;
}

bool PoolManager::ReturnToPoolWithDelay(Component* obj, float seconds) {
  return ReturnToPoolWithDelay(ObjectOf(obj), seconds);
}

bool PoolManager::ReturnToPoolWithDelay(GameObject* obj, float seconds) {
  if (!obj) return false;
  auto it = FindInUse(obj);
  if (it == itemsInUse.end()) return false;
  StartCoroutine(DelayedReturn(Handle<GameObject>(obj), it->second.lease, seconds));
  return true;
}

engine::Routine PoolManager::DelayedReturn(Handle<GameObject> obj, uint64_t lease, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  GameObject* go = obj.get();
  if (!go) co_return;
  auto it = FindInUse(go);
  if (it == itemsInUse.end() || it->second.lease != lease) co_return;
  ReturnToPool(go);
}

bool PoolManager::AddBeforeReturnEvent(Component* obj, PoolEventProcessor::PoolEvent ev) {
  return AddBeforeReturnEvent(ObjectOf(obj), std::move(ev));
}

bool PoolManager::AddBeforeReturnEvent(GameObject* obj, PoolEventProcessor::PoolEvent ev) {
  if (!obj || FindInUse(obj) == itemsInUse.end()) return false;
  eventProcessor.AddBeforeReturnToPoolEvent(obj, std::move(ev));
  return true;
}

GameObject* PoolManager::PrefabOf(const GameObject* obj) const {
  if (!obj) return nullptr;
  auto it = FindInUse(obj);
  if (it == itemsInUse.end()) return nullptr;
  return it->second.config->Prefab.get();
}

const PoolManager::PoolConfig* PoolManager::ConfigOf(const std::string& name) const {
  auto it = poolConfigsByName.find(name);
  return it == poolConfigsByName.end() ? nullptr : &it->second;
}

int PoolManager::VacantCount(const std::string& name) const {
  auto it = storage.find(name);
  return it == storage.end() ? 0 : static_cast<int>(it->second.size());
}

void PoolManager::DebugSlowUpdate() {
  if (!IsDebug) return;
  DebugArray.clear();
  std::string report;
  for (const auto& h : activeItems) {
    GameObject* go = h.get();
    if (!go) continue;
    auto it = debugItemsInUse.find(go);
    if (it == debugItemsInUse.end()) continue;
    DebugArray.emplace_back(go);
    report += SecondsText(it->second) + " " + ObjectText(go) + "\n";
  }
  if (GameManager::ShowDebugs) Log::Info(report);
}

void PoolManager::Bind() {
  engine::RegisterType<PoolManager>("PoolManager").Field("IsDebug", &PoolManager::IsDebug);
}
