#pragma once
// Work handed to the main thread from any thread; the frame loop drains it once per frame,
// in arrival order.
#include <functional>

namespace engine {

class MainThread {
 public:
  // Thread-safe.
  static void Post(std::function<void()> fn);
  // Runs everything posted so far; whatever a call throws is logged and the rest still run.
  // Returns how many ran.
  static int Drain();
  static bool IsMainThread();
  // The thread that calls this becomes the main thread (done by the loop at start-up).
  static void MarkCurrentAsMain();
};

}  // namespace engine
