/*
 * Collects crash reports from two sources, exception-level log messages and direct RecordException
 * calls, and passes both through Record. One mutex keeps the list and the file in the same order
 * across threads.
 */
#include "engine/platform/local_crash_reporter.h"

namespace engine {

LocalCrashReporter& LocalCrashReporter::Install() {
  auto reporter = std::make_unique<LocalCrashReporter>();
  auto& ref = *reporter;
  SetInstance(std::move(reporter));
  return ref;
}

LocalCrashReporter::LocalCrashReporter() {
  listener_ = Log::MessageReceived().Add(Log::Handler::Bind(this, &LocalCrashReporter::OnLog));
}

// The handler is bound to this object, so it must be gone before the members are destroyed.
LocalCrashReporter::~LocalCrashReporter() { Log::MessageReceived().Remove(listener_); }

void LocalCrashReporter::OnLog(const std::string& text, const LogStack& stack, LogLevel level) {
  // The fatal flag is fixed at this moment; changing the setting later leaves earlier reports as
  // they were.
  if (level == LogLevel::Exception) Record({text, stack.text(), uncaughtFatal_, true});
}

void LocalCrashReporter::RecordException(const std::string& message, const std::string& stack) {
  Record({message, stack, false, false});
}

std::vector<LocalCrashReporter::Report> LocalCrashReporter::reports() const {
  // Returns a copy, since another thread may add a report once the lock is released.
  std::lock_guard<std::mutex> lock(mu_);
  return reports_;
}

void LocalCrashReporter::Record(Report report) {
  std::lock_guard<std::mutex> lock(mu_);
  // Written without logging, so that reporting never reports itself.
  file_.Append({{"message", report.message}, {"stack", report.stack}, {"fatal", report.fatal}, {"uncaught", report.uncaught}});
  reports_.push_back(std::move(report));
}

}  // namespace engine
