/*
 * Registers the world's types and links its sound and traffic settings to the core. Muting asked
 * for by the core goes through the seam to the adapter here and on to SoundManager.
 */
#include "world/install.h"

#include "core/seams.h"
#include "engine/serialization/type_registry.h"
#include "world/dummy_driver.h"
#include "world/locations_manager.h"
#include "world/point_sound_manager.h"
#include "world/sound_controllers.h"
#include "world/sound_manager.h"
#include "world/sound_settings_views.h"
#include "world/traffic_manager.h"
#include "world/traffic_settings_hook.h"

namespace world {
namespace {
// The core's pause mutes the game sound of the current world's manager.
class GameSound final : public core::IGameSound {
 public:
  // The manager is looked up at the call rather than stored, so the adapter itself holds no
  // pointer to it.
  void GameSoundMuted(bool muted) override { SoundManager::instance().GameSoundMuted(muted); }
};
}  // namespace

void Install() {
  using engine::RegisterType;
  engine::RegisterTypes<
      Game::Traffic::RoadMapLink,
      Game::Traffic::RoadMapPoint,
      Game::Traffic::RoadMap,
      Game::Traffic::TrafficManager,
      SoundButtonToggle,
      SoundSliderController,
      LocalSoundManager,
      BaseSoundController,
      BaseDinamicSoundController,
      DummyDriver>();
  // This type and the next have no Bind of their own, so they are registered by name here.
  RegisterType<PointSoundManager>("PointSoundManager");
  RegisterType<LocationsManager>("LocationsManager")
      .Field("uiGame", &LocationsManager::uiGame)
      .Field("uiMain", &LocationsManager::uiMain);
  // Must outlive Install, since the seam receives its address.
  static GameSound gameSound;
  core::Seam<core::IGameSound>::Connect(&gameSound);
  ConnectTrafficSettings();
}

}  // namespace world
