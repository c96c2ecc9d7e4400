#include "world/traffic_settings_hook.h"

#include "core/seams.h"
#include "world/traffic_manager.h"

namespace world {
namespace {
using Game::Traffic::TrafficManager;

// The traffic density slider of the settings screen is not built yet: refreshing it does nothing.
class TrafficSettings final : public core::ITrafficSettings {
 public:
  void UpdateTrafficSlider() override {}
  void SetMaxCountVehicles(int value) override { TrafficManager::Instance().MaxCountVehicles = value; }
  void SetMaxCountPedestrians(int value) override { TrafficManager::Instance().MaxCountPedestrians = value; }
};
}  // namespace

void ConnectTrafficSettings() {
  static TrafficSettings settings;
  core::Seam<core::ITrafficSettings>::Connect(&settings);
}

}  // namespace world
