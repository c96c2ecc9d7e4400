#pragma once
// Multicast events: handlers run in subscription order; adding or removing during a run is safe
// (a handler removed during a run is not called afterwards, one added runs from the next run).
// Adding, removing and running may also happen on different threads (the log's hook is run from
// any thread); a handler removed on one thread may still be finishing a run on another.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// A callable with an identity: bound member functions compare by object and method,
// free functions by address, lambdas by the id of the delegate they were wrapped in.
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
    Delegate d;
    d.fn_ = [obj, m](Args... a) -> R { return (obj->*m)(std::forward<Args>(a)...); };
    d.target_ = obj;
    d.key_ = MethodKey(m);
    return d;
  }
  template <typename T>
  static Delegate Bind(const T* obj, R (T::*m)(Args...) const) {
    Delegate d;
    d.fn_ = [obj, m](Args... a) -> R { return (obj->*m)(std::forward<Args>(a)...); };
    d.target_ = obj;
    d.key_ = MethodKey(m);
    return d;
  }

  R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator==(const Delegate& o) const { return target_ == o.target_ && key_ == o.key_; }
  const void* target() const { return target_; }

 private:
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
  // A copy has the same handlers; adding to or removing from one leaves the other as it is.
  Event(const Event& o) : entries_(o.CopyEntries()) {}
  Event& operator=(const Event& o) {
    if (this != &o) {
      auto copied = o.CopyEntries();
      std::lock_guard<std::mutex> lock(mu_);
      for (auto& e : entries_) e->alive = false;
      entries_ = std::move(copied);
    }
    return *this;
  }

  // Returns the delegate so that a lambda can be removed later. An empty delegate is not added.
  Handler Add(Handler h) {
    if (!h) return h;
    auto entry = std::make_shared<Entry>(h);
    std::lock_guard<std::mutex> lock(mu_);
    entries_.push_back(std::move(entry));
    return h;
  }
  // Removes the most recently added handler equal to h; false when none matches.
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

  // Runs the handlers present at the start of the run; an exception from a handler ends the run.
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

  Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
  Event& operator-=(const Handler& h) { Remove(h); return *this; }

 private:
  struct Entry {
    explicit Entry(Handler h) : handler(std::move(h)) {}
    Handler handler;
    std::atomic<bool> alive{true};
  };
  std::vector<std::shared_ptr<Entry>> CopyEntries() const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::shared_ptr<Entry>> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(std::make_shared<Entry>(e->handler));
    return out;
  }
  mutable std::mutex mu_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
