/*
 * Builds clip descriptions (length in frames, channel count, sample rate) without decoding
 * samples. Load picks a reader by extension: LoadWav walks a WAV file's chunks until it meets the
 * header of the sample data, while LoadFromText takes the figures from JSON. Both finish through
 * Create, which insists on positive values, and then record the path on the clip it returns.
 * Failures are logged and give null.
 */
#include "engine/audio/audio_clip.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/serialization/json.h"

namespace engine {
namespace {

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. Each byte is widened before its shift, since a high p[3] shifted by 24 would not fit a
// signed int.
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Accepts both slash styles and drops the last extension only: "sfx/hit.loud.wav" gives
// "hit.loud". The folder part goes first, so a dot in a folder name is not taken for an extension.
std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t lengthSamples, int channels, int frequency,
                                             bool stream) {
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
    Log::Error("AudioClip.Create \"" + name + "\": length, channels and frequency must be positive (" +
               std::to_string(lengthSamples) + ", " + std::to_string(channels) + ", " + std::to_string(frequency) + ")");
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->set_name(std::move(name));
  c->samples_ = lengthSamples;
  c->channels_ = channels;
  c->frequency_ = frequency;
  c->stream_ = stream;
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Audio clip " + path + " could not be read");
    return nullptr;
  }
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    Log::Error("Audio clip " + path + " is not a WAV file");
    return nullptr;
  }
  int channels = 0, frequency = 0, blockAlign = 0, format = 0;
  bool haveFormat = false;
  // Each pass reads one 8-byte chunk header, then handles or skips the body. The cap bounds the
  // work on a file made up of very many tiny chunks.
  for (int chunks = 0; chunks < 4096; ++chunks) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    uint32_t size = Le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      format = Le16(fmt);
      channels = Le16(fmt + 2);
      // Clamped so that the cast cannot turn a huge rate negative.
      frequency = static_cast<int>(std::min<uint32_t>(Le32(fmt + 4), 0x7fffffff));
      blockAlign = Le16(fmt + 12);
      haveFormat = true;
      // Skips what is left of a longer format chunk. Chunks are padded to an even length and size
      // leaves out the pad byte, so a size of 17 skips 1 + 1 bytes after the 16 already read.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      // The frame size comes from the format chunk, so data that arrives before it cannot be
      // measured and the file counts as damaged.
      if (!haveFormat) break;
      if ((format != 1 && format != 3 && format != 0xFFFE) || channels <= 0 || frequency <= 0 || blockAlign <= 0) {
        Log::Error("Audio clip " + path + " has an unsupported WAV format");
        return nullptr;
      }
      // blockAlign is the bytes of one frame across its channels: 176400 bytes at 4 per frame give
      // 44100 frames. The division drops a trailing partial frame, and a result of 0 is refused by
      // Create.
      auto clip = Create(FileStem(path), static_cast<int64_t>(size / static_cast<uint32_t>(blockAlign)), channels,
                         frequency);
      if (clip) clip->path_ = path;
      return clip;
    } else {
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
    if (!in) break;
  }
  Log::Error("Audio clip " + path + " is a damaged WAV file (no format or data chunk)");
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromText(std::string_view text, const std::string& source) {
  std::string error;
  std::optional<Json> doc = ParseJson(text, error);
  if (!doc || !doc->is_object()) {
    Log::Error("Audio clip " + source + (doc ? std::string(" is not a JSON object") : ": " + error));
    return nullptr;
  }
  const Json& j = *doc;
  // Returns whether the key is present, not whether its value is usable. A missing key leaves out
  // at its default; a bad value is logged, sets out to -1 and still returns true. The -1 then
  // fails the range checks below, unless it is a length that "samples" overrides.
  auto number = [&](const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      Log::Error("Audio clip " + source + ": \"" + key + "\" must be a number");
      out = -1;
      return true;
    }
    out = it->get<double>();
    return true;
  };
  std::string name = FileStem(source);
  if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
  double frequency = 44100, channels = 1, samples = -1, seconds = -1;
  number("frequency", frequency);
  number("channels", channels);
  bool haveSamples = number("samples", samples);
  bool haveSeconds = number("length", seconds);
  if (!haveSamples && !haveSeconds) {
    Log::Error("Audio clip " + source + ": needs \"samples\" or \"length\"");
    return nullptr;
  }
  // These bounds also keep the frame count computed below, and the casts to int, within range.
  if (frequency < 1 || frequency > 1e7 || channels < 1 || channels > 64) {
    Log::Error("Audio clip " + source + ": frequency or channels out of range");
    return nullptr;
  }
  // "samples" wins when both are given. Otherwise 0.5 s at 44100 Hz becomes 22050 frames, while a
  // length outside the accepted range becomes -1 and fails the next check.
  if (!haveSamples) samples = seconds > 0 && seconds < 1e7 ? std::llround(seconds * frequency) : -1;
  // A positive length can still fail here: 0.00001 s at 44100 Hz rounds to 0 frames.
  if (samples < 1 || samples > 9e15) {
    Log::Error("Audio clip " + source + ": the length must be positive");
    return nullptr;
  }
  auto clip = Create(name, static_cast<int64_t>(samples), static_cast<int>(channels), static_cast<int>(frequency));
  if (clip) clip->path_ = source;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  // Ignores case in the path only, so "HIT.WAV" matches ".wav" but ext itself must be given in
  // lower case.
  auto ends = [&](const char* ext) {
    size_t n = std::strlen(ext);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
    return true;
  };
  if (ends(".wav")) return LoadWav(path);
  if (ends(".json")) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Log::Error("Audio clip " + path + " could not be read");
      return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadFromText(ss.str(), path);
  }
  Log::Error("Audio clip " + path + ": unsupported file type");
  return nullptr;
}

}  // namespace engine
