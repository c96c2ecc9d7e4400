/*
 * Holds the process-wide ad service and names the ad formats; the first Instance() call creates
 * the local backend if none was installed.
 */
#include "engine/platform/ad_service.h"

#include "engine/platform/local_ad_service.h"

namespace engine {
namespace {
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> service;
  return service;
}
}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APP_OPEN";
  }
  return "?";
}

AdService& AdService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalAdService>();
  return *s;
}

// Destroys the previous service, so references from Instance() must not outlive this call.
void AdService::SetInstance(std::unique_ptr<AdService> service) { Slot() = std::move(service); }

}  // namespace engine
