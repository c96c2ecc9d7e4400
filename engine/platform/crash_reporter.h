#pragma once
// Crash reporting: exceptions the game reports, and uncaught exceptions (those that reach the
// log's exception level), marked fatal when asked. Instance() is the local backend unless
// another one was installed.
#include <memory>
#include <string>

namespace engine {

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;

  virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
  // A handled exception, reported as not fatal.
  virtual void RecordException(const std::string& message, const std::string& stack) = 0;

  static CrashReporter& Instance();
  static void SetInstance(std::unique_ptr<CrashReporter> reporter);
};

}  // namespace engine
