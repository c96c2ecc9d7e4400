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

// The controller belongs to the current world: a world reset drops it.
class AdsManager {
 public:
  // The ads controller in use (none by default).
  static void SetController(std::shared_ptr<IAdsController> controller);
  static IAdsController* Controller();

  // Asks the controller for an interstitial (no completion callback); nothing without one.
  static void ShowFullscreenAd() {
    if (IAdsController* c = Controller()) c->ShowInterstitial();
  }
  static bool IsRewardReady() {
    IAdsController* c = Controller();
    return c && c->IsRewardReady();
  }
  // Nothing without a controller.
  static void ShowRewarded(std::function<void()> onPaid) {
    if (IAdsController* c = Controller()) c->ShowRewarded(std::move(onPaid));
  }
};
