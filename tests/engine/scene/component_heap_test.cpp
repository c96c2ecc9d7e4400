#include "engine/scene/component_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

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

}  // namespace
