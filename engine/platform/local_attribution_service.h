#pragma once
// Ad revenue kept on the device, in memory and in "ad_revenue.jsonl" in the persistent data path.
#include <vector>

#include "engine/platform/attribution_service.h"
#include "engine/platform/json_lines_file.h"

namespace engine {

class LocalAttributionService : public AttributionService {
 public:
  // A fresh backend installed as AttributionService::Instance().
  static LocalAttributionService& Install();

  void TrackAdRevenue(const AdRevenue& revenue) override;

  const std::vector<AdRevenue>& records() const { return records_; }
  std::filesystem::path RecordFile() const { return file_.Path(); }

 private:
  std::vector<AdRevenue> records_;
  JsonLinesFile file_{"ad_revenue.jsonl"};
};

}  // namespace engine
