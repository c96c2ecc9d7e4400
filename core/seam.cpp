/*
 * Logs a missing connection once per world. The already-seen set is a world module, so a fresh
 * world starts with an empty one.
 */
#include "core/seam.h"

#include <string>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace core::seam_detail {

namespace {
// The notices already logged in this world; dropped with it.
class LoggedNotices final : public engine::WorldModule {
 public:
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }
  std::unordered_set<const Notice*> logged;
};
}  // namespace

void NotConnected(Notice& notice, const char* what, Level level) {
  // The key is the notice's address, not the text: two names sharing one notice give one line, for
  // whichever is called first.
  if (!engine::World::Current().Module<LoggedNotices>().logged.insert(&notice).second) return;
  const std::string text = std::string(what) + " is not connected; the call is skipped";
  switch (level) {
    case Level::Info: engine::Log::Info(text); break;
    case Level::Warning: engine::Log::Warning(text); break;
    case Level::Error: engine::Log::Error(text); break;
  }
}

}  // namespace core::seam_detail
