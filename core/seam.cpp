#include "core/seam.h"

#include <string>

#include "engine/base/log.h"

namespace core::seam_detail {

void NotConnected(bool& logged, const char* what, Level level) {
  if (logged) return;
  logged = true;
  const std::string text = std::string(what) + " is not connected; the call is skipped";
  switch (level) {
    case Level::Info: engine::Log::Info(text); break;
    case Level::Warning: engine::Log::Warning(text); break;
    case Level::Error: engine::Log::Error(text); break;
  }
}

}  // namespace core::seam_detail
