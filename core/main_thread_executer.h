#pragma once
// Work handed to the main thread by callbacks that may arrive on other threads: queued in arrival
// order and run a few items per frame.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/scene/world.h"

class MainThreadExecuter : public engine::Behaviour {
 public:
  static void Bind();
  using Runnable = std::function<void()>;

  int RunsPerFrame = 5;

  // The live executor, or null before one has woken. A pointer read on another thread may be
  // destroyed by the main thread at any time: other threads post through Post instead.
  static MainThreadExecuter* Instance() { return instance_.load(std::memory_order_acquire); }

  // Any thread: appends the item; it never runs inside this call.
  void Run(Runnable runnable);
  // Any thread: appends the item to the live executor's queue, safely against the executor being
  // destroyed meanwhile. False (the item is dropped) when no executor is live.
  static bool Post(Runnable runnable);
  // Items waiting to run.
  size_t Pending() const;

  MainThreadExecuter() = default;
  MainThreadExecuter(const MainThreadExecuter& o) : engine::Behaviour(o), RunsPerFrame(o.RunsPerFrame) {}

  // A second executor destroys its object; the first survives scene loads.
  void Awake() override;
  // Runs at most RunsPerFrame items, outside the lock. A throwing item ends this frame's run;
  // the items behind it wait for the next frame.
  void Update() override;
  void OnDestroy() override;
  ~MainThreadExecuter() override;

 private:
  void Retire();
  static inline std::atomic<MainThreadExecuter*> instance_{nullptr};
  // Held while instance_ changes and while Post appends to the live executor.
  static inline std::mutex liveMutex_;
  mutable std::mutex mutex_;
  std::deque<Runnable> runnables_;
};
