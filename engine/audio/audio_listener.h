#pragma once
// The listener: where 3D sources are heard from, plus the global volume and pause of all sound.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  // Scales every source that does not ignore it (0..1).
  static float volume();
  static void set_volume(float v);
  // Pauses every source that does not ignore listener pause; their time stands still.
  static bool pause();
  static void set_pause(bool on);

  void OnEnable() override;
  void OnDisable() override;
};

// The audio clock and the output backend.
class AudioSettings {
 public:
  // Seconds of audio output; advances with real frame time on the headless backend.
  static double dspTime();
  static int outputSampleRate();
  static AudioBackend& backend();
  // Replaces the output (a device backend); playing sources stop.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
