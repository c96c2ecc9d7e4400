#pragma once
// The shared pool of scene objects of the game scene: one pool per template name, filled with
// inactive copies and grown one copy at a time from a fill queue.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/slow_update_proc.h"
#include "engine/base/event.h"
#include "engine/scene/world.h"

// A component of a pooled object that learns when its object is taken and returned.
class IInitable {
 public:
  virtual ~IInitable() = default;
  // After the object is placed and activated.
  virtual void Init() = 0;
  // After the object is deactivated on its return.
  virtual void DeInit() = 0;
};

// One-shot callbacks run just before an object goes back to the pool. Each taking of an object
// has its own list: it goes when the pool forgets that taking (on the return, or once the object
// is found destroyed), so a later object at the same address never runs them.
class PoolEventProcessor {
 public:
  using PoolEvent = engine::Delegate<void(engine::GameObject*)>;

  // Appends the callback unless that exact callback is already registered (or has run during
  // the return under way).
  void AddBeforeReturnToPoolEvent(PoolEvent ev);
  size_t Count() const { return beforeReturnToPoolEvent.size(); }
  // The callbacks registered after the first `from`.
  std::vector<PoolEvent> From(size_t from) const {
    return std::vector<PoolEvent>(beforeReturnToPoolEvent.begin() + static_cast<std::ptrdiff_t>(from),
                                  beforeReturnToPoolEvent.end());
  }
  void Clear() { beforeReturnToPoolEvent.clear(); }

 private:
  std::vector<PoolEvent> beforeReturnToPoolEvent;
};

class PoolManager : public engine::Behaviour {
 public:
  static void Bind();
  struct PoolConfig {
    engine::Handle<engine::GameObject> Prefab;
    int InitialCount = 2;
    int MaximumCount = 100;
    // The exact type of every IInitable component of the template, in component order (a type
    // present twice is listed twice).
    std::vector<std::type_index> InitableComponents;
    engine::Handle<engine::GameObject> wrapper;
    int itemsInUse = 0;

    engine::GameObject* Wrapper() const { return wrapper.get(); }
    int ItemsInUse() const { return itemsInUse; }

   private:
    friend class PoolManager;
    // The component types of the copy last seen by Init or DeInit, and for each entry of
    // InitableComponents where its only component of that type lies there.
    struct Found {
      int at = -1;  // index among the components; -1: none, -2: several
      std::ptrdiff_t initable = 0;  // the offset of its IInitable part
    };
    std::vector<const std::type_info*> seenTypes_;
    std::vector<Found> initableAt_;
  };

  struct PoolFillRequest {
    std::string pool;  // names the pool's vacant list and config
    int ToFillCount = 0;
  };

  // Set on the manager's object in the scene.
  bool IsDebug = false;
  std::vector<engine::Handle<engine::GameObject>> DebugArray;
  int TotalItemsCount = 0;
  int ItemInUseCount = 0;

  PoolManager() = default;
  // A copy has the designer settings only.
  PoolManager(const PoolManager& o) : engine::Behaviour(o), IsDebug(o.IsDebug) {}

  // The registered manager; throws "PoolManager is not initialized" when there is none.
  static PoolManager& Instance();
  static PoolManager* instance() { return instance_.get(); }

  // Takes a copy of the template (creating its pool with 2 copies when needed).
  engine::GameObject* GetFromPool(const engine::GameObject* prefab);
  engine::GameObject* GetFromPool(const engine::GameObject* prefab, engine::Vector3 position,
                                  engine::Quaternion rotation);
  // Takes a copy of the component's object and returns the copy's component T.
  template <typename T>
  T* GetFromPool(const T* prefab) {
    return GetFromPool(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
  }
  template <typename T>
  T* GetFromPool(const T* prefab, engine::Vector3 position, engine::Quaternion rotation) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    if (!prefab) return nullptr;
    engine::GameObject* go = GetFromPool(prefab->gameObject(), position, rotation);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // The template's component T is the component template.
  template <typename T>
  T* GetFromPool(const engine::GameObject* prefab) {
    return GetFromPool<T>(prefab ? prefab->GetComponent<T>() : nullptr);
  }

  // Takes from an existing pool; never creates one.
  engine::GameObject* GetFromPoolNotInitable(const std::string& name, engine::Vector3 position,
                                             engine::Quaternion rotation);
  template <typename T>
  T* GetFromPoolNotInitable(const std::string& name, engine::Vector3 position, engine::Quaternion rotation) {
    engine::GameObject* go = GetFromPoolNotInitable(name, position, rotation);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // Writes the component T of each object in use, in taking order, until the array is full;
  // objects without one are skipped. Returns the number written.
  template <typename T>
  int GetItemInUse(std::vector<T*>& array) const {
    int n = 0;
    for (uint32_t i = oldest_; i != kNoSlot; i = slots_[i].newer) {
      if (n >= static_cast<int>(array.size())) break;
      engine::GameObject* go = slots_[i].object.get();
      if (!go) continue;
      if (T* c = go->GetComponent<T>()) array[n++] = c;
    }
    return n;
  }

  // Creates the template's pool unless one of that name exists.
  void InitPoolingPrefab(const engine::GameObject* prefab, int initialCount = 2);
  void InitPoolingPrefab(const engine::Component* prefab, int initialCount = 2);

  // Returns an object taken from the pool. For an object not in use it answers whether the
  // object already lies under the manager, and changes nothing.
  bool ReturnToPool(engine::GameObject* obj);
  bool ReturnToPool(engine::Component* obj);
  // Returns the object after that many seconds of game time, unless it has been returned in the
  // meantime (also when it has been taken again by someone else since). False when not in use.
  bool ReturnToPoolWithDelay(engine::GameObject* obj, float seconds);
  bool ReturnToPoolWithDelay(engine::Component* obj, float seconds);

  // Registers a one-shot callback run before the object's next return; false for null or an
  // object not in use.
  bool AddBeforeReturnEvent(engine::GameObject* obj, PoolEventProcessor::PoolEvent ev);
  bool AddBeforeReturnEvent(engine::Component* obj, PoolEventProcessor::PoolEvent ev);

  // The template of the pool an object in use came from.
  engine::GameObject* PrefabOf(const engine::GameObject* obj) const;

  // Inspection.
  const PoolConfig* ConfigOf(const std::string& name) const;
  int VacantCount(const std::string& name) const;
  const std::deque<PoolFillRequest>& FillRequests() const { return fillRequests; }
  bool IsInUse(const engine::GameObject* obj) const { return FindInUse(obj) != kNoSlot; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // The record of one taking, in a flat table; free records are chained through `newer`.
  struct InUse {
    uint64_t lease = 0;  // tells one taking of an object from the next
    engine::Handle<engine::GameObject> object;
    const engine::GameObject* key = nullptr;  // null while the record is free
    // The pool's record and vacant list (pools are never removed, and map entries stay put).
    PoolConfig* config = nullptr;
    std::vector<engine::Handle<engine::GameObject>>* vacant = nullptr;
    // Taking order: the records taken just before and just after this one.
    uint32_t older = kNoSlot;
    uint32_t newer = kNoSlot;
    bool tracked = false;  // debug tracking: taken while IsDebug was on
    float takenAt = 0.0f;
    PoolEventProcessor beforeReturn;
  };
  // Open addressing from an object to its record (linear probing, null key: empty).
  struct IndexEntry {
    const engine::GameObject* key = nullptr;
    uint32_t slot = kNoSlot;
  };

  // The record of an object in use; a record whose object was destroyed elsewhere is dropped.
  uint32_t FindInUse(const engine::GameObject* obj);
  uint32_t FindInUse(const engine::GameObject* obj) const;
  // at: the record's index entry, when known.
  inline void ForgetInUse(uint32_t slot, size_t at = SIZE_MAX);
  // The index entry of the object, or the empty one where it would go.
  size_t Probe(const engine::GameObject* obj) const;
  // The record of the object, dead or alive.
  uint32_t Lookup(const engine::GameObject* obj) const;
  inline uint32_t NewRecord(const engine::GameObject* obj);
  void GrowIndex();
  void RememberInitables(const engine::GameObject* obj, PoolConfig& config);

  // GetFromPool when the template is not the one taken from last.
  engine::GameObject* GetFromOtherPool(const engine::GameObject* prefab, engine::Vector3 position,
                                       engine::Quaternion rotation);
  engine::GameObject* TakeFrom(const std::string& name, PoolConfig& config,
                               std::vector<engine::Handle<engine::GameObject>>& vacant, engine::Vector3 position,
                               engine::Quaternion rotation);
  void InitCustomConfig(PoolConfig config);
  engine::GameObject* InitObject(PoolConfig& config);
  int CompleteRequest(PoolFillRequest& request);
  void AutoFillSlowUpdate();
  void DebugSlowUpdate();
  inline void CallInitables(engine::GameObject* obj, PoolConfig& config, bool init);
  void CallEachInitable(engine::GameObject* obj, PoolConfig& config, bool init);
  void PlaceUnder(engine::GameObject* obj, engine::GameObject* holder);
  // Runs the callbacks of the object's taking (below ReturnToPool).
  void InvokeBeforeReturnToPoolEvents(engine::GameObject* obj, uint64_t lease);
  engine::Routine DelayedReturn(engine::Handle<engine::GameObject> obj, uint64_t lease, float seconds);

  std::unordered_map<std::string, std::vector<engine::Handle<engine::GameObject>>> storage;
  std::vector<InUse> slots_;
  uint32_t freeSlot_ = kNoSlot;
  uint32_t oldest_ = kNoSlot;
  uint32_t newest_ = kNoSlot;
  static constexpr size_t kFirstIndexSize = 16;
  std::vector<IndexEntry> index_ = std::vector<IndexEntry>(kFirstIndexSize);  // a power of two long, at most half full
  size_t indexUsed_ = 0;
  int indexShift_ = 60;  // 64 - log2 of the index size
  std::unordered_map<std::string, PoolConfig> poolConfigsByName;
  std::deque<PoolFillRequest> fillRequests;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  std::unique_ptr<SlowUpdateProc> autoFillUpdateProc;
  uint64_t nextLease_ = 1;
  // Counts record insertions and removals: while it stands still, record numbers stay valid.
  uint64_t inUseEdits_ = 0;
  std::vector<const engine::GameObject*> returning_;  // objects whose return callbacks run now
  std::vector<engine::Handle<engine::Component>> initableStack_;
  // The pool the last GetFromPool took from (map entries never move).
  std::pair<const std::string, PoolConfig>* lastPool_ = nullptr;
  std::vector<engine::Handle<engine::GameObject>>* lastVacant_ = nullptr;

  static engine::Handle<PoolManager> instance_;
};
