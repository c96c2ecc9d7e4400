/*
 * Registers the traffic and sound types by name, with the fields the registry may reach, and then
 * offers the SoundManager to the core as its game sound.
 */
#include "world/registration.h"

#include "engine/serialization/type_registry.h"
#include "world/sound_controllers.h"
#include "world/sound_manager.h"
#include "world/sound_settings_views.h"
#include "world/traffic_manager.h"

namespace world {

void RegisterTypes() {
  using engine::RegisterType;
  // Field names are plain strings, separate from the member pointers, so renaming a member does
  // not change its registered name.
  RegisterType<Game::Traffic::TrafficManager>("Game.Traffic.TrafficManager")
      .Field("MaxCountVehicles", &Game::Traffic::TrafficManager::MaxCountVehicles)
      .Field("MaxCountPedestrians", &Game::Traffic::TrafficManager::MaxCountPedestrians);
  RegisterType<SoundButtonToggle>("SoundButtonToggle")
      .Field("ValueSlider", &SoundButtonToggle::ValueSlider)
      .Field("Type", &SoundButtonToggle::Type);
  RegisterType<SoundSliderController>("SoundSliderController").Field("SoundType", &SoundSliderController::SoundType);
  RegisterType<LocalSoundManager>("LocalSoundManager");
  RegisterType<BaseSoundController>("BaseSoundController")
      .Field("VolumeEffect", &BaseSoundController::VolumeEffect)
      .Field("IsInGameSound", &BaseSoundController::IsInGameSound)
      .Field("IsMusicPlayer", &BaseSoundController::IsMusicPlayer);
  // Has a sources field, which BaseSoundController lacks: this one sets the volume of a list, the
  // other of the audio source it finds on its own object.
  RegisterType<BaseDinamicSoundController>("BaseDinamicSoundController")
      .Field("VolumeEffect", &BaseDinamicSoundController::VolumeEffect)
      .Field("IsInGameSound", &BaseDinamicSoundController::IsInGameSound)
      .Field("IsMusicPlayer", &BaseDinamicSoundController::IsMusicPlayer)
      .Field("sources", &BaseDinamicSoundController::sources);
  // The instance is fetched here, at the time of the call.
  CoreServices::RegisterGameSound(&SoundManager::instance());
}

}  // namespace world
