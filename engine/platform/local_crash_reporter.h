#pragma once
// Crash reports kept on the device, in memory and in "crash_reports.jsonl" in the persistent
// data path. Uncaught exceptions are taken from the log's exception-level messages (from any
// thread).
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/crash_reporter.h"
#include "engine/platform/json_lines_file.h"

namespace engine {

class LocalCrashReporter : public CrashReporter {
 public:
  struct Report {
    std::string message;
    std::string stack;
    bool fatal = false;
    bool uncaught = false;
  };

  // A fresh backend installed as CrashReporter::Instance().
  static LocalCrashReporter& Install();

  LocalCrashReporter();
  ~LocalCrashReporter() override;

  void SetReportUncaughtExceptionsAsFatal(bool fatal) override { uncaughtFatal_ = fatal; }
  void RecordException(const std::string& message, const std::string& stack) override;

  bool reportsUncaughtAsFatal() const { return uncaughtFatal_; }
  std::vector<Report> reports() const;
  std::filesystem::path RecordFile() const { return file_.Path(); }

 private:
  void Record(Report report);
  void OnLog(const std::string& text, const LogStack& stack, LogLevel level);

  std::atomic<bool> uncaughtFatal_{false};
  mutable std::mutex mu_;
  std::vector<Report> reports_;
  JsonLinesFile file_{"crash_reports.jsonl"};
  Log::Handler listener_;
};

}  // namespace engine
