/*
 * Checks the queue that carries work from other threads to the main thread. Items are posted from
 * the test or from worker threads and run only when a frame is stepped, at most five in each. The
 * tests cover order, the budget, a throwing item and the replacement of the executor while workers
 * keep posting. Since Frames is called on the test's thread, the items may write to plain vectors
 * without a lock.
 */
#include "core/main_thread_executer.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core_fixture.h"

using engine::GameObject;

class MainThreadExecuterTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    exec = GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
  }
  MainThreadExecuter* exec = nullptr;
  std::vector<int> ran;
};

TEST_F(MainThreadExecuterTest, RunsAtMostFivePerFrameInPostingOrderAndNeverInline) {
  for (int i = 0; i < 12; ++i) exec->Run([this, i] { ran.push_back(i); });
  EXPECT_TRUE(ran.empty());
  std::vector<size_t> perFrame;
  for (int f = 0; f < 3; ++f) {
    size_t before = ran.size();
    Frames(1);
    perFrame.push_back(ran.size() - before);
  }
  EXPECT_EQ(perFrame, (std::vector<size_t>{5, 5, 2}));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(MainThreadExecuterTest, AnItemPostedByAnItemRunsInTheSameFrameOnlyWithinTheBudget) {
  exec->Run([this] {
    ran.push_back(1);
    exec->Run([this] { ran.push_back(2); });
  });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  ran.clear();
  for (int i = 0; i < 4; ++i) exec->Run([this] { ran.push_back(0); });
  // Four items ran before this one, so it uses up the budget of five and the item it posts waits
  // for the next frame.
  exec->Run([this] {
    ran.push_back(5);
    exec->Run([this] { ran.push_back(6); });
  });
  Frames(1);
  EXPECT_EQ(ran.size(), 5u);
  Frames(1);
  EXPECT_EQ(ran.back(), 6);
}

TEST_F(MainThreadExecuterTest, AThrowingItemEndsTheFramesRunAndTheRestWait) {
  exec->Run([this] { ran.push_back(1); });
  exec->Run([]() -> void { throw std::runtime_error("item failed"); });
  exec->Run([this] { ran.push_back(3); });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(LogCount(engine::LogLevel::Exception, "item failed"), 1);
  // The item that threw has left the queue and is not tried again, so one item is left.
  EXPECT_EQ(exec->Pending(), 1u);
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(MainThreadExecuterTest, PostsFromSeveralThreadsKeepEachThreadsOrder) {
  constexpr int kPerThread = 50;
  std::vector<std::pair<int, int>> got;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) MainThreadExecuter::Instance()->Run([&got, t, i] { got.emplace_back(t, i); });
    });
  for (auto& th : threads) th.join();
  // Four threads post 50 items each, and 200 items at five a frame need exactly 40 frames.
  Frames(40);
  ASSERT_EQ(got.size(), 4u * kPerThread);
  std::vector<int> next(4, 0);
  // Items of different threads may mix freely, so each thread has its own counter that must run
  // from 0 to 49 without a gap.
  for (auto [t, i] : got) EXPECT_EQ(i, next[t]++);
}

TEST_F(MainThreadExecuterTest, ASecondExecutorDestroysItselfAndTheFirstSurvivesLoads) {
  // A handle turns false once its object is destroyed, whereas a plain pointer could not be tested
  // after that.
  engine::Handle<GameObject> second = GameObject::Create("Another");
  second->AddComponent<MainThreadExecuter>();
  EXPECT_EQ(MainThreadExecuter::Instance(), exec);
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(exec->gameObject()->scene(), world().dontDestroyScene());
}

TEST_F(MainThreadExecuterTest, WorkersPostSafelyWhileTheExecutorIsDestroyedAndReplaced) {
  std::atomic<bool> stop{false};
  std::atomic<int> accepted{0}, dropped{0};
  std::atomic<int> runs{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 3; ++t)
    workers.emplace_back([&] {
      while (!stop) (MainThreadExecuter::Post([&] { ++runs; }) ? accepted : dropped)++;
    });
  for (int round = 0; round < 20; ++round) {
    // Let the workers reach this executor before it goes.
    const int before = accepted;
    // Waits at most about 2 s for another accepted item, so a stalled worker cannot hang the test
    // here.
    for (int i = 0; i < 2000 && accepted == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
    engine::Object::DestroyImmediate(exec->gameObject());
    // This frame runs while no executor exists, so the workers meet the gap in which posts are
    // refused.
    Frames(1);
    exec = GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
  }
  // The workers loop until they see this flag, so it must be set before the joins.
  stop = true;
  for (auto& w : workers) w.join();
  EXPECT_GT(accepted.load(), 0);
  EXPECT_GT(runs.load(), 0);
  // Without a live executor an item is refused, never queued on a dead one.
  engine::Object::DestroyImmediate(exec->gameObject());
  EXPECT_FALSE(MainThreadExecuter::Post([] {}));
}
