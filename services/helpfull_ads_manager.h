#pragma once
// Rewarded help at hard moments: an offer is made only with a video ready and at most once per
// HelpTimerLength seconds of game time; the player's answer and the video's payout come back
// through the caller's callback, the payout always on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "contracts/helpfull_ads_type.h"
#include "contracts/i_helpfull_ads_manager.h"
#include "core/scene_singleton.h"

// The last manager to wake is the one; it offers itself to the other subsystems.
class HelpfullAdsManager : public core::SceneSingleton<HelpfullAdsManager>, public contracts::IHelpfullAdsManager {
 public:
  using HelpCallback = std::function<void(bool watched)>;

  // One configured offer.
  struct HelpfulAds {
    HelpfullAdsType helpType = HelpfullAdsType::None;
    std::string Message;
  };

  static HelpfullAdsManager* Instance() { return Find(); }

  float HelpTimerLength = 60;
  std::vector<HelpfulAds> helps;

  // Game time past the waiting period and a rewarded video ready.
  bool IsReady() const;
  // Not ready: callback(false) at once. Otherwise the offer for the type is put on screen (an error
  // "HelpfullAds for <type> type not found!" when none is configured).
  void OfferAssistance(HelpfullAdsType helpType, HelpCallback helpCallback) override;
  // The player's answer to the offer on screen: yes asks for the video, no calls back false.
  void SelectionChoosed(bool accepted);
  // The video paid out (any thread): the callback runs with true on the main thread (at once when
  // there is no main-thread queue).
  void Callback();

  bool OfferShown() const { return offerShown_; }
  const HelpfulAds* LastHelpfulAds() const { return lastHelpfulAds_; }

  HelpfullAdsManager() = default;
  HelpfullAdsManager(const HelpfullAdsManager& o)
      : core::SceneSingleton<HelpfullAdsManager>(o), HelpTimerLength(o.HelpTimerLength), helps(o.helps) {}

  void Awake() override;
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IHelpfullAdsManager>::Disconnect(this);
  }

 private:
  void CallbackResolver();

  float lastHelpTime_ = 0;
  const HelpfulAds* lastHelpfulAds_ = nullptr;
  HelpCallback lastCallback_;
  bool offerShown_ = false;
};
