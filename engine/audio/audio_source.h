#pragma once
// Audio sources play clips through the audio backend: at once, delayed or scheduled on the audio
// clock, with one-shots over the main clip. Playback advances with real (unscaled) time × pitch;
// the backend keeps the exact position.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/enum_names.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
ENUM_NAMES(AudioRolloffMode, "AudioRolloffMode", {AudioRolloffMode::Logarithmic, "Logarithmic"},
           {AudioRolloffMode::Linear, "Linear"}, {AudioRolloffMode::Custom, "Custom"});

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  // Copies the settings; a copy is not playing.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the main clip and rewinds (one-shots go on).
  void set_clip(std::shared_ptr<AudioClip> c);
  float volume() const { return volume_; }
  void set_volume(float v);  // 0..1
  float pitch() const { return pitch_; }
  void set_pitch(float p);  // -3..3
  bool loop() const { return loop_; }
  void set_loop(bool on);
  bool mute() const { return mute_; }
  void set_mute(bool on);
  // Plays the clip whenever the source is enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool on) { playOnAwake_ = on; }
  // 0: 2D, 1: fully 3D (attenuated by the distance to the listener).
  float spatialBlend() const { return spatialBlend_; }
  void set_spatialBlend(float b);
  float minDistance() const { return minDistance_; }
  void set_minDistance(float d);
  float maxDistance() const { return maxDistance_; }
  void set_maxDistance(float d);
  AudioRolloffMode rolloffMode() const { return rolloffMode_; }
  void set_rolloffMode(AudioRolloffMode m);
  int priority() const { return priority_; }
  void set_priority(int p);  // 0 (highest) .. 256
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void set_ignoreListenerPause(bool on);
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
  void set_ignoreListenerVolume(bool on);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g);

  // Playback position of the main clip in seconds (0 when stopped, unless set since); setting it
  // clamps to the clip.
  float time() const;
  void set_time(float seconds);
  int timeSamples() const;
  void set_timeSamples(int samples);
  // The main clip is playing or waiting for its scheduled start (and not paused), or a one-shot
  // plays.
  bool isPlaying() const;

  // From the set time when stopped or paused; from the start when already playing.
  void Play();
  // Delay in samples at 44.1 kHz.
  void Play(uint64_t delaySamples);
  void PlayDelayed(float delaySeconds);
  // Starts at the audio clock time (AudioSettings::dspTime); a time already passed starts at once.
  void PlayScheduled(double dspTime);
  void SetScheduledStartTime(double dspTime);
  void SetScheduledEndTime(double dspTime);
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  // A temporary 3D source at position that removes its object when the clip has played.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

  // Headless inspection: the gain given to the backend for the main clip (volume, mute, group,
  // listener volume, distance), and the one-shots still playing.
  float effectiveVolume() const;
  int oneShotCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioModule;
  VoiceParams Params(float scale) const;
  void PushParams();
  void Release();
  VoiceState Main() const;
  void PruneOneShots() const;
  bool CanPlay(const char* what) const;
  void StartMain(double startTime);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false, playOnAwake_ = true;
  float spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  int priority_ = 128;
  bool ignoreListenerPause_ = false, ignoreListenerVolume_ = false;
  std::shared_ptr<AudioMixerGroup> group_;

  mutable VoiceId voice_ = 0;
  struct OneShot {
    VoiceId id;
    float scale;
  };
  mutable std::vector<OneShot> oneShots_;
  bool paused_ = false;
  mutable double stoppedTime_ = 0;  // the position Play starts from when not playing
  double scheduledEnd_ = AudioBackend::kNever;
};

}  // namespace engine
