#pragma once
// The hub of the advertising services, alive for the whole run: the selected game mode, the death
// counter, the interstitial gate and the reward-popup timers. So far the operations the core
// runtime and the player use; the ad and offer timers come with the services.
#include <functional>
#include <string>

#include "contracts/i_public_modules.h"
#include "contracts/vehicle_type.h"
#include "core/game_mode.h"
#include "core/scene_singleton.h"
#include "core/seams.h"
#include "engine/scene/world.h"

class PublicModules : public core::SceneSingleton<PublicModules>, public core::IAdsHub, public contracts::IPublicModules {
 public:
  static void Bind();
  // Plain preference keys.
  static constexpr const char* KEY_COUNT_GAME_DIE = "PublicModules.KEY_COUNT_GAME_DIE";
  static constexpr const char* KEY_SET_INTER_ADS_SHOW = "PublicModules.KEY_SET_INTER_ADS_SHOW";
  static constexpr const char* KEY_CURRENT_UI_NAME_CLICKED_REWARD_ADS = "PublicModules.KEY_CURRENT_UI_NAME_CLICKED_REWARD_ADS";
  static constexpr const char* KEY_CURRENT_SCENCE_UI_NAME_CLICKED_REWARD_ADS =
      "PublicModules.KEY_CURRENT_SCENCE_UI_NAME_CLICKED_REWARD_ADS";
  static constexpr const char* TimeFirstGoToIngameKey = "auto_popup_ads___time_first_go_to_ingame";
  static constexpr const char* TimeAutoShowPopupRewardKey = "auto_popup_ads___time_auto_show_popup_reward";

  // The game mode the game scene starts in.
  GameMode selectedGameMode = GameMode::CRIME;
  // The player's vehicle kind for statistics (None on foot).
  VehicleType currentPlayerState = VehicleType::None;
  // Set when the menu's first loading screen starts.
  static inline bool IS_SHOWED_FIRST_LOADING = false;

  // The live hub, or null.
  static PublicModules* Instance() { return Find(); }

  // The stored death count (0 when absent); stores it plus one.
  int GetGameDieCountAndIncree() override;
  GameMode SelectedGameMode() const override { return selectedGameMode; }
  // Restarts the automatic reward-popup timers.
  void ResetTimeAutoAdsPopup() override;
  // Waits that many seconds of game time on the hub, then runs the callback (if any).
  void StartFuncWaitTime(float wait, std::function<void()> callback) override;
  bool GetInterAdsShow() const;
  // When interstitials are allowed: records the active scene and the placement, then asks the
  // ad-mediation script for an interstitial.
  void ShowIntertestial(const std::string& ui_name) override;
  // true: allows interstitials 5 s later; false: at once forbids them.
  void SetInterAdsShow(bool value) override;
  void SetCurrentPlayerState(VehicleType type) override { currentPlayerState = type; }

  void SetSelectedGameMode(GameMode mode) override { selectedGameMode = mode; }
  void SetShowedFirstLoading() override { IS_SHOWED_FIRST_LOADING = true; }

  PublicModules() = default;
  PublicModules(const PublicModules& o) : core::SceneSingleton<PublicModules>(o), selectedGameMode(o.selectedGameMode) {}

  // The first hub survives scene loads; later copies destroy themselves.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitThen(float wait, std::function<void()> callback);
  uint64_t interAllowGeneration_ = 0;  // a later SetInterAdsShow overrides a pending allow
};
