/*
 * Keeps a mutex-guarded queue of calls that any thread can fill and Drain empties, along with the
 * id of the main thread.
 */
#include "engine/base/main_thread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/log.h"

namespace engine {
namespace {
struct State {
  std::mutex mu;
  std::deque<std::function<void()>> queue;
  // Until MarkCurrentAsMain is called, this is the thread that first used the state.
  std::thread::id main = std::this_thread::get_id();
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().queue.push_back(std::move(fn));
}

int MainThread::Drain() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(S().mu);
    // Taking the whole queue lets calls run unlocked, so they may Post; what they post waits for
    // the next Drain.
    work.swap(S().queue);
  }
  int n = 0;
  for (auto& fn : work) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Error("A call handed to the main thread threw something that is not a std::exception");
    }
    ++n;
  }
  return n;
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == S().main; }
void MainThread::MarkCurrentAsMain() { S().main = std::this_thread::get_id(); }

}  // namespace engine
