/*
 * Plays a generated sine through the SDL backend and checks both what the backend reports and the
 * samples that reached the disk driver's file. The fixture sets the driver variables before the
 * test opens the backend, and the backend is destroyed before the file is read back. The cases
 * share one 0.2 second clip and differ in pitch and start delay.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/desktop/sdl_audio_backend.h"

namespace {

namespace fs = std::filesystem;
using engine::desktop::SdlAudioBackend;

// A mono 16-bit WAV of a sine at half amplitude.
void WriteSine(const fs::path& path, int rate, double seconds) {
  auto n = static_cast<uint32_t>(rate * seconds);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size counts what follows its own field: 36 header bytes plus two per sample, so 4800
  // samples give 9636.
  u32(36 + n * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(n * 2);
  // Going through int16_t keeps the bit pattern of negative samples. The amplitude 16384 of 32768
  // is the 0.5 peak checked later.
  for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(16384 * std::sin(i * 0.05))));
}

struct PlayCase {
  float pitch;
  double startDelay;  // seconds after the clock's time at the call
  // The clip's 0.2 seconds divided by the pitch, so pitch 2 gives 0.1.
  double heardSeconds;
};

class DeviceAudio : public ::testing::TestWithParam<PlayCase> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("desktop-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // SDL's disk driver writes what the device plays to a file, in real time.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    unsetenv("SDL_AUDIODRIVER");
  }
  fs::path dir;
};

// The device plays the clip's samples for the clip's length / pitch, from its start time, and
// the voice then reads stopped.
TEST_P(DeviceAudio, PlaysTheClipForItsLengthFromItsStartTime) {
  const PlayCase& c = GetParam();
  WriteSine(dir / "tone.wav", 24000, 0.2);
  auto clip = engine::AudioClip::Load((dir / "tone.wav").string());
  ASSERT_TRUE(clip);
  std::string why;
  auto backend = SdlAudioBackend::Open(&why);
  ASSERT_TRUE(backend) << why;
  const int rate = backend->outputSampleRate();
  double start = backend->dspTime() + c.startDelay;
  engine::VoiceParams params;
  params.pitch = c.pitch;
  engine::VoiceId id = backend->Start(clip, 0, start, params);
  // Waits at most about 3 seconds (300 times 10 ms), so a voice that never stops fails the checks
  // below instead of hanging the run.
  for (int i = 0; i < 300 && backend->State(id).status != engine::VoiceStatus::Stopped; ++i) SDL_Delay(10);
  engine::VoiceState end = backend->State(id);
  EXPECT_EQ(end.status, engine::VoiceStatus::Stopped);
  EXPECT_EQ(end.position, 0.0);
  EXPECT_GE(backend->dspTime(), start + c.heardSeconds);
  backend.reset();

  std::vector<float> samples;
  {
    std::ifstream again(dir / "out.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(again)), {});
    samples.resize(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  }
  ASSERT_GT(samples.size(), 0u);
  long first = -1, last = -1;
  float peak = 0;
  // Samples are interleaved stereo floats, so the step is two and i / 2 is the frame number, which
  // divided by the rate gives seconds.
  for (size_t i = 0; i < samples.size(); i += 2) {
    if (std::fabs(samples[i]) > 1e-4f) {
      if (first < 0) first = static_cast<long>(i / 2);
      last = static_cast<long>(i / 2);
    }
    peak = std::max(peak, std::fabs(samples[i]));
    EXPECT_EQ(samples[i], samples[i + 1]);  // a mono clip on both channels
  }
  ASSERT_GE(first, 0) << "nothing was heard";
  EXPECT_NEAR(peak, 0.5f, 0.02f);
  // Compares a position in the file with a dspTime value, so the two must share the same zero.
  EXPECT_NEAR(static_cast<double>(first) / rate, start, 0.03);
  EXPECT_NEAR(static_cast<double>(last - first) / rate, c.heardSeconds, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DeviceAudio,
                         ::testing::Values(PlayCase{1.0f, 0.0, 0.2}, PlayCase{2.0f, 0.0, 0.1},
                                           PlayCase{1.0f, 0.15, 0.2}));

}  // namespace
