#pragma once
// Everything the core calls in higher subsystems, one interface per owner, reached through
// core::Seam<I> (core/seam.h). The core library links none of the owners; an owner that is not
// connected is the interface's Unconnected default: it logs once and does nothing.
#include <functional>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/seam.h"
#include "engine/math/vector3.h"

class ObjectRespawner;
namespace engine {
class Component;
class GameObject;
class Rigidbody;
struct RaycastHit;
}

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

// The settings, the performance test, the content download and the development tools.
// The camera manager and its camera (CameraManager, MultiCamera), and the camera sensitivity
// slider's static value.
class ICameraSettings {
 public:
  class Unconnected;
  virtual ~ICameraSettings() = default;
  virtual bool HasCameraManager() = 0;
  // The camera manager's camera far plane; false when there is no manager (nothing changed).
  virtual bool SetManagedFarClipPlane(float) = 0;
  virtual void SetMultiCamerasConfig(bool) = 0;
  virtual void SetCameraSensitivity(float) = 0;
};

// The traffic manager's live limits and the traffic density slider.
class ITrafficSettings {
 public:
  class Unconnected;
  virtual ~ITrafficSettings() = default;
  virtual void UpdateTrafficSlider() = 0;
  // Do nothing when there is no traffic manager (as in the menu).
  virtual void SetMaxCountVehicles(int) = 0;
  virtual void SetMaxCountPedestrians(int) = 0;
};

// Analytics, interstitials and the remote-configuration flag.
class IServiceReports {
 public:
  class Unconnected;
  virtual ~IServiceReports() = default;
  // BaseAnalyticsManager.SendEvent(actionType, valueName, value).
  virtual void SendEvent(int, const std::string&, int) = 0;
  // AnalyticsEventHelper.SendParameterizedEvent(eventName, AdaptableParameter(parameter, value)).
  virtual void SendParameterizedEvent(const std::string&, const std::string&, const std::string&) = 0;
  // AnalyticsEventHelper.SendAnalyticsEvent(label by its number, customValue).
  virtual void SendAnalyticsEvent(int, const std::string&) = 0;
  // AdsManager.ShowFullscreenAd().
  virtual void ShowFullscreenAd() = 0;
  // The remote flag IsAirportReadyToDownload ("airport_download_allowed", default false).
  virtual bool IsAirportReadyToDownload() = 0;
  // The expected SHA-256 (hex) of the content bundle from remote configuration; empty when none.
  virtual std::string AirportBundleChecksum() = 0;
};

// The player's damageable entity for the development test buttons (character/).
class IPlayerTestTarget {
 public:
  class Unconnected;
  virtual ~IPlayerTestTarget() = default;
  // The player's HitEntity, or null.
  virtual engine::Component* FindPlayerHitEntity() = 0;
  virtual void Damage(engine::Component&, float) = 0;
  // False when the entity has no ragdoll form.
  virtual bool ReplaceOnRagdoll(engine::Component&, bool) = 0;
  // The help-offer manager (services/).
  virtual void TouchHelpOffers() = 0;
};

// ---- the defaults ----

class ICameraSettings::Unconnected final : public ICameraSettings {
 public:
  bool HasCameraManager() override { return Skip(), false; }
  bool SetManagedFarClipPlane(float) override { return Skip(), false; }
  void SetMultiCamerasConfig(bool) override { Skip(); }
  void SetCameraSensitivity(float) override { Skip(); }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "CameraManager", seam_detail::Level::Info); }
  seam_detail::Notice logged_;
};

class ITrafficSettings::Unconnected final : public ITrafficSettings {
 public:
  void UpdateTrafficSlider() override { Skip(); }
  void SetMaxCountVehicles(int) override { Skip(); }
  void SetMaxCountPedestrians(int) override { Skip(); }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "TrafficManager", seam_detail::Level::Info); }
  seam_detail::Notice logged_;
};

class IServiceReports::Unconnected final : public IServiceReports {
 public:
  void SendEvent(int, const std::string&, int) override { Skip(); }
  void SendParameterizedEvent(const std::string&, const std::string&, const std::string&) override { Skip(); }
  void SendAnalyticsEvent(int, const std::string&) override { Skip(); }
  void ShowFullscreenAd() override { Skip(); }
  bool IsAirportReadyToDownload() override { return Skip(), false; }
  std::string AirportBundleChecksum() override { return Skip(), std::string(); }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "The analytics, ads and remote-configuration services", seam_detail::Level::Info); }
  seam_detail::Notice logged_;
};

class IPlayerTestTarget::Unconnected final : public IPlayerTestTarget {
 public:
  engine::Component* FindPlayerHitEntity() override { return Skip(), nullptr; }
  void Damage(engine::Component&, float) override { Skip(); }
  bool ReplaceOnRagdoll(engine::Component&, bool) override { return Skip(), false; }
  void TouchHelpOffers() override { Skip(); }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "The player's test target", seam_detail::Level::Info); }
  seam_detail::Notice logged_;
};


// combat/: what a respawn point spawns and learns back (ObjectRespawner): pickups and
// PickUpManager, damageable entities and the entity registry, NPC controllers, the collections.
class IRespawnedObjects {
 public:
  class Unconnected;
  virtual ~IRespawnedObjects() = default;
  // The copy's pickup (PickUp) or null.
  virtual engine::Component* FindPickup(engine::GameObject* copy) = 0;
  virtual bool PickupWasTaked(engine::Component* pickup) = 0;
  // The copy's damageable entity (HitEntity, searched in its children) or null.
  virtual engine::Component* FindEntity(engine::GameObject* copy) = 0;
  virtual bool EntityWasKilled(engine::Component* entity) = 0;
  // An NPC copy's controllers for a guard or an ordinary point; nothing for other entities.
  virtual void SetUpNpc(engine::GameObject* copy, bool guard, bool maniac) = 0;
  // Whether the template carries a collectible (CollectionPickup).
  virtual bool IsCollectionItem(const engine::GameObject* prefab) = 0;
  // CollectionPickUpsManager.OnPickupCreate.
  virtual void OnCollectionPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickup) = 0;
};

// character/: the rope drag's pull on a hit (RopeDragAbility), for props the rope drags.
class IRopeDrag {
 public:
  class Unconnected;
  virtual ~IRopeDrag() = default;
  virtual engine::Vector3 TargetDirection(const engine::RaycastHit& hit, engine::Rigidbody* source) = 0;
  // ForceScale of TargetDistance for this hit and source.
  virtual float ForceScale(const engine::RaycastHit& hit, engine::Rigidbody* source) = 0;
};

// character/: whether the movement controller on an object reports it on the ground (false
// without a controller).
class ICharacterMotion {
 public:
  class Unconnected;
  virtual ~ICharacterMotion() = default;
  virtual bool AnimOnGround(engine::GameObject* character) = 0;
};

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
  seam_detail::Notice logged_;
};

class IBannerAds::Unconnected final : public IBannerAds {
 public:
  void showBanner() override { Skip(); }
  void HideBanner() override { Skip(); }
  bool IS_BANNER_ADS_SHOWED() const override { return false; }

 private:
  void Skip() { seam_detail::NotConnected(logged_, "MAXScript", seam_detail::Level::Info); }
  seam_detail::Notice logged_;
};

class IGameSound::Unconnected final : public IGameSound {
 public:
  void GameSoundMuted(bool) override { seam_detail::NotConnected(logged_, "SoundManager", seam_detail::Level::Warning); }

 private:
  seam_detail::Notice logged_;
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
  seam_detail::Notice logged_;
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
  seam_detail::Notice logged_;
};

class IShopProgress::Unconnected final : public IShopProgress {
 public:
  void ClearBI(bool) override { seam_detail::NotConnected(logged_, "ShopManager", seam_detail::Level::Error); }
  void ClearLoadout() override { seam_detail::NotConnected(logged_, "PlayerStoreProfile", seam_detail::Level::Error); }

 private:
  seam_detail::Notice logged_;
};

class IGarageProgress::Unconnected final : public IGarageProgress {
 public:
  void ClearGarageInfo() override { seam_detail::NotConnected(logged_, "GarageManager", seam_detail::Level::Error); }

 private:
  seam_detail::Notice logged_;
};

class ITimeStamps::Unconnected final : public ITimeStamps {
 public:
  void DeleteAllPropertys() override { seam_detail::NotConnected(logged_, "DataMaster", seam_detail::Level::Error); }

 private:
  seam_detail::Notice logged_;
};

class IRespawnedObjects::Unconnected final : public IRespawnedObjects {
 public:
  engine::Component* FindPickup(engine::GameObject*) override { return Skip<engine::Component*>(nullptr); }
  bool PickupWasTaked(engine::Component*) override { return Skip(false); }
  engine::Component* FindEntity(engine::GameObject*) override { return Skip<engine::Component*>(nullptr); }
  bool EntityWasKilled(engine::Component*) override { return Skip(false); }
  void SetUpNpc(engine::GameObject*, bool, bool) override { Skip(0); }
  bool IsCollectionItem(const engine::GameObject*) override { return Skip(false); }
  void OnCollectionPickupCreate(ObjectRespawner*, engine::GameObject*) override { Skip(0); }

 private:
  template <typename T>
  T Skip(T v) {
    seam_detail::NotConnected(logged_, "The respawned objects", seam_detail::Level::Warning);
    return v;
  }
  seam_detail::Notice logged_;
};

class IRopeDrag::Unconnected final : public IRopeDrag {
 public:
  engine::Vector3 TargetDirection(const engine::RaycastHit&, engine::Rigidbody*) override {
    seam_detail::NotConnected(logged_, "RopeDragAbility", seam_detail::Level::Info);
    return {};
  }
  float ForceScale(const engine::RaycastHit&, engine::Rigidbody*) override { return 0; }

 private:
  seam_detail::Notice logged_;
};

class ICharacterMotion::Unconnected final : public ICharacterMotion {
 public:
  bool AnimOnGround(engine::GameObject*) override { return false; }
};

}  // namespace core
