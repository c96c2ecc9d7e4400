#pragma once
// The attribution service, told what the ads earned. Instance() is the local backend unless
// another one was installed.
// Main thread only.
#include <memory>
#include <string>

namespace engine {

struct AdRevenue {
  std::string source;  // which ad network's SDK earned it
  double revenue = 0;
  std::string currency;
};

class AttributionService {
 public:
  static constexpr const char* kSourceAdMob = "admob_sdk";
  static constexpr const char* kSourceMediation = "mediation_sdk";

  virtual ~AttributionService() = default;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;

  static AttributionService& Instance();
  static void SetInstance(std::unique_ptr<AttributionService> service);
};

}  // namespace engine
