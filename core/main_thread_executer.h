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
  using Runnable = std::function<void()>;

  int RunsPerFrame = 5;

  // The live executor, or null before one has woken. Readable from any thread.
  static MainThreadExecuter* Instance() { return instance_.load(std::memory_order_acquire); }

  // Any thread: appends the item; it never runs inside this call.
  void Run(Runnable runnable);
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

 private:
  static inline std::atomic<MainThreadExecuter*> instance_{nullptr};
  mutable std::mutex mutex_;
  std::deque<Runnable> runnables_;
};
