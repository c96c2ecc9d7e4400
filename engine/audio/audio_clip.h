#pragma once
// Audio clips: a length in sample frames at a frequency with a channel count. Created by code, or
// read from a WAV file (its header) or a small JSON description. Samples themselves are left to an
// output backend that plays sound; the headless backend needs only the length.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

class AudioClip : public Object {
 public:
  // Null (error logged) unless lengthSamples, channels and frequency are all positive.
  static std::shared_ptr<AudioClip> Create(std::string name, int64_t lengthSamples, int channels, int frequency,
                                           bool stream = false);
  // By extension: ".wav" (PCM or float WAV) or ".json" ({"name", "frequency", "channels", and
  // "samples" or "length" in seconds}). Null (error logged) when unreadable or malformed.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  static std::shared_ptr<AudioClip> LoadFromText(std::string_view json, const std::string& source = "clip");

  // Seconds.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(samples_) / frequency_; }
  int64_t samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  bool stream() const { return stream_; }
  // The file it was read from; empty for clips made by code.
  const std::string& path() const { return path_; }

 private:
  int64_t samples_ = 1;
  int channels_ = 1;
  int frequency_ = 44100;
  bool stream_ = false;
  std::string path_;
};

}  // namespace engine
