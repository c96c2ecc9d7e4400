/*
 * Carries one help offer from request to answer. OfferAssistance stores the callback and pauses
 * the game, SelectionChoosed resumes it and either refuses or requests the video, and a payout
 * travels through Callback to CallbackResolver.
 */
#include "services/helpfull_ads_manager.h"

#include <stdexcept>
#include <utility>

#include "core/gameplay_utils.h"
#include "core/main_thread_executer.h"
#include "engine/scene/time.h"
#include "services/ads_manager.h"

void HelpfullAdsManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IHelpfullAdsManager>::Connect(this);
  // Back-dated by a full period so no initial wait applies: waking at 5 with length 60 stores -55,
  // and IsReady's time test passes once time exceeds 5.
  lastHelpTime_ = engine::Time::time() - HelpTimerLength;
}

bool HelpfullAdsManager::IsReady() const {
  return engine::Time::time() > lastHelpTime_ + HelpTimerLength && AdsManager::IsRewardReady();
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType helpType, HelpCallback helpCallback) {
  if (!IsReady()) {
    if (helpCallback) helpCallback(false);
    return;
  }
  lastHelpfulAds_ = nullptr;
  for (const auto& h : helps)
    if (h.helpType == helpType) {
      // Points into helps, so changing that vector can invalidate it.
      lastHelpfulAds_ = &h;
      break;
    }
  if (!lastHelpfulAds_) throw std::runtime_error("HelpfullAds for " + engine::EnumToString(helpType) + " type not found!");
  lastCallback_ = std::move(helpCallback);
  offerShown_ = true;
  if (!GameplayUtils::OnPause()) GameplayUtils::PauseGame();
}

void HelpfullAdsManager::SelectionChoosed(bool accepted) {
  if (!offerShown_) return;
  offerShown_ = false;
  GameplayUtils::ResumeGame();
  // The waiting period restarts at the answer, whether yes or no.
  lastHelpTime_ = engine::Time::time();
  if (accepted) {
    AdsManager::ShowRewarded([this] { Callback(); });
    return;
  }
  if (auto cb = std::exchange(lastCallback_, nullptr)) cb(false);
}

void HelpfullAdsManager::Callback() {
  // Only the queue is touched here: the manager itself is looked at on the main thread.
  auto resolve = [] {
    if (HelpfullAdsManager* m = Instance()) m->CallbackResolver();
  };
  if (MainThreadExecuter* q = MainThreadExecuter::Instance())
    q->Run(resolve);
  else
    resolve();
}

void HelpfullAdsManager::CallbackResolver() {
  // The exchange empties the member before the call, so a second payout finds no callback to run.
  if (auto cb = std::exchange(lastCallback_, nullptr)) cb(true);
}
