#pragma once
// The choice of the on-screen control panel shown (ControlsPanelManager).
#include "contracts/controls_type.h"
#include "core/seam.h"

namespace engine {
class Transform;
}

namespace contracts {

class IControlsPanelManager {
 public:
  class Unconnected;
  virtual ~IControlsPanelManager() = default;
  // Shows the panel of a type (std::out_of_range for a type without one).
  virtual void SwitchPanel(ControlsType type) = 0;
  // SwitchPanel, then sub-panel subPanelIndex of a sub-panel controller.
  virtual void SwitchSubPanel(ControlsType type, int subPanelIndex) = 0;
  // The transform of that type's panel (std::out_of_range for a type without one).
  virtual engine::Transform* GetControlPanel(ControlsType type) = 0;
};

class IControlsPanelManager::Unconnected final : public IControlsPanelManager {
 public:
  void SwitchPanel(ControlsType) override { Note(); }
  void SwitchSubPanel(ControlsType, int) override { Note(); }
  engine::Transform* GetControlPanel(ControlsType) override {
    Note();
    return nullptr;
  }

 private:
  void Note() { core::seam_detail::NotConnected(logged_, "ControlsPanelManager", core::seam_detail::Level::Info); }
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
