#pragma once
// Collects the log lines written while it lives.
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace test_support {

class LogCapture {
 public:
  struct Line {
    std::string text;
    engine::LogLevel level;
  };
  LogCapture() {
    handler_ = engine::Log::MessageReceived().Add(
        [this](const std::string& text, const engine::LogStack&, engine::LogLevel level) {
          lines_.push_back({text, level});
        });
  }
  ~LogCapture() { engine::Log::MessageReceived().Remove(handler_); }

  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Lines at the level that contain part.
  int Count(engine::LogLevel level, const std::string& part) const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  // The texts of the lines at level or above.
  std::vector<std::string> Texts(engine::LogLevel atLeast) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.level >= atLeast) out.push_back(l.text);
    return out;
  }
  bool Contains(const std::string& part) const {
    for (const auto& l : lines_)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  engine::Log::Handler handler_;
  std::vector<Line> lines_;
};

}  // namespace test_support
