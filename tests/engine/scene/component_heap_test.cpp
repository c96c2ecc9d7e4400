#include "engine/scene/component_heap.h"

#include <gtest/gtest.h>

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
