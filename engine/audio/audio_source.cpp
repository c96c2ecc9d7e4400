/*
 * Runs one main voice and a list of one-shot voices in the audio backend, with id 0 meaning no
 * voice. Play, PlayDelayed and PlayScheduled meet in StartMain, which replaces the main voice.
 * Params computes gain, pitch, loop and pause from the source, its group and the listener, and
 * PushParams sends the result to the live voices after a change. The end of a clip is noticed
 * lazily: Main and PruneOneShots free stopped voices when the state is next read. The source is
 * registered with the AudioModule while enabled, so listener changes and movement reach it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

AudioModule& Audio() { return World::Current().Module<AudioModule>(); }

// Runs ahead of std::clamp, which would pass a NaN on.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// Voice ids, pause and position keep their defaults: with a shared id, both sources would free the
// same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      mute_(o.mute_),
      playOnAwake_(o.playOnAwake_),
      spatialBlend_(o.spatialBlend_),
      minDistance_(o.minDistance_),
      maxDistance_(o.maxDistance_),
      rolloffMode_(o.rolloffMode_),
      priority_(o.priority_),
      ignoreListenerPause_(o.ignoreListenerPause_),
      ignoreListenerVolume_(o.ignoreListenerVolume_),
      group_(o.group_) {}

// Voices are freed when the source is disabled (always before it is destroyed); a world being
// dropped takes its backend with it.
AudioSource::~AudioSource() = default;

// ---- settings ----

void AudioSource::set_clip(std::shared_ptr<AudioClip> c) {
  // Setting the same clip again must not interrupt it or lose the stored position.
  if (c == clip_) return;
  if (voice_) {
    Audio().backend().Free(voice_);
    voice_ = 0;
  }
  paused_ = false;
  stoppedTime_ = 0;
  clip_ = std::move(c);
}

void AudioSource::set_volume(float v) {
  volume_ = std::clamp(Finite(v, 0), 0.0f, 1.0f);
  PushParams();
}
void AudioSource::set_pitch(float p) {
  pitch_ = std::clamp(Finite(p, 1), -3.0f, 3.0f);
  PushParams();
}
void AudioSource::set_loop(bool on) {
  loop_ = on;
  PushParams();
}
void AudioSource::set_mute(bool on) {
  mute_ = on;
  PushParams();
}
void AudioSource::set_spatialBlend(float b) {
  spatialBlend_ = std::clamp(Finite(b, 0), 0.0f, 1.0f);
  PushParams();
}
void AudioSource::set_minDistance(float d) {
  minDistance_ = std::max(0.0f, Finite(d, 1));
  // Keeps max >= min, as the rolloff expects: a minimum of 600 lifts a maximum of 500 to 600.
  if (maxDistance_ < minDistance_) maxDistance_ = minDistance_;
  PushParams();
}
void AudioSource::set_maxDistance(float d) {
  maxDistance_ = std::max(minDistance_, Finite(d, 500));
  PushParams();
}
void AudioSource::set_rolloffMode(AudioRolloffMode m) {
  rolloffMode_ = m;
  PushParams();
}
void AudioSource::set_priority(int p) { priority_ = std::clamp(p, 0, 256); }
void AudioSource::set_ignoreListenerPause(bool on) {
  ignoreListenerPause_ = on;
  PushParams();
}
void AudioSource::set_ignoreListenerVolume(bool on) {
  ignoreListenerVolume_ = on;
  PushParams();
}
void AudioSource::set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) {
  group_ = std::move(g);
  PushParams();
}

// ---- state ----

VoiceState AudioSource::Main() const {
  if (!voice_) return {};
  VoiceState s = Audio().backend().State(voice_);
  if (s.status == VoiceStatus::Stopped) {
    // Played to its end (or its end time): the source is stopped and rewound.
    Audio().backend().Free(voice_);
    // These members are mutable so that const readers such as time() can retire a finished voice.
    voice_ = 0;
    stoppedTime_ = 0;
  }
  return s;
}

void AudioSource::PruneOneShots() const {
  if (oneShots_.empty()) return;
  AudioBackend& b = Audio().backend();
  // remove_if tests each element exactly once, so a finished voice is freed once.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const OneShot& o) {
                                   if (b.State(o.id).status != VoiceStatus::Stopped) return false;
                                   b.Free(o.id);
                                   return true;
                                 }),
                  oneShots_.end());
}

float AudioSource::time() const {
  VoiceState s = Main();
  return static_cast<float>(s.status != VoiceStatus::Stopped ? s.position : stoppedTime_);
}

void AudioSource::set_time(float seconds) {
  if (!clip_) return;
  double t = std::clamp(static_cast<double>(Finite(seconds, 0)), 0.0, clip_->lengthSeconds());
  // Main has to run before the position is stored, because it resets stoppedTime_ when it finds
  // the voice finished.
  if (Main().status != VoiceStatus::Stopped)
    Audio().backend().Seek(voice_, t);
  else
    stoppedTime_ = t;
}

int AudioSource::timeSamples() const {
  if (!clip_) return 0;
  // At 48000 Hz, 0.5 s gives 24000. The clamp comes before the cast because converting an
  // out-of-range double to int is undefined.
  double s = std::floor(static_cast<double>(time()) * clip_->frequency());
  return static_cast<int>(std::clamp(s, 0.0, 2147483647.0));
}

void AudioSource::set_timeSamples(int samples) {
  if (clip_) set_time(static_cast<float>(static_cast<double>(samples) / clip_->frequency()));
}

bool AudioSource::isPlaying() const {
  // The pause flag covers one-shots too, since Params applies it to them as well.
  if (!paused_ && Main().status != VoiceStatus::Stopped) return true;
  PruneOneShots();
  return !paused_ && !oneShots_.empty();
}

int AudioSource::oneShotCount() const {
  PruneOneShots();
  return static_cast<int>(oneShots_.size());
}

// ---- gains ----

VoiceParams AudioSource::Params(float scale) const {
  AudioModule& m = Audio();
  VoiceParams p;
  // scale is 1 for the main clip and the volume scale for a one-shot. It may exceed 1: volume 0.5
  // with scale 2 gives 1.
  float g = mute_ ? 0.0f : volume_ * scale;
  if (group_) g *= group_->effectiveVolume();
  if (!ignoreListenerVolume_) g *= m.listenerVolume;
  if (spatialBlend_ > 0 && gameObject()) {
    // Stays 1 without a listener or within minDistance.
    float attenuation = 1;
    if (AudioListener* l = m.listener()) {
      float d = Vector3::Distance(transform()->position(), l->transform()->position());
      if (d > minDistance_) {
        // With min 2, max 10 and distance 6, Linear gives 1 - 4/8 = 0.5 and the other modes 2/6,
        // about 0.33. Beyond 10, Linear is silent while the others hold at 2/10 = 0.2.
        if (rolloffMode_ == AudioRolloffMode::Linear)
          attenuation = maxDistance_ > minDistance_
                            ? std::clamp(1 - (d - minDistance_) / (maxDistance_ - minDistance_), 0.0f, 1.0f)
                            : 0.0f;
        else
          attenuation = minDistance_ / std::min(d, maxDistance_);
      }
    }
    // Mixes the unattenuated and attenuated gain: blend 0.5 with attenuation 0.2 gives 0.6.
    g *= 1 - spatialBlend_ + spatialBlend_ * attenuation;
  }
  p.gain = g;
  p.pitch = pitch_;
  p.loop = loop_;
  p.paused = paused_ || (m.listenerPause && !ignoreListenerPause_);
  return p;
}

float AudioSource::effectiveVolume() const { return Params(1).gain; }

void AudioSource::PushParams() {
  // An idle source has nothing to update; a new voice gets fresh parameters when it starts.
  if (!voice_ && oneShots_.empty()) return;
  AudioBackend& b = Audio().backend();
  if (voice_) b.SetParams(voice_, Params(1));
  for (const OneShot& o : oneShots_) {
    VoiceParams p = Params(o.scale);
    // A one-shot must end by itself to be pruned, so the source's loop setting is not applied.
    p.loop = false;
    b.SetParams(o.id, p);
  }
}

// ---- playback ----

bool AudioSource::CanPlay(const char* what) const {
  if (!isActiveAndEnabled()) {
    Log::Warning(std::string("AudioSource.") + what + ": can not play a disabled audio source", this);
    return false;
  }
  return true;
}

void AudioSource::StartMain(double startTime) {
  // Main comes first: a clip that has ended is rewound here, so it plays from 0 rather than from
  // an old stoppedTime_. The position is also read before the voice is freed below.
  VoiceState s = Main();
  double position = 0;
  if (s.status != VoiceStatus::Stopped)
    position = paused_ ? s.position : 0.0;  // a paused clip resumes, a playing one restarts
  else
    position = stoppedTime_;
  if (voice_) Audio().backend().Free(voice_);
  // Cleared before Params runs, or the new voice would start paused.
  paused_ = false;
  scheduledEnd_ = AudioBackend::kNever;
  voice_ = Audio().backend().Start(clip_, position, startTime, Params(1));
}

void AudioSource::Play() {
  if (!clip_ || !CanPlay("Play")) return;
  StartMain(AudioSettings::dspTime());
}

// The rate is fixed, whatever the clip's own: 22050 samples delay by 0.5 s.
void AudioSource::Play(uint64_t delaySamples) { PlayDelayed(static_cast<float>(delaySamples / 44100.0)); }

void AudioSource::PlayDelayed(float delaySeconds) {
  if (!clip_ || !CanPlay("PlayDelayed")) return;
  // A negative, NaN or infinite delay counts as none.
  double d = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0;
  StartMain(AudioSettings::dspTime() + d);
}

void AudioSource::PlayScheduled(double dspTime) {
  if (!clip_ || !CanPlay("PlayScheduled")) return;
  StartMain(std::isfinite(dspTime) ? dspTime : AudioSettings::dspTime());
}

void AudioSource::SetScheduledStartTime(double dspTime) {
  if (voice_ && std::isfinite(dspTime)) Audio().backend().SetStartTime(voice_, dspTime);
}

void AudioSource::SetScheduledEndTime(double dspTime) {
  if (std::isnan(dspTime)) return;
  scheduledEnd_ = dspTime;
  if (voice_) Audio().backend().SetEndTime(voice_, dspTime);
}

// Frees the main voice and the one-shots but leaves pause and position for the caller to reset.
// Clearing the ids keeps a later call from freeing them again.
void AudioSource::Release() {
  if (!voice_ && oneShots_.empty()) return;
  AudioBackend& b = Audio().backend();
  if (voice_) b.Free(voice_);
  voice_ = 0;
  for (const OneShot& o : oneShots_) b.Free(o.id);
  oneShots_.clear();
}

void AudioSource::Stop() {
  Release();
  paused_ = false;
  stoppedTime_ = 0;
  scheduledEnd_ = AudioBackend::kNever;
}

void AudioSource::Pause() {
  // The flag is kept even with nothing playing: a one-shot started then begins paused, while Play
  // clears it.
  paused_ = true;
  PushParams();
}

void AudioSource::UnPause() {
  paused_ = false;
  PushParams();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource.PlayOneShot was called with a null clip", this);
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  // Keeps finished entries from piling up over repeated calls.
  PruneOneShots();
  float scale = std::max(0.0f, Finite(volumeScale, 1));
  VoiceParams p = Params(scale);
  p.loop = false;
  VoiceId id = Audio().backend().Start(std::move(clip), 0, AudioSettings::dspTime(), p);
  // The scale is stored because PushParams recomputes the gain from it later. Id 0 is not tracked.
  if (id) oneShots_.push_back({id, scale});
}

// The object's lifetime is converted to scaled time: a 3 s clip at time scale 0.5 gets a delay of
// 1.5, which lasts 3 real seconds.
void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  if (!clip) {
    Log::Warning("AudioSource.PlayClipAtPoint was called with a null clip");
    return;
  }
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->set_position(position);
  auto* s = go->AddComponent<AudioSource>();
  // The component is added without a clip, so play-on-awake starts nothing; Play follows once
  // blend and volume are set.
  s->set_clip(clip);
  s->set_spatialBlend(1);
  s->set_volume(volume);
  s->Play();
  // The object goes once the clip has played (its time is real, the destroy delay scaled).
  Object::Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

void AudioSource::OnEnable() {
  Audio().Add(this);
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  if (auto* m = World::Current().FindModule<AudioModule>()) {
    // Release reaches the backend through the module, so it runs only while there is one.
    Release();
    m->Remove(this);
  }
  // Enabling the source again starts unpaused and from the beginning.
  paused_ = false;
  stoppedTime_ = 0;
}

}  // namespace engine
