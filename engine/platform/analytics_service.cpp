/*
 * Keeps one analytics backend for the whole process and turns dependency states into text. The
 * local backend is built only when Instance() finds the slot empty, so installing another one
 * first avoids creating it.
 */
#include "engine/platform/analytics_service.h"

#include "engine/platform/local_analytics_service.h"

namespace engine {
namespace {
std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, which is reported as the general failure.
  return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalAnalyticsService>();
  return *s;
}

// Passing null empties the slot, and the next Instance() call builds a local backend again.
void AnalyticsService::SetInstance(std::unique_ptr<AnalyticsService> service) { Slot() = std::move(service); }

}  // namespace engine
