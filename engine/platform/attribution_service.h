#pragma once
// The attribution service, told what the ads earned. Instance() is the local backend unless
// another one was installed.
// Main thread only.
#include <memory>
#include <string>

namespace engine {

struct AdRevenue {
  std::string source;  // the source identifier the caller gives what earned it
  double revenue = 0;
  std::string currency;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;

  static AttributionService& Instance();
  static void SetInstance(std::unique_ptr<AttributionService> service);
};

}  // namespace engine
