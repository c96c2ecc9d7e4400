#pragma once
// The log: information, warning, error and exception, with an optional context object and a
// message hook that receives every line.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/event.h"

namespace engine {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

// The stack text of a log line: given as text, or the frames of the call stack taken when the line
// was logged, put into words when first read.
class LogStack {
 public:
  LogStack() = default;
  explicit LogStack(std::string_view text) : text_(text) {}
  // The current call stack without its first `skip` frames (the first is Here itself).
  [[gnu::noinline]] static LogStack Here(int skip = 1);

  const std::string& text() const;
  operator const std::string&() const { return text(); }
  // False while frames wait to be put into words.
  bool built() const { return count_ == 0; }

 private:
  static constexpr int kFrames = 32;
  mutable std::string text_;
  void* frames_[kFrames];
  mutable int count_ = 0;
  int skip_ = 0;
};

class Log {
 public:
  using MessageEvent = SharedEvent<const std::string&, const LogStack&, LogLevel>;
  using Handler = MessageEvent::Handler;

  static void Info(std::string_view msg, const Object* context = nullptr);
  static void Warning(std::string_view msg, const Object* context = nullptr);
  static void Error(std::string_view msg, const Object* context = nullptr);
  // Writes message + "\n" + stack text.
  static void Exception(const std::exception& e, const Object* context = nullptr);
  static void Exception(std::string_view msg, std::string_view stack, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view msg, std::string_view stack, const Object* context);
  static void Write(LogLevel level, std::string_view msg, const LogStack& stack, const Object* context);

  // (text, stack text, level) of every message, on the thread that logs; an error's stack text is
  // put together only when a handler reads it. A message logged by a handler reaches the console
  // only; an exception from a handler is reported on the console.
  static MessageEvent& MessageReceived();

  // Output to stderr (on by default).
  static void SetConsoleOutput(bool on);
  static void SetMinimumConsoleLevel(LogLevel level);
  // Names a context object in the console line; set by the object layer.
  static void SetContextNamer(std::function<std::string(const Object*)> namer);
  // The current call stack as text (best effort).
  static std::string StackText(int skip = 1);
};

}  // namespace engine
