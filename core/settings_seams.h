#pragma once
// What the settings, the performance test and the content download call in higher subsystems:
// the camera (camera/), the traffic (world/), and the analytics, ads and remote configuration
// (services/). The owners connect their implementation from their library's start-up; an owner
// that is not connected is the interface's default, which does nothing (a read gives its
// default value).
#include <string>

namespace engine {
class Component;
}

namespace CoreServices {

template <typename I>
class Hook {
 public:
  static I& Get() { return Slot() ? *Slot() : Default(); }
  static bool connected() { return Slot() != nullptr; }
  // Connecting null clears the connection.
  static void Connect(I* impl) { Slot() = impl; }
  static void Disconnect(I* impl) {
    if (Slot() == impl) Slot() = nullptr;
  }

 private:
  static I*& Slot() {
    static I* connected = nullptr;
    return connected;
  }
  static I& Default() {
    static I fallback;
    return fallback;
  }
};

// The camera manager and its camera (CameraManager, MultiCamera), and the camera sensitivity
// slider's static value.
class ICameraSettings {
 public:
  virtual ~ICameraSettings() = default;
  virtual bool HasCameraManager() { return false; }
  // The camera manager's camera far plane; false when there is no manager (nothing changed).
  virtual bool SetManagedFarClipPlane(float) { return false; }
  virtual void SetMultiCamerasConfig(bool) {}
  virtual void SetCameraSensitivity(float) {}
};

// The traffic manager's live limits and the traffic density slider.
class ITrafficSettings {
 public:
  virtual ~ITrafficSettings() = default;
  virtual void UpdateTrafficSlider() {}
  // Throw when there is no traffic manager (as in the menu).
  virtual void SetMaxCountVehicles(int) {}
  virtual void SetMaxCountPedestrians(int) {}
};

// Analytics, interstitials and the remote-configuration flag.
class IServiceReports {
 public:
  virtual ~IServiceReports() = default;
  // BaseAnalyticsManager.SendEvent(actionType, valueName, value).
  virtual void SendEvent(int, const std::string&, int) {}
  // AnalyticsEventHelper.SendParameterizedEvent(eventName, AdaptableParameter(parameter, value)).
  virtual void SendParameterizedEvent(const std::string&, const std::string&, const std::string&) {}
  // AnalyticsEventHelper.SendAnalyticsEvent(label by its number, customValue).
  virtual void SendAnalyticsEvent(int, const std::string&) {}
  // AdsManager.ShowFullscreenAd().
  virtual void ShowFullscreenAd() {}
  // The remote flag IsAirportReadyToDownload ("airport_download_allowed", default false).
  virtual bool IsAirportReadyToDownload() { return false; }
  // The expected SHA-256 (hex) of the content bundle from remote configuration; empty when none.
  virtual std::string AirportBundleChecksum() { return {}; }
};

// The player's damageable entity for the development test buttons (character/).
class IPlayerTestTarget {
 public:
  virtual ~IPlayerTestTarget() = default;
  // The player's HitEntity, or null.
  virtual engine::Component* FindPlayerHitEntity() { return nullptr; }
  virtual void Damage(engine::Component&, float) {}
  // False when the entity has no ragdoll form.
  virtual bool ReplaceOnRagdoll(engine::Component&, bool) { return false; }
  // The help-offer manager (services/).
  virtual void TouchHelpOffers() {}
};

}  // namespace CoreServices
