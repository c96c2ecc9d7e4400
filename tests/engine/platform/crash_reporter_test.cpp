/*
 * Checks which log entries become crash reports and how each is marked. Exceptions that reach the
 * log count as uncaught and are fatal only if that setting is on, while those passed to
 * RecordException are neither. The reports are read from memory and from a record file with one
 * JSON object per line.
 */
#include "engine/platform/local_crash_reporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_folder.h"

using engine::CrashReporter;
using engine::LocalCrashReporter;
using engine::Log;

TEST(LocalCrashReporter, LoggedExceptionsAreUncaughtReportsFatalWhenAsked) {
  platform_test::TempFolder dir;
  engine::Platform::SetPersistentDataPath(dir.path());
  Log::SetConsoleOutput(false);
  auto& crashes = LocalCrashReporter::Install();
  ASSERT_EQ(&CrashReporter::Instance(), &crashes);

  // Logged before the setting changes, so it stays non-fatal; the setting does not alter earlier
  // reports.
  Log::Exception("before", "stack 1");
  CrashReporter::Instance().SetReportUncaughtExceptionsAsFatal(true);
  // An exception escaping work run by the frame loop reaches the log.
  engine::MainThread::Post([] { throw std::runtime_error("test exception please ignore"); });
  // The drain catches what the posted work throws and logs it. Running it here fixes this report
  // as the second of three.
  engine::MainThread::Drain();
  Log::Error("an error is no crash");
  Log::Warning("nor a warning");
  CrashReporter::Instance().RecordException("handled", "stack 3");

  auto reports = crashes.reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].message, "before");
  EXPECT_EQ(reports[0].stack, "stack 1");
  EXPECT_FALSE(reports[0].fatal);
  EXPECT_TRUE(reports[0].uncaught);
  EXPECT_EQ(reports[1].message, "test exception please ignore");
  EXPECT_TRUE(reports[1].fatal);
  EXPECT_TRUE(reports[1].uncaught);
  EXPECT_EQ(reports[2].message, "handled");
  // The fatal setting is still on, but it applies to uncaught exceptions only.
  EXPECT_FALSE(reports[2].fatal);
  EXPECT_FALSE(reports[2].uncaught);

  std::ifstream in(crashes.RecordFile());
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["message"], "test exception please ignore");
  EXPECT_EQ(lines[1]["fatal"], true);

  // A replaced reporter stops listening (it is gone); the new one hears the next exception.
  auto& fresh = LocalCrashReporter::Install();
  Log::Exception("after", "");
  // A count of one shows that the new reporter starts empty and hears the exception once.
  ASSERT_EQ(fresh.reports().size(), 1u);
  EXPECT_EQ(fresh.reports()[0].message, "after");
  engine::Platform::SetPersistentDataPath({});
}
