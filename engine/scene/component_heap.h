#pragma once
// Memory for components: blocks of one size come from the same runs of memory, so components of
// one type made one after another lie side by side and a pass over them (the frame's hooks)
// reads memory in order instead of jumping between objects, transforms and components.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine::detail {

class ComponentHeap {
 public:
  static constexpr size_t kStep = 16;       // size classes are multiples of this
  static constexpr size_t kLargest = 1024;  // bigger blocks come from the global heap
  static constexpr size_t kRun = 64 * 1024;

  ComponentHeap() = default;
  ComponentHeap(const ComponentHeap&) = delete;
  ComponentHeap& operator=(const ComponentHeap&) = delete;
  ~ComponentHeap();

  void* Allocate(size_t size);
  // size is the one given to Allocate.
  void Free(void* p, size_t size);

  // The heap of every component. Never torn down: objects kept in statics may be freed after
  // it would have been.
  static ComponentHeap& Shared();

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep; }
  struct Lock;
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;  // a short spin lock: any thread may make components
  FreeBlock* free_[kLargest / kStep + 1] = {};
  std::vector<void*> runs_;
};

}  // namespace engine::detail
