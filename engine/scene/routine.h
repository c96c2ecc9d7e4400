#pragma once
// Routines: C++20 coroutines owned by a behaviour and stepped by the frame loop.
//
//   engine::Routine Blink() {
//     for (;;) { co_await engine::WaitForSeconds(0.5f); Toggle(); }
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class AsyncOperation;

enum class WaitKind : uint8_t {
  None,       // next frame, after the update hooks
  Fixed,      // after the next fixed step
  EndOfFrame,
  Seconds,    // scaled game time
  Realtime,
  Until,      // predicate becomes true
  While,      // predicate becomes false
  Async,      // asynchronous operation done
};

namespace detail {
struct RoutineState {
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0;          // time to resume at for Seconds / Realtime
  int readyFrame = 0;        // earliest frame to resume a None wait
  std::function<bool()> predicate;
  const AsyncOperation* op = nullptr;
  bool done = false;
  bool stopped = false;
  bool running = false;
};
}  // namespace detail

// The return type of a routine function. Move-only; started with Behaviour::StartCoroutine, or
// awaited inside another routine (the caller resumes when it finishes).
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a child.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Handle to a started routine.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Wait objects.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct WaitForFixedUpdate : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) const;
};
struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return !pred(); }
  void await_suspend(Routine::Handle h) const;
};

// An operation that finishes later (scene loads, requests); routines can await it.
class AsyncOperation {
 public:
  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  bool allowSceneActivation = true;
  int priority = 0;
  // Runs when done (at once when already done).
  void OnCompleted(std::function<void(AsyncOperation&)> fn);
  void SetProgress(float p) { progress_ = p; }
  void Complete();

  // Awaited through a pointer, so the operation itself is never copied into the routine.
  struct Awaiter {
    const AsyncOperation* op;
    bool await_ready() const noexcept { return op->done_; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return Awaiter{this}; }

 private:
  bool done_ = false;
  float progress_ = 0;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
