#pragma once
// Memory for scene objects and components. Two kinds of runs:
// - per size class: blocks of one size made one after another lie side by side, so components
//   with frame hooks (a pass over them every frame) read memory in order;
// - shared by all sizes: an object and the rest of its components lie together, so touching
//   one object (activation, hiding and showing) reaches one piece of memory, not one per type.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine::detail {

class ComponentHeap {
 public:
  static constexpr size_t kStep = 16;       // size classes are multiples of this
  static constexpr size_t kLargest = 1024;  // bigger blocks come from the global heap
  static constexpr size_t kRun = 64 * 1024;
  static constexpr size_t kRunsPerSlab = 32;  // runs are cut from slabs of the global heap

  ComponentHeap() = default;
  ComponentHeap(const ComponentHeap&) = delete;
  ComponentHeap& operator=(const ComponentHeap&) = delete;
  ~ComponentHeap();

  // A block from the runs of its size class.
  void* Allocate(size_t size);
  // A block right after the one allocated before it this way, whatever the sizes.
  void* AllocateBeside(size_t size);
  // size is the one given when allocating; the block goes back to its own kind of run.
  void Free(void* p, size_t size);

  // The heap of every component. Never torn down: objects kept in statics may be freed after
  // it would have been.
  static ComponentHeap& Shared();

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  // The first step of every run (runs are aligned to their size) tells its kind.
  enum Kind : unsigned char { kClassRun = 1, kSharedRun = 2 };
  static size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep; }
  char* NewRun(Kind kind);
  struct Lock;
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;  // a short spin lock: any thread may make components
  FreeBlock* free_[kLargest / kStep + 1] = {};
  FreeBlock* freeBeside_[kLargest / kStep + 1] = {};
  char* top_ = nullptr;  // the free end of the current shared run
  char* end_ = nullptr;
  char* nextRun_ = nullptr;  // the unused runs of the newest slab
  size_t runsLeft_ = 0;
  std::vector<void*> slabs_;
};

// Memory for a component or game object: from the shared heap, or from the global heap under
// the address sanitizer (so that a use after free is still caught). frameHooks: a behaviour with
// update hooks, kept with the others of its size.
void* NewSceneBlock(size_t size, bool frameHooks);
void FreeSceneBlock(void* p, size_t size);

}  // namespace engine::detail
