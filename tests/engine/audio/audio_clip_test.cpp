/*
 * Builds WAV and JSON clip data in memory, hands it to AudioClip and checks the reported shape,
 * name and path, or the null result and its logged error. Wav assembles a complete RIFF image with
 * Put16 and Put32, and WriteTemp puts it on disk because Load takes a path. The loops remove each
 * file once it has been checked. JSON goes through such a file or straight into LoadFromText.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/audio_fixture.h"

using namespace engine;
using audio_test::AudioTest;

namespace {

// Least significant byte first, as RIFF requires, whatever the byte order of the host: 0x0102
// becomes 02 01 00 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// A WAV file with an extra chunk before the data, as editors write them.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
  std::string fmt, body;
  Put16(fmt, format);
  Put16(fmt, channels);
  Put32(fmt, rate);
  // Bytes per second, for example 22050 * 2 * 16 / 8 = 88200. Dividing last matters for the 4-bit
  // case, where bits / 8 alone would be 0.
  Put32(fmt, rate * channels * bits / 8);
  Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
  Put16(fmt, bits);
  body += "fmt ";
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  body += "LIST";
  Put32(body, 3);
  // The size field says 3 but four bytes follow, so a reader has to skip the pad byte to find the
  // data chunk.
  body += std::string("abc") + '\0';  // odd size, padded
  body += "data";
  uint32_t bytes = frames * channels * bits / 8;
  Put32(body, bytes);
  body += std::string(bytes, '\0');
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
  Put32(out, static_cast<uint32_t>(4 + body.size()));
  out += "WAVE" + body;
  return out;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  // Unique per process: test cases run in parallel.
  auto path = std::filesystem::temp_directory_path() / ("audio_clip_test_" + std::to_string(::getpid()) + "_" + name);
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

}  // namespace

TEST_F(AudioTest, ClipsMadeByCodeNeedAPositiveShape) {
  auto c = AudioClip::Create("Shot", 22050, 2, 44100);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "Shot");
  EXPECT_FLOAT_EQ(c->length(), 0.5f);
  EXPECT_EQ(c->samples(), 22050);
  EXPECT_EQ(c->channels(), 2);
  EXPECT_EQ(c->frequency(), 44100);
  EXPECT_TRUE(c->path().empty());
  EXPECT_EQ(AudioClip::Create("Bad", 0, 1, 44100), nullptr);
  EXPECT_EQ(AudioClip::Create("Bad", 10, 0, 44100), nullptr);
  EXPECT_EQ(AudioClip::Create("Bad", 10, 1, -5), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "must be positive"), 3);
}

TEST_F(AudioTest, WavFilesGiveTheirLengthFromTheHeader) {
  struct Case {
    uint16_t format, channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t frames;
    double seconds;
  };
  // Format 1 is integer PCM and 3 is IEEE float. The seconds are frames / rate: 11025 / 22050 =
  // 0.5.
  const Case cases[] = {{1, 2, 22050, 16, 11025, 0.5}, {1, 1, 8000, 8, 8000, 1.0}, {3, 1, 48000, 32, 12000, 0.25}};
  for (const Case& c : cases) {
    std::string path = WriteTemp("ok.wav", Wav(c.format, c.channels, c.rate, c.bits, c.frames));
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "audio_clip_test_" + std::to_string(::getpid()) + "_ok");
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), c.seconds);
    EXPECT_EQ(clip->path(), path);
    std::filesystem::remove(path);
  }
}

TEST_F(AudioTest, DamagedOrUnsupportedClipFilesAreRefusedWithAnError) {
  std::string good = Wav(1, 1, 8000, 16, 100);
  struct Case {
    std::string name, bytes, error;
  };
  // The cut at 30 bytes falls inside the fmt chunk: 12 bytes of RIFF header and 8 of chunk header
  // leave 10 of its 16 bytes.
  const std::vector<Case> cases = {
      {"text.wav", "hello, not audio", "is not a WAV file"},
      {"cut.wav", good.substr(0, 30), "damaged WAV"},
      {"adpcm.wav", Wav(2, 1, 8000, 4, 100), "unsupported WAV format"},
      {"clip.ogg", "OggS", "unsupported file type"},
      {"clip.json", R"({"frequency": 8000})", "needs \"samples\" or \"length\""},
      {"neg.json", R"({"length": -1})", "the length must be positive"},
      {"broken.json", R"({"length": )", "line 1, column"},
      {"list.json", R"([1, 2])", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio_test::LogCapture capture;
    std::string path = WriteTemp(c.name, c.bytes);
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, c.error), 1);
    std::filesystem::remove(path);
  }
  EXPECT_EQ(AudioClip::Load("/nonexistent/clip.wav"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "could not be read"), 1);
}

TEST_F(AudioTest, JsonClipDescriptionsGiveLengthInSecondsOrSamples) {
  auto a = AudioClip::LoadFromText(R"({"name": "Radio1", "length": 180.5, "frequency": 22050, "channels": 2})");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "Radio1");
  // 180.5 s * 22050 Hz = 3980025 samples.
  EXPECT_EQ(a->samples(), 3980025);
  EXPECT_DOUBLE_EQ(a->lengthSeconds(), 180.5);
  auto b = AudioClip::LoadFromText(R"({"samples": 441})", "data/audio/tick.json");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name(), "tick");
  // No frequency is given, so 441 samples lasting 0.01 s pins the default rate at 44100 Hz.
  EXPECT_DOUBLE_EQ(b->lengthSeconds(), 0.01);
}
