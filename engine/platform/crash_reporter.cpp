/*
 * Holds the process's one crash reporter: Instance() makes a LocalCrashReporter when the slot is
 * empty, and SetInstance() destroys the previous reporter, ending references to it.
 */
#include "engine/platform/crash_reporter.h"

#include "engine/platform/local_crash_reporter.h"

namespace engine {
namespace {
std::unique_ptr<CrashReporter>& Slot() {
  static std::unique_ptr<CrashReporter> reporter;
  return reporter;
}
}  // namespace

CrashReporter& CrashReporter::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalCrashReporter>();
  return *s;
}

void CrashReporter::SetInstance(std::unique_ptr<CrashReporter> reporter) { Slot() = std::move(reporter); }

}  // namespace engine
