#pragma once
// Everything the core calls in higher subsystems, one interface per owner, reached through
// core::Seam<I> (core/seam.h). The core library links none of the owners; an owner that is not
// connected is the interface's Unconnected default: it logs once and does nothing.
#include <functional>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/seam.h"

namespace core {

// The hub of the advertising services (PublicModules in services/), alive for the whole run.
class IAdsHub {
 public:
  class Unconnected;
  virtual ~IAdsHub() = default;
  // PublicModules.selectedGameMode.
  virtual void SetSelectedGameMode(GameMode mode) = 0;
  virtual void ResetTimeAutoAdsPopup() = 0;
  // Runs callback after wait seconds of game time, on the hub (so it survives scene loads).
  virtual void StartFuncWaitTime(float wait, std::function<void()> callback) = 0;
  virtual void ShowIntertestial(const std::string& uiName) = 0;
  virtual void SetInterAdsShow(bool value) = 0;
  // PublicModules.IS_SHOWED_FIRST_LOADING = true.
  virtual void SetShowedFirstLoading() = 0;
};

// The banner of the ad-mediation script (MAXScript in services/); may be absent (its default
// only notes that once).
class IBannerAds {
 public:
  class Unconnected;
  virtual ~IBannerAds() = default;
  virtual void showBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IS_BANNER_ADS_SHOWED() const = 0;
};

// The game-sound mute flag of SoundManager (world/).
class IGameSound {
 public:
  class Unconnected;
  virtual ~IGameSound() = default;
  virtual void GameSoundMuted(bool muted) = 0;
};

// Saved progress owned above the core, cleared by the profile's progress reset.
// character/: upgraded statistics (StatsList member names) and PlayerInfoManager.ClearPlayerInfo.
class ICharacterProgress {
 public:
  class Unconnected;
  virtual ~ICharacterProgress() = default;
  virtual std::vector<std::string> StatNames() = 0;
  virtual void ClearPlayerInfo() = 0;
};

// combat/: weapons (WeaponNameList member names) and FactionsManager.ClearPlayerRelations.
class ICombatProgress {
 public:
  class Unconnected;
  virtual ~ICombatProgress() = default;
  virtual std::vector<std::string> WeaponNames() = 0;
  virtual void ClearPlayerRelations() = 0;
};

// ui/: ShopManager.ClearBI and PlayerStoreProfile.ClearLoadout.
class IShopProgress {
 public:
  class Unconnected;
  virtual ~IShopProgress() = default;
  virtual void ClearBI(bool coinsOnly) = 0;
  virtual void ClearLoadout() = 0;
};

// vehicles/: GarageManager.ClearGarageInfo.
class IGarageProgress {
 public:
  class Unconnected;
  virtual ~IGarageProgress() = default;
  virtual void ClearGarageInfo() = 0;
};

// core/time: DataMaster.DeleteAllPropertys (keeps core/profile from including core/time).
class ITimeStamps {
 public:
  class Unconnected;
  virtual ~ITimeStamps() = default;
  virtual void DeleteAllPropertys() = 0;
};

// ---- the defaults ----

class IAdsHub::Unconnected final : public IAdsHub {
 public:
  void SetSelectedGameMode(GameMode) override { Skip(); }
  void ResetTimeAutoAdsPopup() override { Skip(); }
  void StartFuncWaitTime(float, std::function<void()>) override { Skip(); }
  void ShowIntertestial(const std::string&) override { Skip(); }
  void SetInterAdsShow(bool) override { Skip(); }
  void SetShowedFirstLoading() override { Skip(); }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "PublicModules", seam_detail::Level::Warning); }
  bool logged_ = false;
};

class IBannerAds::Unconnected final : public IBannerAds {
 public:
  void showBanner() override { Skip(); }
  void HideBanner() override { Skip(); }
  bool IS_BANNER_ADS_SHOWED() const override { return false; }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "MAXScript", seam_detail::Level::Info); }
  bool logged_ = false;
};

class IGameSound::Unconnected final : public IGameSound {
 public:
  void GameSoundMuted(bool) override { seam_detail::NotConnected(logged_, "SoundManager", seam_detail::Level::Warning); }

 private:
  bool logged_ = false;
};

class ICharacterProgress::Unconnected final : public ICharacterProgress {
 public:
  std::vector<std::string> StatNames() override { return Skip("StatsList"); }
  void ClearPlayerInfo() override { Skip("PlayerInfoManager"); }

 private:
  std::vector<std::string> Skip(const char* what) {
    seam_detail::NotConnected(logged_, what, seam_detail::Level::Error);
    return {};
  }
  bool logged_ = false;
};

class ICombatProgress::Unconnected final : public ICombatProgress {
 public:
  std::vector<std::string> WeaponNames() override { return Skip("WeaponNameList"); }
  void ClearPlayerRelations() override { Skip("FactionsManager"); }

 private:
  std::vector<std::string> Skip(const char* what) {
    seam_detail::NotConnected(logged_, what, seam_detail::Level::Error);
    return {};
  }
  bool logged_ = false;
};

class IShopProgress::Unconnected final : public IShopProgress {
 public:
  void ClearBI(bool) override { seam_detail::NotConnected(logged_, "ShopManager", seam_detail::Level::Error); }
  void ClearLoadout() override { seam_detail::NotConnected(logged_, "PlayerStoreProfile", seam_detail::Level::Error); }

 private:
  bool logged_ = false;
};

class IGarageProgress::Unconnected final : public IGarageProgress {
 public:
  void ClearGarageInfo() override { seam_detail::NotConnected(logged_, "GarageManager", seam_detail::Level::Error); }

 private:
  bool logged_ = false;
};

class ITimeStamps::Unconnected final : public ITimeStamps {
 public:
  void DeleteAllPropertys() override { seam_detail::NotConnected(logged_, "DataMaster", seam_detail::Level::Error); }

 private:
  bool logged_ = false;
};

}  // namespace core
