#pragma once
// An audio backend that mixes voices to the SDL audio device. The clock is the count of sample
// frames the device has taken; voices follow the same rules as the headless backend (start time,
// end time, pitch, loop, pause, gain), and clips read from WAV files are heard. Clips made by
// code or described by JSON have no samples: they play silently with the same timing.
#include <SDL.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine::desktop {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default output device (48 kHz stereo float); null with the reason when none opens.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;

  double dspTime() const override;
  int outputSampleRate() const override { return rate_; }
  void Advance(double) override {}
  VoiceId Start(std::shared_ptr<const AudioClip> clip, double position, double startTime,
                const VoiceParams& params) override;
  void SetParams(VoiceId id, const VoiceParams& params) override;
  void Seek(VoiceId id, double position) override;
  void SetStartTime(VoiceId id, double startTime) override;
  void SetEndTime(VoiceId id, double endTime) override;
  void Free(VoiceId id) override;
  VoiceState State(VoiceId id) const override;
  int voiceCount() const override;

  // Mixes frames of interleaved stereo into out (the device callback; public for tests).
  void Mix(float* out, int frames);

 private:
  struct Pcm {
    std::vector<float> samples;  // interleaved
    int channels = 1;
    int rate = 44100;
  };
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const Pcm> pcm;
    VoiceState state;
  };
  SdlAudioBackend() = default;
  std::shared_ptr<const Pcm> PcmFor(const AudioClip& clip);
  static void Callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::atomic<int64_t> frames_{0};
  mutable std::mutex mutex_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::map<std::string, std::shared_ptr<const Pcm>> pcm_;  // by file path
};

}  // namespace engine::desktop
