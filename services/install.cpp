/*
 * Tells the engine's type registry about the service classes, so they can be looked up by name and
 * have their listed fields read and written. The hub and the ad-mediation script declare their own
 * Bind; the help-ads and analytics types have their names and fields spelled out here.
 */
#include "services/install.h"

#include "engine/serialization/type_registry.h"
#include "services/firebase_analytics_manager.h"
#include "services/helpfull_ads_manager.h"
#include "services/max_script.h"
#include "services/public_modules.h"

namespace services {

void Install() {
  engine::RegisterTypes<PublicModules, MAXScript>();
  engine::RegisterType<HelpfullAdsManager::HelpfulAds>("HelpfulAds")
      .Field("helpType", &HelpfullAdsManager::HelpfulAds::helpType)
      .Field("Message", &HelpfullAdsManager::HelpfulAds::Message);
  engine::RegisterType<HelpfullAdsManager>("HelpfullAdsManager")
      .Field("HelpTimerLength", &HelpfullAdsManager::HelpTimerLength)
      .Field("helps", &HelpfullAdsManager::helps);
  engine::RegisterType<FirebaseAnalyticsManager>("FirebaseAnalyticsManager");
}

}  // namespace services
