#pragma once
// Stopwatches by key for quick timing of code sections.
#include <chrono>
#include <map>
#include <string>

namespace Game::Character::Utils {

class Profiler {
 public:
  // Restarts (or creates) the stopwatch of the key.
  static void Start(const std::string& key);
  static void Stop(const std::string& key);
  // One line per key: key + " " + milliseconds + " [ms] | " + microseconds + " [us]".
  static std::string GetResults();

 private:
  struct Stopwatch {
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::duration elapsed{};
    bool running = false;
  };
  static inline std::map<std::string, Stopwatch> timeSegments;
};

}  // namespace Game::Character::Utils
