/*
 * Mixes playing clips into one stereo float stream that SDL pulls through a callback on its audio
 * thread. Callers start and adjust voices while Mix walks the same table, so mutex_ is held on
 * both sides. Time is the number of frames mixed so far, so the clock moves one block at a time,
 * while start and end times take effect on the exact frame inside a block. A voice that ends stays
 * in the table as Stopped until Free removes it.
 */
#include "engine/desktop/sdl_audio_backend.h"

#include <cmath>
#include <cstring>

#include "engine/base/log.h"

namespace engine::desktop {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = b.get();
  // No format changes are allowed, so SDL converts if the hardware differs and Mix can rely on
  // stereo floats. The device opens paused, which lets rate_ be set before the first callback
  // divides by it.
  b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!b->device_) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->rate_ = have.freq;
  SDL_PauseAudioDevice(b->device_, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing the device ends the callback before the voices and mutex it uses are destroyed. A zero
  // device_ means Open failed and has already shut the subsystem down.
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int len) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  b->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

double SdlAudioBackend::dspTime() const { return static_cast<double>(frames_.load()) / rate_; }

std::shared_ptr<const SdlAudioBackend::Pcm> SdlAudioBackend::PcmFor(const AudioClip& clip) {
  const std::string& path = clip.path();
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".wav") != 0) return nullptr;
  // A null entry counts as a hit, so a file that failed to load is neither read nor logged again.
  auto it = pcm_.find(path);
  if (it != pcm_.end()) return it->second;
  std::shared_ptr<const Pcm> result;
  SDL_AudioSpec format{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) {
    Log::Error("Audio: cannot read the samples of " + path + " (" + SDL_GetError() + ")");
  } else {
    SDL_AudioCVT cvt;
    // Only the sample format changes here; the file's channels and rate are kept, and Mix
    // resamples during playback.
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) >= 0) {
      // SDL converts in place, so the buffer needs room for the largest intermediate size, len
      // times len_mult.
      std::vector<Uint8> work(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
      std::memcpy(work.data(), buf, len);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(len);
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        auto p = std::make_shared<Pcm>();
        size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
        p->samples.resize(bytes / sizeof(float));
        std::memcpy(p->samples.data(), work.data(), p->samples.size() * sizeof(float));
        p->channels = format.channels > 0 ? format.channels : 1;
        p->rate = format.freq > 0 ? format.freq : 44100;
        result = p;
      }
    }
    SDL_FreeWAV(buf);
  }
  pcm_[path] = result;
  return result;
}

VoiceId SdlAudioBackend::Start(std::shared_ptr<const AudioClip> clip, double position, double startTime,
                               const VoiceParams& params) {
  // Loading comes before the lock, so reading a file doesn't hold up the audio callback.
  std::shared_ptr<const Pcm> pcm = clip ? PcmFor(*clip) : nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  Voice v;
  v.clip = std::move(clip);
  v.pcm = std::move(pcm);
  v.state.position = position;
  v.state.params = params;
  double now = static_cast<double>(frames_.load()) / rate_;
  // A start time already past becomes now. With 96000 frames mixed at 48000 Hz, now is 2.0: a
  // start of 2.5 is Scheduled, while 1.0 plays at once with startTime 2.0.
  v.state.startTime = startTime > now ? startTime : now;
  v.state.status = startTime > now ? VoiceStatus::Scheduled : VoiceStatus::Playing;
  VoiceId id = next_++;
  voices_.emplace(id, std::move(v));
  return id;
}

void SdlAudioBackend::SetParams(VoiceId id, const VoiceParams& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.state.params = params;
}

void SdlAudioBackend::Seek(VoiceId id, double position) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.state.position = position;
}

void SdlAudioBackend::SetStartTime(VoiceId id, double startTime) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end() && it->second.state.status == VoiceStatus::Scheduled)
    it->second.state.startTime = startTime;
}

void SdlAudioBackend::SetEndTime(VoiceId id, double endTime) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.state.endTime = endTime;
}

void SdlAudioBackend::Free(VoiceId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(id);
}

VoiceState SdlAudioBackend::State(VoiceId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(id);
  return it == voices_.end() ? VoiceState{} : it->second.state;
}

int SdlAudioBackend::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

void SdlAudioBackend::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  const int64_t first = frames_.load();
  const double step = 1.0 / rate_;
  for (auto& [id, v] : voices_) {
    VoiceState& s = v.state;
    const double length = v.clip ? v.clip->lengthSeconds() : 0.0;
    if (length <= 0.0) {
      s.status = VoiceStatus::Stopped;
      continue;
    }
    for (int i = 0; i < frames && s.status != VoiceStatus::Stopped; ++i) {
      double t = static_cast<double>(first + i) * step;
      if (s.status == VoiceStatus::Scheduled) {
        if (t < s.startTime) continue;
        s.status = VoiceStatus::Playing;
      }
      if (t >= s.endTime) {
        s.status = VoiceStatus::Stopped;
        s.position = 0;
        break;
      }
      // Pausing freezes the position, but the end-time test above still runs, so a paused voice
      // can stop.
      if (s.params.paused) continue;
      // A voice with no samples or no gain skips the sampling yet still advances below, which
      // keeps its timing equal to an audible one.
      if (const Pcm* p = v.pcm.get(); p && s.params.gain > 0.0f) {
        double at = s.position * p->rate;
        auto count = static_cast<int64_t>(p->samples.size() / p->channels);
        auto i0 = static_cast<int64_t>(std::floor(at));
        if (i0 >= 0 && i0 < count) {
          // The last frame blends with itself instead of reading past the end. At 22050 Hz,
          // position 0.0001 gives at = 2.205, so frames 2 and 3 are blended with f = 0.205.
          int64_t i1 = std::min(i0 + 1, count - 1);
          float f = static_cast<float>(at - static_cast<double>(i0));
          auto sample = [&](int ch) {
            float a = p->samples[static_cast<size_t>(i0 * p->channels + ch)];
            float b = p->samples[static_cast<size_t>(i1 * p->channels + ch)];
            return a + (b - a) * f;
          };
          float l = sample(0), r = p->channels > 1 ? sample(1) : l;
          out[i * 2] += l * s.params.gain;
          out[i * 2 + 1] += r * s.params.gain;
        }
      }
      s.position += step * s.params.pitch;
      if (s.position >= length || s.position < 0.0) {
        if (s.params.loop) {
          // fmod keeps the sign of the position. With length 2, 2.01 wraps to 0.01, while -0.25
          // from a negative pitch stays negative until the length is added, giving 1.75.
          s.position = std::fmod(s.position, length);
          if (s.position < 0.0) s.position += length;
        } else {
          s.status = VoiceStatus::Stopped;
          s.position = 0;
        }
      }
    }
  }
  frames_.store(first + frames);
}

}  // namespace engine::desktop
