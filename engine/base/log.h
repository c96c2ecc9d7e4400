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

class Log {
 public:
  static void Info(std::string_view msg, const Object* context = nullptr);
  static void Warning(std::string_view msg, const Object* context = nullptr);
  static void Error(std::string_view msg, const Object* context = nullptr);
  // Writes message + "\n" + stack text.
  static void Exception(const std::exception& e, const Object* context = nullptr);
  static void Exception(std::string_view msg, std::string_view stack, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view msg, std::string_view stack, const Object* context);

  // (text, stack text, level) of every message, on the thread that logs. A message logged by a
  // handler reaches the console only; an exception from a handler is reported on the console.
  static Event<const std::string&, const std::string&, LogLevel>& MessageReceived();

  // Output to stderr (on by default).
  static void SetConsoleOutput(bool on);
  static void SetMinimumConsoleLevel(LogLevel level);
  // Names a context object in the console line; set by the object layer.
  static void SetContextNamer(std::function<std::string(const Object*)> namer);
  // The current call stack as text (best effort).
  static std::string StackText(int skip = 1);
};

}  // namespace engine
