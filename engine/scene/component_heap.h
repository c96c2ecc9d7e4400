#pragma once
// Memory for scene objects and components. Two kinds of runs:
// - per size class: blocks of one size made one after another lie side by side, so components
//   with frame hooks (a pass over them every frame) read memory in order;
// - shared by all sizes: an object and the rest of its components lie together, so touching
//   one object (activation, hiding and showing) reaches one piece of memory, not one per type.
// A run whose blocks are all free again is taken off the free lists and reused whole, lowest
// address first, so memory refilled after a large unload is laid out as fresh memory is.
#include <atomic>
#include <cstddef>
#include <cstdint>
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
  static constexpr size_t kClasses = kLargest / kStep + 1;
  static constexpr size_t kSteps = kRun / kStep;
  // Free blocks are on doubly linked lists, so a run that empties can take its own off.
  struct FreeBlock {
    FreeBlock* next;
    FreeBlock* prev;
  };
  enum Kind : unsigned char { kClassRun = 1, kSharedRun = 2 };
  // The start of every run (runs are aligned to their size).
  struct Run {
    Kind kind;
    uint32_t live;  // blocks handed out and not freed
    uint32_t used;  // blocks are cut up to this offset
    // Shared runs only: where each block starts, so that an emptied run can be walked.
    uint64_t starts[kSteps / 64];
  };
  static constexpr size_t kClassHeader = kStep;
  static constexpr size_t kSharedHeader = (sizeof(Run) + kStep - 1) / kStep * kStep;
  static size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep; }
  static Run* RunOf(const void* p) {
    return reinterpret_cast<Run*>(reinterpret_cast<uintptr_t>(p) & ~static_cast<uintptr_t>(kRun - 1));
  }
  static void Push(FreeBlock*& head, void* p);
  static void Unlink(FreeBlock*& head, FreeBlock* b);
  static void* Pop(FreeBlock*& head);
  Run* NewRun(Kind kind);
  // An emptied run that is not being cut goes back to the spare runs.
  void Retire(Run* run);
  // The run being cut, when it holds nothing, is traded for a spare run at a lower address.
  bool TradeDown(Run* run);
  struct Lock;
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;  // a short spin lock: any thread may make components
  FreeBlock* free_[kClasses] = {};
  FreeBlock* freeBeside_[kClasses] = {};
  Run* cut_[kClasses] = {};  // the class run being cut, per class
  Run* sharedCut_ = nullptr;  // the shared run being cut
  char* nextRun_ = nullptr;   // the unused runs of the newest slab
  size_t runsLeft_ = 0;
  std::vector<void*> slabs_;
  std::vector<Run*> spare_;  // emptied runs, a heap with the lowest address on top
};

// Memory for a component or game object: from the shared heap, or from the global heap under
// the address sanitizer (so that a use after free is still caught). frameHooks: a behaviour with
// update hooks, kept with the others of its size.
void* NewSceneBlock(size_t size, bool frameHooks);
void FreeSceneBlock(void* p, size_t size);

}  // namespace engine::detail
