#pragma once
// The ads facade: interstitial and rewarded requests go to the registered ads controller; without
// one nothing is shown and no rewarded video is ever ready.
#include <functional>
#include <memory>

class IAdsController {
 public:
  virtual ~IAdsController() = default;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardReady() const = 0;
  // Plays a rewarded video; onPaid runs (on any thread) when it paid out.
  virtual void ShowRewarded(std::function<void()> onPaid) = 0;
};

class AdsManager {
 public:
  // The ads controller in use (none by default).
  static void SetController(std::shared_ptr<IAdsController> controller) { controller_ = std::move(controller); }
  static IAdsController* Controller() { return controller_.get(); }

  // Asks the controller for an interstitial (no completion callback); nothing without one.
  static void ShowFullscreenAd() {
    if (controller_) controller_->ShowInterstitial();
  }
  static bool IsRewardReady() { return controller_ && controller_->IsRewardReady(); }
  // Nothing without a controller.
  static void ShowRewarded(std::function<void()> onPaid) {
    if (controller_) controller_->ShowRewarded(std::move(onPaid));
  }

 private:
  static inline std::shared_ptr<IAdsController> controller_;
};
