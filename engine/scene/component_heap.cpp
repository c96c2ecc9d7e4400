#include "engine/scene/component_heap.h"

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
  for (void* r : runs_) ::operator delete(r);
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
  // A new run, cut into blocks of this class (the first is handed out, the rest kept free in
  // address order).
  const size_t block = k * kStep;
  const size_t count = kRun / block;
  char* run = static_cast<char*>(::operator new(block * count));
  runs_.push_back(run);
  FreeBlock* head = nullptr;
  for (size_t i = count; i-- > 1;) {
    auto* f = reinterpret_cast<FreeBlock*>(run + i * block);
    f->next = head;
    head = f;
  }
  free_[k] = head;
  return run;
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
  Lock lock(busy_);
  f->next = free_[k];
  free_[k] = f;
}

ComponentHeap& ComponentHeap::Shared() {
  static ComponentHeap* heap = new ComponentHeap;
  return *heap;
}

}  // namespace engine::detail
