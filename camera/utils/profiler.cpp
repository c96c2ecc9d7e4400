/*
 * Keeps a named stopwatch per key: Start resets it, Stop banks the time and GetResults lists them
 * all.
 */
#include "camera/utils/profiler.h"

namespace Game::Character::Utils {

void Profiler::Start(const std::string& key) {
  // Creates the entry on first use; starting a known key again discards its earlier time.
  Stopwatch& w = timeSegments[key];
  w.elapsed = {};
  w.started = std::chrono::steady_clock::now();
  w.running = true;
}

void Profiler::Stop(const std::string& key) {
  auto it = timeSegments.find(key);
  // An unknown key or a second Stop changes nothing.
  if (it == timeSegments.end() || !it->second.running) return;
  it->second.elapsed += std::chrono::steady_clock::now() - it->second.started;
  it->second.running = false;
}

std::string Profiler::GetResults() {
  std::string out;
  for (const auto& [key, w] : timeSegments) {
    // A running stopwatch is read without being stopped.
    auto elapsed = w.elapsed + (w.running ? std::chrono::steady_clock::now() - w.started : std::chrono::steady_clock::duration{});
    // Both figures show the same span, cut to whole units: 1999 microseconds print as 1 ms and
    // 1999 us.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    out += key + " " + std::to_string(ms) + " [ms] | " + std::to_string(us) + " [us]\n";
  }
  return out;
}

}  // namespace Game::Character::Utils
