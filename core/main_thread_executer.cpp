/*
 * Passes callables to the main thread through a locked queue that Update drains. Awake publishes
 * the live executor and Retire withdraws it; Post holds the same lock as both, so the executor
 * can't retire between the null check and the append.
 */
#include "core/main_thread_executer.h"
#include "engine/serialization/type_registry.h"

void MainThreadExecuter::Awake() {
  MainThreadExecuter* live = Instance();
  if (live && live != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
  std::lock_guard<std::mutex> lock(liveMutex_);
  instance_.store(this, std::memory_order_release);
}

void MainThreadExecuter::Retire() {
  std::lock_guard<std::mutex> lock(liveMutex_);
  MainThreadExecuter* self = this;
  // Clears the pointer only if it still names this object, so a duplicate destroyed by Awake
  // leaves the first executor live. The second call, from the destructor after OnDestroy, changes
  // nothing.
  instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void MainThreadExecuter::OnDestroy() { Retire(); }

MainThreadExecuter::~MainThreadExecuter() { Retire(); }

bool MainThreadExecuter::Post(Runnable runnable) {
  std::lock_guard<std::mutex> lock(liveMutex_);
  MainThreadExecuter* live = instance_.load(std::memory_order_acquire);
  if (!live) return false;
  live->Run(std::move(runnable));
  return true;
}

void MainThreadExecuter::Run(Runnable runnable) {
  std::lock_guard<std::mutex> lock(mutex_);
  runnables_.push_back(std::move(runnable));
}

size_t MainThreadExecuter::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return runnables_.size();
}

void MainThreadExecuter::Update() {
  for (int i = 0; i < RunsPerFrame; ++i) {
    // The item is taken out and the lock released before it runs, so it may itself call Run or
    // Post without deadlock.
    Runnable item;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (runnables_.empty()) return;
      item = std::move(runnables_.front());
      runnables_.pop_front();
    }
    if (item) item();
  }
}

void MainThreadExecuter::Bind() {
  engine::RegisterType<MainThreadExecuter>("MainThreadExecuter").Field("RunsPerFrame", &MainThreadExecuter::RunsPerFrame);
}
