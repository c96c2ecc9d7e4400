#pragma once
// Multicast events: handlers run in subscription order; adding or removing during a run is safe
// (a handler removed during a run is not called afterwards, one added runs from the next run).
// An Event is used on one thread at a time (the game's objects live on the main thread); a
// SharedEvent may be added to, removed from and run on different threads (the log's hook), where
// a handler removed on one thread may still be finishing a run on another.
// Handlers stay with the event they were added to: a copy of an event has none.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

// A callable with an identity: bound member functions compare by object and method,
// free functions by address, lambdas by the id of the delegate they were wrapped in.
// A member function bound to an engine object is not called once that object is destroyed
// (a delegate with a result then gives a default one).
template <typename Sig>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate>>>
  Delegate(F&& f) : fn_(std::forward<F>(f)), target_(nullptr), key_(NextId()) {}
  Delegate(R (*f)(Args...)) : fn_(f), target_(reinterpret_cast<const void*>(f)), key_(0) {}

  template <typename T>
  static Delegate Bind(T* obj, R (T::*m)(Args...)) {
    return Bound(obj, m);
  }
  template <typename T>
  static Delegate Bind(const T* obj, R (T::*m)(Args...) const) {
    return Bound(obj, m);
  }

  R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator==(const Delegate& o) const { return target_ == o.target_ && key_ == o.key_; }
  const void* target() const { return target_; }

 private:
  template <typename T, typename M>
  static Delegate Bound(T* obj, M m) {
    Delegate d;
    if (std::shared_ptr<detail::Life> life = LifeOf(obj)) {
      d.fn_ = [obj, m, life = std::move(life)](Args... a) -> R {
        if (!life->alive) return Dead();
        return (obj->*m)(std::forward<Args>(a)...);
      };
    } else {
      d.fn_ = [obj, m](Args... a) -> R { return (obj->*m)(std::forward<Args>(a)...); };
    }
    d.target_ = obj;
    d.key_ = MethodKey(m);
    return d;
  }
  // The life record of an engine object (found through a base or an interface of one).
  template <typename T>
  static std::shared_ptr<detail::Life> LifeOf(const T* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return obj->life();
    } else if constexpr (std::is_polymorphic_v<T>) {
      const Object* o = dynamic_cast<const Object*>(obj);
      return o ? o->life() : nullptr;
    } else {
      return nullptr;
    }
  }
  static R Dead() {
    if constexpr (!std::is_void_v<R>) return R();
  }
  static uint64_t NextId() {
    static std::atomic<uint64_t> n{0};
    return (n.fetch_add(1, std::memory_order_relaxed) + 1) | (uint64_t{1} << 63);
  }
  template <typename M>
  static uint64_t MethodKey(M m) {
    uint64_t k = 1469598103934665603ull;
    unsigned char b[sizeof(M)];
    std::memcpy(b, &m, sizeof(M));
    for (unsigned char c : b) k = (k ^ c) * 1099511628211ull;
    return k & ~(uint64_t{1} << 63);
  }
  std::function<R(Args...)> fn_;
  const void* target_ = nullptr;
  uint64_t key_ = 0;
};

template <typename... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  // A copy starts without handlers; an assigned event keeps its own.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  // A move takes the handlers along (unless the event moved from is running).
  Event(Event&& o) noexcept { Take(o); }
  Event& operator=(Event&& o) noexcept {
    if (this != &o) {
      Clear();
      Take(o);
    }
    return *this;
  }
  ~Event() {
    if (!runs_) return;
    // Destroyed by one of its handlers: the runs under way end after that handler, and the
    // handlers live until the outermost run is over.
    Run* outermost = runs_;
    for (Run* r = runs_; r; r = r->outer) {
      r->gone = true;
      outermost = r;
    }
    for (auto& e : entries_) outermost->orphans.push_back(std::move(e));
  }

  // Returns the delegate so that a lambda can be removed later. An empty delegate is not added.
  Handler Add(Handler h) {
    if (!h) return h;
    entries_.push_back(std::make_unique<Entry>(h));
    ++live_;
    return h;
  }
  // Removes the most recently added handler equal to h; false when none matches.
  bool Remove(const Handler& h) {
    for (size_t i = entries_.size(); i-- > 0;) {
      Entry& e = *entries_[i];
      if (!e.alive || !(e.handler == h)) continue;
      --live_;
      if (runs_) {
        e.alive = false;  // dropped after the run
        dirty_ = true;
      } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return true;
    }
    return false;
  }
  template <typename T>
  void Add(T* obj, void (T::*m)(Args...)) { Add(Handler::Bind(obj, m)); }
  template <typename T>
  bool Remove(T* obj, void (T::*m)(Args...)) { return Remove(Handler::Bind(obj, m)); }

  void Clear() {
    live_ = 0;
    if (!runs_) {
      entries_.clear();
      return;
    }
    for (auto& e : entries_) e->alive = false;
    dirty_ = true;
  }
  bool empty() const { return live_ == 0; }
  size_t size() const { return live_; }

  // Runs the handlers present at the start of the run; an exception from a handler ends the run.
  // Allocates nothing.
  void Invoke(Args... args) const {
    const size_t n = entries_.size();
    if (n == 0) return;
    Run run;
    run.outer = runs_;
    runs_ = &run;
    RunEnd end{this, run};
    for (size_t i = 0; i < n; ++i) {
      Entry& e = *entries_[i];  // the list may grow meanwhile; entries stay put
      if (!e.alive) continue;
      e.handler(args...);
      if (run.gone) return;
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
  Event& operator-=(const Handler& h) { Remove(h); return *this; }

 private:
  struct Entry {
    explicit Entry(Handler h) : handler(std::move(h)) {}
    Handler handler;
    bool alive = true;
  };
  // One run under way, on the caller's stack.
  struct Run {
    Run* outer = nullptr;
    bool gone = false;  // the event was destroyed
    std::vector<std::unique_ptr<Entry>> orphans;
  };
  struct RunEnd {
    const Event* event;
    Run& run;
    ~RunEnd() {
      if (run.gone) return;
      event->runs_ = run.outer;
      if (!event->runs_ && event->dirty_) event->Compact();
    }
  };
  void Compact() const {
    dirty_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
  }
  void Take(Event& o) noexcept {
    if (o.runs_) return;
    if (entries_.empty())
      entries_.swap(o.entries_);
    else  // this event is running: its removed entries wait for the end of the run
      for (auto& e : o.entries_) entries_.push_back(std::move(e));
    live_ += o.live_;
    o.entries_.clear();
    o.live_ = 0;
  }

  mutable std::vector<std::unique_ptr<Entry>> entries_;  // removed ones wait for the end of a run
  mutable Run* runs_ = nullptr;                          // the innermost run under way
  mutable bool dirty_ = false;                           // some entries wait to be dropped
  size_t live_ = 0;
};

// An event whose handlers may be added, removed and run on different threads.
template <typename... Args>
class SharedEvent {
 public:
  using Handler = Delegate<void(Args...)>;

  SharedEvent() = default;
  SharedEvent(const SharedEvent&) = delete;
  SharedEvent& operator=(const SharedEvent&) = delete;

  Handler Add(Handler h) {
    if (!h) return h;
    auto entry = std::make_shared<Entry>(h);
    std::lock_guard<std::mutex> lock(mu_);
    entries_.push_back(std::move(entry));
    return h;
  }
  bool Remove(const Handler& h) {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->alive && (*it)->handler == h) {
        (*it)->alive = false;
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  template <typename T>
  void Add(T* obj, void (T::*m)(Args...)) { Add(Handler::Bind(obj, m)); }
  template <typename T>
  bool Remove(T* obj, void (T::*m)(Args...)) { return Remove(Handler::Bind(obj, m)); }

  void Clear() {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(mu_);
    return entries_.empty();
  }
  size_t size() const {
    std::lock_guard<std::mutex> lock(mu_);
    return entries_.size();
  }

  // Runs the handlers present at the start of the run (over a copy of the list, taken under the
  // lock); an exception from a handler ends the run.
  void Invoke(Args... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (entries_.empty()) return;
      snapshot = entries_;
    }
    for (auto& e : snapshot)
      if (e->alive) e->handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  SharedEvent& operator+=(Handler h) { Add(std::move(h)); return *this; }
  SharedEvent& operator-=(const Handler& h) { Remove(h); return *this; }

 private:
  struct Entry {
    explicit Entry(Handler h) : handler(std::move(h)) {}
    Handler handler;
    std::atomic<bool> alive{true};
  };
  mutable std::mutex mu_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
