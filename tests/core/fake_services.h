/*
 * The fakes connect themselves to their seam when made and leave it when destroyed, so a test only
 * has to keep them alive. They write what the core asks of them into public fields that the test
 * reads afterwards. The hub is a scene component because its waits are coroutines, while banner
 * and sound are plain objects living as long as their scope.
 */
#pragma once
// Recording stand-ins for the services the core calls through its seam.
#include <string>
#include <vector>

#include "core/seams.h"
#include "engine/scene/world.h"

// Lives on an object kept across loads, like the real hub; waits run on it.
class FakeHub : public engine::Behaviour, public core::IAdsHub {
 public:
  std::vector<GameMode> modes;
  std::vector<std::string> interstitials;
  std::vector<bool> interAdsShow;
  int popupResets = 0;
  bool firstLoadingShown = false;

  // The world owns the returned hub, so callers must not delete it.
  static FakeHub* Make() {
    auto* go = engine::GameObject::Create("Hub");
    engine::Object::DontDestroyOnLoad(go);
    auto* hub = go->AddComponent<FakeHub>();
    core::Seam<core::IAdsHub>::Connect(hub);
    return hub;
  }
  // The world decides when the hub dies, so leaving the seam here keeps a dead hub from being
  // called.
  void OnDestroy() override { core::Seam<core::IAdsHub>::Disconnect(this); }

  void SetSelectedGameMode(GameMode mode) override { modes.push_back(mode); }
  void ResetTimeAutoAdsPopup() override { ++popupResets; }
  void StartFuncWaitTime(float wait, std::function<void()> callback) override {
    StartCoroutine(Wait(wait, std::move(callback)));
  }
  void ShowIntertestial(const std::string& uiName) override { interstitials.push_back(uiName); }
  void SetInterAdsShow(bool value) override { interAdsShow.push_back(value); }
  void SetShowedFirstLoading() override { firstLoadingShown = true; }

 private:
  // Both parameters are taken by value because the coroutine goes on after the caller has
  // returned, when references would dangle.
  engine::Routine Wait(float s, std::function<void()> cb) {
    co_await engine::WaitForSeconds(s);
    cb();
  }
};

class FakeBanner : public core::IBannerAds {
 public:
  FakeBanner() { core::Seam<core::IBannerAds>::Connect(this); }
  ~FakeBanner() override { core::Seam<core::IBannerAds>::Disconnect(this); }
  void showBanner() override {
    shown = true;
    calls.push_back("show");
  }
  void HideBanner() override {
    shown = false;
    calls.push_back("hide");
  }
  // Tells the state after the last call, while calls keeps the history, repeated requests
  // included.
  bool IS_BANNER_ADS_SHOWED() const override { return shown; }
  bool shown = false;
  std::vector<std::string> calls;
};

class FakeSound : public core::IGameSound {
 public:
  FakeSound() { core::Seam<core::IGameSound>::Connect(this); }
  ~FakeSound() override { core::Seam<core::IGameSound>::Disconnect(this); }
  void GameSoundMuted(bool m) override { muted.push_back(m); }
  std::vector<bool> muted;
};
