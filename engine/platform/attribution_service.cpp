/*
 * Owns the single attribution backend, creating the local one on first use when the slot is empty.
 */
#include "engine/platform/attribution_service.h"

#include "engine/platform/local_attribution_service.h"

namespace engine {
namespace {
std::unique_ptr<AttributionService>& Slot() {
  static std::unique_ptr<AttributionService> service;
  return service;
}
}  // namespace

AttributionService& AttributionService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalAttributionService>();
  return *s;
}

// The old backend is destroyed here, so fetch Instance() again afterwards.
void AttributionService::SetInstance(std::unique_ptr<AttributionService> service) { Slot() = std::move(service); }

}  // namespace engine
