/*
 * Forwards the static listener and settings calls to the current world's AudioModule, which holds
 * the volume, pause flag, enabled listeners and backend; a changed volume or pause is stored
 * first, then pushed to the sources, which compute their parameters from it.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_module.h"

namespace engine {

float AudioListener::volume() { return World::Current().Module<AudioModule>().listenerVolume; }

void AudioListener::set_volume(float v) {
  AudioModule& m = World::Current().Module<AudioModule>();
  // std::clamp would let a NaN through; an infinite value also ends as 0, not 1.
  m.listenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  m.RefreshAll();
}

bool AudioListener::pause() { return World::Current().Module<AudioModule>().listenerPause; }

void AudioListener::set_pause(bool on) {
  AudioModule& m = World::Current().Module<AudioModule>();
  m.listenerPause = on;
  m.RefreshAll();
}

void AudioListener::OnEnable() { World::Current().Module<AudioModule>().Add(this); }

void AudioListener::OnDisable() {
  // Disabling does nothing when the world has no audio module.
  if (auto* m = World::Current().FindModule<AudioModule>()) m->Remove(this);
}

double AudioSettings::dspTime() { return World::Current().Module<AudioModule>().backend().dspTime(); }

int AudioSettings::outputSampleRate() { return World::Current().Module<AudioModule>().backend().outputSampleRate(); }

AudioBackend& AudioSettings::backend() { return World::Current().Module<AudioModule>().backend(); }

void AudioSettings::SetBackend(std::unique_ptr<AudioBackend> backend) {
  World::Current().Module<AudioModule>().SetBackend(std::move(backend));
}

}  // namespace engine
