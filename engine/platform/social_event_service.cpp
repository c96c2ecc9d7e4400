/*
 * Holds the one installed social event service, building the local backend on first use when none
 * is set.
 */
#include "engine/platform/social_event_service.h"

#include "engine/platform/local_social_event_service.h"

namespace engine {
namespace {
std::unique_ptr<SocialEventService>& Slot() {
  static std::unique_ptr<SocialEventService> service;
  return service;
}
}  // namespace

SocialEventService& SocialEventService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalSocialEventService>();
  return *s;
}

// References to the former service end here; null brings back the local one.
void SocialEventService::SetInstance(std::unique_ptr<SocialEventService> service) { Slot() = std::move(service); }

}  // namespace engine
