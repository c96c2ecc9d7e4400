#pragma once
// Rewarded help at hard moments (HelpfullAdsManager); absent when the help service is not in the
// scene (Find() gives null).
#include <functional>

#include "contracts/helpfull_ads_type.h"
#include "core/seam.h"

namespace contracts {

class IHelpfullAdsManager {
 public:
  class Unconnected;
  virtual ~IHelpfullAdsManager() = default;
  // Offers the help; the answer comes back through the callback (false at once when not ready).
  virtual void OfferAssistance(HelpfullAdsType helpType, std::function<void(bool watched)> helpCallback) = 0;
};

class IHelpfullAdsManager::Unconnected final : public IHelpfullAdsManager {
 public:
  void OfferAssistance(HelpfullAdsType, std::function<void(bool)> helpCallback) override {
    if (helpCallback) helpCallback(false);
  }
};

}  // namespace contracts
