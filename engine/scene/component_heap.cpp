#include "engine/scene/component_heap.h"

#include <cstdint>
#include <new>

namespace engine::detail {

struct ComponentHeap::Lock {
  explicit Lock(std::atomic_flag& f) : flag(f) {
    while (flag.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Lock() { flag.clear(std::memory_order_release); }
  std::atomic_flag& flag;
};

ComponentHeap::~ComponentHeap() {
  for (void* s : slabs_) ::operator delete(s);
}

char* ComponentHeap::NewRun(Kind kind) {
  if (runsLeft_ == 0) {
    // One more run's worth, so that the runs can start at multiples of their size.
    char* slab = static_cast<char*>(::operator new(kRun * (kRunsPerSlab + 1)));
    slabs_.push_back(slab);
    const auto at = reinterpret_cast<uintptr_t>(slab);
    nextRun_ = slab + ((kRun - at % kRun) % kRun);
    runsLeft_ = kRunsPerSlab;
  }
  char* run = nextRun_;
  nextRun_ += kRun;
  --runsLeft_;
  run[0] = static_cast<char>(kind);
  return run;
}

void* ComponentHeap::Allocate(size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const size_t k = ClassOf(size);
  Lock lock(busy_);
  if (FreeBlock* b = free_[k]) {
    free_[k] = b->next;
    return b;
  }
  // A new run, cut into blocks of this class after its first step (the first is handed out,
  // the rest kept free in address order).
  const size_t block = k * kStep;
  const size_t count = (kRun - kStep) / block;
  char* first = NewRun(kClassRun) + kStep;
  FreeBlock* head = nullptr;
  for (size_t i = count; i-- > 1;) {
    auto* f = reinterpret_cast<FreeBlock*>(first + i * block);
    f->next = head;
    head = f;
  }
  free_[k] = head;
  return first;
}

void* ComponentHeap::AllocateBeside(size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const size_t k = ClassOf(size);
  const size_t block = k * kStep;
  Lock lock(busy_);
  if (FreeBlock* b = freeBeside_[k]) {
    freeBeside_[k] = b->next;
    return b;
  }
  if (!top_ || static_cast<size_t>(end_ - top_) < block) {
    top_ = NewRun(kSharedRun) + kStep;
    end_ = top_ - kStep + kRun;
  }
  char* p = top_;
  top_ += block;
  return p;
}

void ComponentHeap::Free(void* p, size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FreeBlock*>(p);
  const size_t k = ClassOf(size);
  const char* run = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) & ~static_cast<uintptr_t>(kRun - 1));
  FreeBlock** list = *run == kSharedRun ? freeBeside_ : free_;
  Lock lock(busy_);
  f->next = list[k];
  list[k] = f;
}

ComponentHeap& ComponentHeap::Shared() {
  static ComponentHeap* heap = new ComponentHeap;
  return *heap;
}

// Under the address sanitizer scene objects come from the global heap.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_COMPONENT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_COMPONENT_HEAP 0
#endif
#endif
#ifndef ENGINE_COMPONENT_HEAP
#define ENGINE_COMPONENT_HEAP 1
#endif

void* NewSceneBlock(size_t size, bool frameHooks) {
#if ENGINE_COMPONENT_HEAP
  return frameHooks ? ComponentHeap::Shared().Allocate(size) : ComponentHeap::Shared().AllocateBeside(size);
#else
  (void)frameHooks;
  return ::operator new(size);
#endif
}

void FreeSceneBlock(void* p, size_t size) {
#if ENGINE_COMPONENT_HEAP
  ComponentHeap::Shared().Free(p, size);
#else
  (void)size;
  ::operator delete(p);
#endif
}

}  // namespace engine::detail
