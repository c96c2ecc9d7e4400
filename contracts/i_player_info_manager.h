/*
 * Callers read, change and watch integer values keyed by PlayerInfoType through an abstract
 * interface. The fallback implementation holds no values: it reports each call through one shared
 * helper, then answers zero or does nothing.
 */
#pragma once
// The player's progress and economy values (PlayerInfoManager), as other subsystems see them.
#include "contracts/player_info_type.h"
#include "core/seam.h"
#include "engine/base/event.h"

namespace contracts {

class IPlayerInfoManager {
 public:
  class Unconnected;
  using OnInfoValueChanged = engine::Delegate<void(int newValue)>;
  virtual ~IPlayerInfoManager() = default;
  virtual int GetInfoValue(PlayerInfoType type) const = 0;
  virtual void ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) = 0;
  // Stores every value now.
  virtual void SaveAllInfoValues() = 0;
  virtual void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener) = 0;
  virtual void RemoveOnValueChangedEvent(PlayerInfoType type, const OnInfoValueChanged& listener) = 0;
};

class IPlayerInfoManager::Unconnected final : public IPlayerInfoManager {
 public:
  // The comma operator runs Skip() first and then yields 0, so the result alone cannot tell a
  // missing manager from a real zero.
  int GetInfoValue(PlayerInfoType) const override { return Skip(), 0; }
  void ChangeInfoValue(PlayerInfoType, int, bool) override { Skip(); }
  void SaveAllInfoValues() override { Skip(); }
  // The listener is dropped, not queued, so it must be added again once a manager is connected.
  void AddOnValueChangedEvent(PlayerInfoType, OnInfoValueChanged) override { Skip(); }
  void RemoveOnValueChangedEvent(PlayerInfoType, const OnInfoValueChanged&) override { Skip(); }

 private:
  void Skip() const {
    core::seam_detail::NotConnected(logged_, "PlayerInfoManager", core::seam_detail::Level::Info);
  }
  // Mutable because the const GetInfoValue also reports through it.
  mutable core::seam_detail::Notice logged_;
};

}  // namespace contracts
