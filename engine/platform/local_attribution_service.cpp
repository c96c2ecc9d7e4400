/*
 * Keeps every reported ad revenue in call order, in memory and as one file line each, without
 * merging duplicates or checking amounts.
 */
#include "engine/platform/local_attribution_service.h"

namespace engine {

LocalAttributionService& LocalAttributionService::Install() {
  auto service = std::make_unique<LocalAttributionService>();
  auto& ref = *service;
  SetInstance(std::move(service));
  return ref;
}

void LocalAttributionService::TrackAdRevenue(const AdRevenue& revenue) {
  records_.push_back(revenue);
  file_.Append({{"source", revenue.source}, {"revenue", revenue.revenue}, {"currency", revenue.currency}});
}

}  // namespace engine
