#include "world/traffic_settings_hook.h"

#include "core/seams.h"
#include "world/traffic_manager.h"

namespace world {
namespace {
using Game::Traffic::TrafficManager;

// The traffic density slider of the settings screen is not built yet: refreshing it does nothing.
// Without a traffic manager (the menu) the limits are only stored.
class TrafficSettings final : public core::ITrafficSettings {
 public:
  void UpdateTrafficSlider() override {}
  void SetMaxCountVehicles(int value) override {
    if (TrafficManager* t = TrafficManager::Find()) t->MaxCountVehicles = value;
  }
  void SetMaxCountPedestrians(int value) override {
    if (TrafficManager* t = TrafficManager::Find()) t->MaxCountPedestrians = value;
  }
};
}  // namespace

void ConnectTrafficSettings() {
  static TrafficSettings settings;
  core::Seam<core::ITrafficSettings>::Connect(&settings);
}

}  // namespace world
