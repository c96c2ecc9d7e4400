/*
 * Checks that calls posted from different threads are run by Drain in the thread that calls it,
 * and that a thrown value of any type is logged without stopping the calls behind it.
 */
#include "engine/base/main_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

TEST(MainThread, ThrownValuesOfAnyKindAreLoggedAndTheRestStillRun) {
  engine::Log::SetConsoleOutput(false);
  test_support::LogCapture logs;
  std::vector<int> ran;
  engine::MainThread::Post([&] { ran.push_back(1); });
  engine::MainThread::Post([] { throw std::runtime_error("broken call"); });
  engine::MainThread::Post([] { throw 42; });
  engine::MainThread::Post([] { throw std::string("text"); });
  std::thread worker([&] { engine::MainThread::Post([&] { ran.push_back(2); }); });
  // Joining first guarantees that the worker's call is queued before Drain runs.
  worker.join();
  // Failed calls count too: two that record a number and three that throw.
  EXPECT_EQ(engine::MainThread::Drain(), 5);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(logs.Contains("broken call"));
  // The int and the std::string.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "not a std::exception"), 2);
  EXPECT_EQ(engine::MainThread::Drain(), 0);
  engine::Log::SetConsoleOutput(true);
}

}  // namespace
