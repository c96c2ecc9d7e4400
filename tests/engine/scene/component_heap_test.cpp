#include "engine/scene/component_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace {

using engine::detail::ComponentHeap;

// Blocks of one size made one after another lie side by side, in address order; sizes that
// round to the same class share runs, other classes never do.
TEST(ComponentHeapTest, BlocksOfOneSizeLieSideBySide) {
  struct Case {
    size_t size;
    size_t stride;
  } cases[] = {{1, 16}, {16, 16}, {17, 32}, {136, 144}, {1000, 1008}};
  for (const Case& c : cases) {
    ComponentHeap heap;
    std::vector<char*> blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(static_cast<char*>(heap.Allocate(c.size)));
    for (size_t i = 1; i < blocks.size(); ++i) {
      // A new run may start anywhere; within one run the blocks follow each other.
      if (i % (ComponentHeap::kRun / c.stride) == 0) continue;
      EXPECT_EQ(blocks[i] - blocks[i - 1], static_cast<std::ptrdiff_t>(c.stride)) << c.size << " #" << i;
    }
    for (char* b : blocks) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u) << c.size;
      std::memset(b, 0x5a, c.size);  // the whole block is usable
    }
    for (char* b : blocks) heap.Free(b, c.size);
  }
}

TEST(ComponentHeapTest, FreedBlocksAreReusedAndLargeOnesPassThrough) {
  ComponentHeap heap;
  void* a = heap.Allocate(100);
  void* b = heap.Allocate(100);
  void* other = heap.Allocate(200);
  EXPECT_NE(a, b);
  heap.Free(a, 100);
  EXPECT_EQ(heap.Allocate(100), a);  // the last freed block of the class comes back first
  void* c = heap.Allocate(100);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  // Many blocks at once: all distinct, across several runs.
  std::set<void*> seen{a, b, c, other};
  std::vector<void*> many;
  for (int i = 0; i < 2000; ++i) {
    void* p = heap.Allocate(100);
    EXPECT_TRUE(seen.insert(p).second);
    many.push_back(p);
  }
  for (void* p : many) heap.Free(p, 100);
  // Larger than the biggest class: plain memory of the global heap, freed there.
  void* big = heap.Allocate(ComponentHeap::kLargest + 1);
  std::memset(big, 1, ComponentHeap::kLargest + 1);
  heap.Free(big, ComponentHeap::kLargest + 1);
  heap.Free(nullptr, 100);
  for (void* p : {a, b, c}) heap.Free(p, 100);
  heap.Free(other, 200);
}

// Blocks asked for beside each other follow each other whatever their sizes; freed ones come
// back to requests of their size, and never to the runs of one size (nor those to these).
TEST(ComponentHeapTest, BlocksBesideEachOtherFollowEachOtherAndGoBackToTheirOwnRuns) {
  ComponentHeap heap;
  const size_t sizes[] = {200, 24, 130, 16, 1000, 70};
  std::vector<char*> blocks;
  for (size_t s : sizes) blocks.push_back(static_cast<char*>(heap.AllocateBeside(s)));
  for (size_t i = 1; i < blocks.size(); ++i)
    EXPECT_EQ(blocks[i] - blocks[i - 1], static_cast<std::ptrdiff_t>((sizes[i - 1] + 15) / 16 * 16)) << i;
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 16, 0u);
    std::memset(blocks[i], 0x5a, sizes[i]);
  }

  void* ofClass = heap.Allocate(130);
  heap.Free(blocks[2], 130);
  heap.Free(ofClass, 130);
  EXPECT_EQ(heap.AllocateBeside(130), blocks[2]);
  EXPECT_EQ(heap.Allocate(130), ofClass);
  // With nothing freed, each kind takes new memory of its own.
  void* next = heap.AllocateBeside(130);
  EXPECT_EQ(next, blocks.back() + 80);
  EXPECT_NE(heap.Allocate(130), next);

  // Past the end of a run: a new one, with every block distinct.
  std::set<void*> seen(blocks.begin(), blocks.end());
  seen.insert(next);
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(seen.insert(heap.AllocateBeside(300)).second);
  void* big = heap.AllocateBeside(ComponentHeap::kLargest + 1);
  std::memset(big, 1, ComponentHeap::kLargest + 1);
  heap.Free(big, ComponentHeap::kLargest + 1);
}

// Once every block is freed, whatever the order, asking again in the same order gives the same
// blocks: emptied runs are cut anew, lowest address first, as fresh memory would be.
TEST(ComponentHeapTest, MemoryFreedWholeComesBackLaidOutAsNew) {
  enum class Order { Forward, Backward, OddThenEven };
  struct Case {
    bool beside;
    std::vector<size_t> sizes;  // asked for in turn, over and over
    Order order;
  };
  const Case cases[] = {
      {false, {100}, Order::Forward},
      {false, {100}, Order::Backward},
      {false, {48}, Order::OddThenEven},
      {true, {120, 224, 32, 128, 400}, Order::Forward},
      {true, {120, 224, 32, 128, 400}, Order::Backward},
      {true, {16, 1000, 48}, Order::OddThenEven},
  };
  for (const Case& c : cases) {
    ComponentHeap heap;
    const size_t count = 3000;  // several runs of every case
    auto fill = [&] {
      std::vector<void*> out;
      for (size_t i = 0; i < count; ++i) {
        const size_t size = c.sizes[i % c.sizes.size()];
        out.push_back(c.beside ? heap.AllocateBeside(size) : heap.Allocate(size));
      }
      return out;
    };
    auto empty = [&](const std::vector<void*>& blocks) {
      std::vector<size_t> order;
      for (size_t i = 0; i < count; ++i) order.push_back(c.order == Order::Backward ? count - 1 - i : i);
      if (c.order == Order::OddThenEven)
        std::stable_partition(order.begin(), order.end(), [](size_t i) { return i % 2 == 1; });
      for (size_t i : order) heap.Free(blocks[i], c.sizes[i % c.sizes.size()]);
    };
    const std::vector<void*> first = fill();
    empty(first);
    const std::vector<void*> again = fill();
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(again[i], first[i]) << "case " << (&c - cases) << " block " << i;
    empty(again);
  }
}

// A run freed whole serves either kind of request afterwards; no new memory is taken for it.
TEST(ComponentHeapTest, EmptiedRunsServeEitherKind) {
  auto runOf = [](void* p) { return reinterpret_cast<uintptr_t>(p) & ~static_cast<uintptr_t>(ComponentHeap::kRun - 1); };
  for (bool besideFirst : {false, true}) {
    ComponentHeap heap;
    std::vector<void*> blocks;
    std::set<uintptr_t> runs;
    for (int i = 0; i < 1500; ++i) {
      void* p = besideFirst ? heap.AllocateBeside(200) : heap.Allocate(200);
      blocks.push_back(p);
      runs.insert(runOf(p));
    }
    for (void* p : blocks) heap.Free(p, 200);
    std::vector<void*> other;
    for (int i = 0; i < 1500; ++i) {
      void* p = besideFirst ? heap.Allocate(300) : heap.AllocateBeside(120);
      other.push_back(p);
      if (i < 200) {  // the first run's worth
        EXPECT_TRUE(runs.count(runOf(p))) << besideFirst << " #" << i;
      }
    }
    for (void* p : other) heap.Free(p, besideFirst ? 300 : 120);
  }
}

// Mixed allocations and frees of both kinds: blocks still held are never handed out again nor
// written by the heap, whichever runs empty in between.
TEST(ComponentHeapTest, HeldBlocksSurviveRunsEmptyingAround) {
  ComponentHeap heap;
  struct Held {
    unsigned char* p;
    size_t size;
    bool beside;
    unsigned char mark;
  };
  std::vector<Held> held;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const size_t sizes[] = {16, 40, 136, 200, 512, 1024};
  for (int step = 0; step < 40000; ++step) {
    // Grow for a while, then shrink to almost nothing, twice over.
    const bool grow = (step / 10000) % 2 == 0;
    if (held.empty() || next() % 4 != 0 ? grow : !grow) {
      Held h;
      h.size = sizes[next() % 6];
      h.beside = next() % 3 != 0;
      h.p = static_cast<unsigned char*>(h.beside ? heap.AllocateBeside(h.size) : heap.Allocate(h.size));
      h.mark = static_cast<unsigned char>(step);
      std::memset(h.p, h.mark, h.size);
      held.push_back(h);
    } else if (!held.empty()) {
      const size_t i = next() % held.size();
      const Held h = held[i];
      for (size_t b = 0; b < h.size; ++b) ASSERT_EQ(h.p[b], h.mark) << "step " << step;
      heap.Free(h.p, h.size);
      held[i] = held.back();
      held.pop_back();
    }
  }
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.p < b.p; });
  for (size_t i = 0; i < held.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(held[i].p, held[i - 1].p + held[i - 1].size);
    }
    for (size_t b = 0; b < held[i].size; ++b) ASSERT_EQ(held[i].p[b], held[i].mark);
    heap.Free(held[i].p, held[i].size);
  }
}

// Behaviours that override a frame hook are told apart from the others at compile time.
struct WithUpdate : engine::Behaviour {
  void Update() override {}
};
struct WithLateUpdate : engine::Behaviour {
  void LateUpdate() override {}
};
struct DerivedFromUpdating : WithUpdate {};
struct WithOtherHooks : engine::Behaviour {
  void OnEnable() override {}
};
static_assert(engine::detail::HasFrameHooks<WithUpdate>);
static_assert(engine::detail::HasFrameHooks<WithLateUpdate>);
static_assert(engine::detail::HasFrameHooks<DerivedFromUpdating>);
static_assert(!engine::detail::HasFrameHooks<WithOtherHooks>);
static_assert(!engine::detail::HasFrameHooks<engine::Behaviour>);
static_assert(!engine::detail::HasFrameHooks<engine::Transform>);

}  // namespace
