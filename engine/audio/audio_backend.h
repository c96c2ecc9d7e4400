#pragma once
// The output side of audio: voices that play clips on an output clock (the audio clock, in
// seconds). Audio sources drive voices; a backend with a device mixes them, the headless one keeps
// their exact playback state. All calls come from the main thread.
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;

struct VoiceParams {
  float gain = 1;   // final linear gain (volume, mute, group, listener, distance)
  float pitch = 1;  // playback rate; negative plays backwards
  bool loop = false;
  bool paused = false;
};

enum class VoiceStatus { Stopped = 0, Scheduled = 1, Playing = 2 };

struct VoiceState {
  VoiceStatus status = VoiceStatus::Stopped;
  double position = 0;  // seconds into the clip
  double startTime = 0;  // audio clock time it starts (or started) playing
  double endTime = std::numeric_limits<double>::infinity();
  VoiceParams params;
};

class AudioBackend {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  virtual ~AudioBackend() = default;

  // Seconds of output since the backend started.
  virtual double dspTime() const = 0;
  virtual int outputSampleRate() const = 0;
  // Once per frame with the real frame time: the headless backend moves its clock by it; a device
  // backend follows its device's clock instead.
  virtual void Advance(double realSeconds) = 0;

  // Plays clip from position (seconds) once the clock reaches startTime (at once when already
  // there). A voice that ends (clip end without loop, or its end time) reads Stopped until freed.
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, double position, double startTime,
                        const VoiceParams& params) = 0;
  virtual void SetParams(VoiceId id, const VoiceParams& params) = 0;
  virtual void Seek(VoiceId id, double position) = 0;
  virtual void SetStartTime(VoiceId id, double startTime) = 0;  // only before it starts
  virtual void SetEndTime(VoiceId id, double endTime) = 0;
  // Stops and frees the voice.
  virtual void Free(VoiceId id) = 0;
  // Stopped for an unknown id.
  virtual VoiceState State(VoiceId id) const = 0;
  virtual int voiceCount() const = 0;
};

// Keeps every voice's position exact: within a frame a voice plays from the later of the frame's
// start and its start time to the earlier of the frame's end and its end time, × pitch; a looping
// voice wraps, another stops at the clip's end (position back to 0).
class HeadlessAudioBackend final : public AudioBackend {
 public:
  double dspTime() const override { return clock_; }
  int outputSampleRate() const override { return 48000; }
  void Advance(double realSeconds) override;
  VoiceId Start(std::shared_ptr<const AudioClip> clip, double position, double startTime,
                const VoiceParams& params) override;
  void SetParams(VoiceId id, const VoiceParams& params) override;
  void Seek(VoiceId id, double position) override;
  void SetStartTime(VoiceId id, double startTime) override;
  void SetEndTime(VoiceId id, double endTime) override;
  void Free(VoiceId id) override;
  VoiceState State(VoiceId id) const override;
  int voiceCount() const override { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceState state;
  };
  double clock_ = 0;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace engine
