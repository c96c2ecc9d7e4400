/*
 * Serves blocks of up to 1024 bytes from 64 KiB runs and passes bigger ones to the global heap. An
 * allocation reuses a free block of its size class if there is one, and otherwise cuts the next
 * from the current run. Freeing masks the address to reach the run's header and live count, then
 * lists the block or, at zero, recycles the run. No block records its size, so callers must pass
 * the same size back. One spin lock guards the lists and runs.
 */
#include "engine/scene/component_heap.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace engine::detail {

// Not recursive: a thread that takes it twice spins forever, so the helpers below expect their
// caller to hold it.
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

// The links live inside the freed block itself, overwriting its first bytes.
void ComponentHeap::Push(FreeBlock*& head, void* p) {
  auto* b = static_cast<FreeBlock*>(p);
  b->next = head;
  b->prev = nullptr;
  if (head) head->prev = b;
  head = b;
}

// A block without prev is taken for the head, so b must be on this very list.
void ComponentHeap::Unlink(FreeBlock*& head, FreeBlock* b) {
  if (b->prev)
    b->prev->next = b->next;
  else
    head = b->next;
  if (b->next) b->next->prev = b->prev;
}

void* ComponentHeap::Pop(FreeBlock*& head) {
  FreeBlock* b = head;
  head = b->next;
  if (head) head->prev = nullptr;
  return b;
}

namespace {
bool Above(const void* a, const void* b) { return a > b; }
}  // namespace

ComponentHeap::Run* ComponentHeap::NewRun(Kind kind) {
  static_assert(offsetof(Run, starts) <= kClassHeader, "a class run's header fits in its first step");
  Run* run;
  if (!spare_.empty()) {
    // Moves the lowest address to the back.
    std::pop_heap(spare_.begin(), spare_.end(), Above);
    run = spare_.back();
    spare_.pop_back();
  } else {
    if (runsLeft_ == 0) {
      // One more run's worth, so that the runs can start at multiples of their size.
      char* slab = static_cast<char*>(::operator new(kRun * (kRunsPerSlab + 1)));
      slabs_.push_back(slab);
      // Room for every run to be spare, so that freeing never allocates.
      spare_.reserve(slabs_.size() * kRunsPerSlab);
      const auto at = reinterpret_cast<uintptr_t>(slab);
      // RunOf needs this alignment. A slab 0x3000 past a multiple of 0x10000 skips 0xD000 bytes;
      // the outer remainder makes the skip 0 when already aligned.
      nextRun_ = slab + ((kRun - at % kRun) % kRun);
      runsLeft_ = kRunsPerSlab;
    }
    run = reinterpret_cast<Run*>(nextRun_);
    nextRun_ += kRun;
    --runsLeft_;
  }
  run->kind = kind;
  run->live = 0;
  if (kind == kSharedRun) {
    run->used = kSharedHeader;
    // A reused run may hold old block data here, since class runs cut blocks over this array.
    std::memset(run->starts, 0, sizeof(run->starts));
  } else {
    run->used = kClassHeader;
  }
  return run;
}

void ComponentHeap::Retire(Run* run) {
  spare_.push_back(run);
  std::push_heap(spare_.begin(), spare_.end(), Above);
}

// After true the caller must take a new run; NewRun then returns the lower one, not this.
bool ComponentHeap::TradeDown(Run* run) {
  if (spare_.empty() || spare_.front() > run) return false;
  Retire(run);
  return true;
}

void* ComponentHeap::Allocate(size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const size_t k = ClassOf(size);
  const size_t block = k * kStep;
  Lock lock(busy_);
  if (free_[k]) {
    void* p = Pop(free_[k]);
    ++RunOf(p)->live;
    return p;
  }
  Run* run = cut_[k];
  // A full run is simply let go; Free retires it once it empties. For 48-byte blocks that is after
  // 1365 of them.
  if (!run || run->used + block > kRun || (run->live == 0 && TradeDown(run))) {
    run = NewRun(kClassRun);
    cut_[k] = run;
  }
  char* p = reinterpret_cast<char*>(run) + run->used;
  run->used += static_cast<uint32_t>(block);
  ++run->live;
  return p;
}

void* ComponentHeap::AllocateBeside(size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const size_t k = ClassOf(size);
  const size_t block = k * kStep;
  Lock lock(busy_);
  if (freeBeside_[k]) {
    void* p = Pop(freeBeside_[k]);
    ++RunOf(p)->live;
    return p;
  }
  Run* run = sharedCut_;
  if (!run || run->used + block > kRun || (run->live == 0 && TradeDown(run))) {
    run = NewRun(kSharedRun);
    sharedCut_ = run;
  }
  const size_t step = run->used / kStep;
  // The first block starts at step 33, just past the 528-byte header, so it sets bit 33 of word 0.
  run->starts[step / 64] |= uint64_t{1} << (step % 64);
  char* p = reinterpret_cast<char*>(run) + run->used;
  run->used += static_cast<uint32_t>(block);
  ++run->live;
  return p;
}

void ComponentHeap::Free(void* p, size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  const size_t k = ClassOf(size);
  Run* run = RunOf(p);
  // Taken before reading the kind, because a run can change kind when reused.
  Lock lock(busy_);
  if (run->kind == kClassRun) {
    if (--run->live != 0) {
      Push(free_[k], p);
      return;
    }
    // Every block is free: they leave the list, and the run is cut anew.
    const size_t block = k * kStep;
    char* base = reinterpret_cast<char*>(run);
    // All blocks but p are on the list by now; p was never pushed.
    for (size_t at = kClassHeader; at < run->used; at += block)
      if (base + at != p) Unlink(free_[k], reinterpret_cast<FreeBlock*>(base + at));
    if (cut_[k] == run)
      run->used = kClassHeader;
    else
      Retire(run);
    return;
  }
  if (--run->live != 0) {
    Push(freeBeside_[k], p);
    return;
  }
  // A shared run's blocks are found from where they start; a block's size is the distance to
  // the next start.
  char* base = reinterpret_cast<char*>(run);
  const size_t end = run->used / kStep;
  size_t from = SIZE_MAX;
  // Unlinks the block that began at from, its class being the distance in steps: starts 33 and 36
  // with end 40 give classes 3 and 4.
  auto drop = [&](size_t to) {
    if (from == SIZE_MAX) return;
    char* b = base + from * kStep;
    if (b != p) Unlink(freeBeside_[to - from], reinterpret_cast<FreeBlock*>(b));
  };
  for (size_t w = 0; w * 64 < end; ++w) {
    uint64_t bits = run->starts[w];
    // Cleared while walking, so a run that stays current starts with no marks.
    run->starts[w] = 0;
    while (bits) {
      const size_t at = w * 64 + static_cast<size_t>(std::countr_zero(bits));
      bits &= bits - 1;
      drop(at);
      from = at;
    }
  }
  // The last block has no next start, so the cut offset closes it.
  drop(end);
  if (sharedCut_ == run)
    run->used = kSharedHeader;
  else
    Retire(run);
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

// The flag matters only here: freeing learns the kind from the run's header.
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
