/*
 * Steps the world in quarter-second frames and checks the playing state and time that AudioSource
 * reports, and the gain and voices that reach the audio backend. The audio clock moves only when a
 * frame is stepped or Advance is called, so expected times count from the end of the last frame.
 * Listener volume, listener pause, time scale and the backend are set through static calls and
 * reach beyond a single source. Near the end, one test drives a HeadlessAudioBackend without any
 * source, and another installs a RecordingBackend to see what sources ask of a device.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "tests/engine/audio/audio_fixture.h"

using namespace engine;
using audio_test::AudioTest;

TEST_F(AudioTest, PlaybackTimeAdvancesWithTheAudioClockAndStopsAtTheClipsEnd) {
  AudioSource* s = Source(Clip("Hit", 1.0));
  EXPECT_FLOAT_EQ(s->clip()->length(), 1.0f);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Frames(3);
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0.75);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  // 0.75 s at the fixture's 8192 Hz is 6144 samples exactly.
  EXPECT_EQ(s->timeSamples(), 6144);
  EXPECT_TRUE(s->isPlaying());
  Frame();
  EXPECT_FALSE(s->isPlaying());
  // The fourth frame reaches the 1 s end exactly. A clip that has finished reports time 0, not its
  // length.
  EXPECT_FLOAT_EQ(s->time(), 0.0f);

  // Real time drives it: a stopped game clock does not stop sound; pitch scales it.
  Time::set_timeScale(0);
  s->set_pitch(2);
  s->Play();
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  Time::set_timeScale(1);

  // Looping wraps around the end and keeps playing.
  s->set_pitch(1);
  // Playback is still at 0.5 s here, so three more frames lead to 1.25 s, which wraps to 0.25 s.
  s->set_loop(true);
  Frames(3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
}

TEST_F(AudioTest, ScheduledPlayStartsExactlyOnTheAudioClock) {
  AudioSource* s = Source(Clip("Beat", 2.0));
  Frame();  // the clock is at 0.25
  double now = AudioSettings::dspTime();
  // The start is at 0.55 on the clock. The next frame ends at 0.5, still before it, and the one
  // after at 0.75, which is 0.2 s into the clip.
  s->PlayScheduled(now + 0.3);
  EXPECT_TRUE(s->isPlaying());  // waiting counts as playing
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Frame();  // the start passed 0.2 s before the end of this frame
  EXPECT_FLOAT_EQ(s->time(), 0.2f);

  // The end lies at 0.75 + 0.4 = 1.15: the frame ending at 1.0 still plays, and the one ending at
  // 1.25 has passed it.
  s->SetScheduledEndTime(AudioSettings::dspTime() + 0.4);
  Frame();
  EXPECT_TRUE(s->isPlaying());
  Frame();
  EXPECT_FALSE(s->isPlaying());

  // A delay, in seconds or in samples at 44.1 kHz, is scheduling from now; the start can move.
  s->PlayDelayed(0.5f);
  // Two frames end exactly on the start time, so the position is still 0.
  Frames(2);
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->Stop();
  s->Play(uint64_t{22050});
  // Brings the start forward from 0.5 s to 0.25 s ahead. With the first delay, the time after two
  // frames would still be 0.
  s->SetScheduledStartTime(AudioSettings::dspTime() + 0.25);
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
}

TEST_F(AudioTest, PauseHoldsTheTimeAndPlayResumesRestartsOrStartsWhereSet) {
  AudioSource* s = Source(Clip("Track", 4.0));
  s->Play();
  Frames(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->UnPause();
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.75f);

  s->Pause();
  s->Play();  // resumes a paused clip
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 1.0f);
  s->Play();  // restarts a playing one
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.25f);

  // Seeking while playing, and starting from a set position (a radio resuming a station).
  s->set_time(3.0f);
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 3.25f);
  s->Stop();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  s->set_time(1.5f);
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  s->Play();
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 1.75f);
  // A position past the end is clamped to the clip's length of 4 s.
  s->set_time(99);
  EXPECT_FLOAT_EQ(s->time(), 4.0f);

  // A new clip stops and rewinds.
  s->set_clip(Clip("Other", 1.0));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsPlayOverTheMainClipAndStopWithTheSource) {
  AudioSource* s = Source(Clip("Engine", 4.0));
  auto step = Clip("Step", 0.5);
  s->PlayOneShot(step, 0.5f);
  EXPECT_TRUE(s->isPlaying());  // a one-shot alone counts
  EXPECT_EQ(s->oneShotCount(), 1);
  // Two frames cover the 0.5 s clip exactly, after which the one-shot is dropped without a call to
  // Stop.
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_FLOAT_EQ(s->time(), 0.0f);  // the main clip never played

  s->Play();
  s->PlayOneShot(step);
  s->PlayOneShot(step);
  EXPECT_EQ(s->oneShotCount(), 2);
  Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.25f);  // one-shots leave the main clip alone
  s->Stop();
  EXPECT_EQ(s->oneShotCount(), 0);
  // Stop has to release three voices here: the main clip and both one-shots.
  EXPECT_EQ(AudioSettings::backend().voiceCount(), 0);

  s->PlayOneShot(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "null clip"), 1);
}

TEST_F(AudioTest, VolumeMuteGroupsListenerAndDistanceShapeTheOutputGain) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  auto radio = mixer->AddGroup("Radio", music.get());
  EXPECT_EQ(radio->path(), "Master/Music/Radio");
  EXPECT_EQ(mixer->FindMatchingGroups("Music/Radio").front(), radio);
  // Radio's path contains Music too, yet only one group is found, and the partial name below finds
  // none: whole path segments count, not substrings.
  EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 1u);
  EXPECT_TRUE(mixer->FindMatchingGroups("usic").empty());
  EXPECT_EQ(radio->audioMixer(), mixer);

  AudioSource* s = Source(Clip("Song", 4.0));
  s->set_volume(0.5f);
  s->set_outputAudioMixerGroup(radio);
  music->set_volume(0.5f);
  AudioListener::set_volume(0.8f);
  // Radio inherits the 0.5 of its parent group Music, so the product is source * group * listener
  // = 0.2.
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.5f * 0.5f * 0.8f);
  s->set_ignoreListenerVolume(true);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.25f);
  // Muting the master silences a group two levels below it.
  mixer->master()->set_mute(true);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
  mixer->master()->set_mute(false);
  s->set_mute(true);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
  s->set_mute(false);
  s->set_outputAudioMixerGroup(nullptr);

  // 3D: heard from the listener, 10 m away, between 1 and 20 m.
  GameObject::Create("Camera")->AddComponent<AudioListener>();
  s->transform()->set_position({10, 0, 0});
  s->set_spatialBlend(1);
  s->set_minDistance(1);
  s->set_maxDistance(20);
  struct Case {
    AudioRolloffMode mode;
    float blend;
    float expected;
  };
  // At 10 m the logarithmic factor is minimum / distance = 1 / 10, and the linear one is 1 - (10 -
  // 1) / (20 - 1). A spatial blend of 0.5 averages the full and the attenuated gain: 0.5 * 0.55 =
  // 0.275.
  const Case cases[] = {{AudioRolloffMode::Logarithmic, 1, 0.5f * 0.1f},
                        {AudioRolloffMode::Linear, 1, 0.5f * (1 - 9.0f / 19.0f)},
                        {AudioRolloffMode::Logarithmic, 0.5f, 0.5f * (0.5f + 0.5f * 0.1f)}};
  for (const Case& c : cases) {
    s->set_rolloffMode(c.mode);
    s->set_spatialBlend(c.blend);
    EXPECT_NEAR(s->effectiveVolume(), c.expected, 1e-6f);
  }
  s->transform()->set_position({0.5f, 0, 0});  // within the minimum distance
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.5f);

  // The voice follows: the backend gets the gain after the frame's movement.
  s->Play();
  s->transform()->set_position({10, 0, 0});
  Frame();
  // This is the first voice started in the test, hence id 1. The last case's logarithmic mode and
  // 0.5 blend still apply, and the source moved after Play, so the gain must have been updated
  // during the frame.
  EXPECT_NEAR(AudioSettings::backend().State(1).params.gain, 0.5f * (0.5f + 0.5f * 0.1f), 1e-6f);
}

TEST_F(AudioTest, ListenerPauseStopsTimeExceptForSourcesThatIgnoreIt) {
  AudioSource* game = Source(Clip("Game", 4.0), "Game");
  AudioSource* menu = Source(Clip("Menu", 4.0), "Menu");
  menu->set_ignoreListenerPause(true);
  game->Play();
  menu->Play();
  Frame();
  AudioListener::set_pause(true);
  Frames(2);
  EXPECT_FLOAT_EQ(game->time(), 0.25f);
  EXPECT_FLOAT_EQ(menu->time(), 0.75f);
  // A source held by the listener's pause still counts as playing, unlike one stopped by its own
  // Pause.
  EXPECT_TRUE(game->isPlaying());
  AudioListener::set_pause(false);
  Frame();
  EXPECT_FLOAT_EQ(game->time(), 0.5f);
}

TEST_F(AudioTest, EnablingPlaysOnAwakeDisablingStopsAndDisabledSourcesRefuseToPlay) {
  GameObject* go = GameObject::Create("Radio");
  // The object is inactive while the clip is assigned, so that activating it later is what
  // triggers play on awake. The fixture's Source helper is not used because it turns that setting
  // off.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->set_clip(Clip("Jingle", 2.0));
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning, "can not play a disabled audio source"), 1);

  go->SetActive(true);  // plays on awake
  EXPECT_TRUE(s->isPlaying());
  Frame();
  // A copy plays from its own start.
  GameObject* copy = Instantiate(go);
  Frame();
  // The copy was made when the original stood at 0.25 s. One shared frame later they differ by
  // that amount, so the position was not copied.
  EXPECT_FLOAT_EQ(copy->GetComponent<AudioSource>()->time(), 0.25f);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);

  s->set_enabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->set_playOnAwake(false);
  s->set_enabled(true);
  EXPECT_FALSE(s->isPlaying());
  Object::DestroyImmediate(copy);
  EXPECT_EQ(AudioSettings::backend().voiceCount(), 0);
}

TEST_F(AudioTest, PlayClipAtPointPlaysA3DSoundThatRemovesItselfWhenDone) {
  AudioSource::PlayClipAtPoint(Clip("Boom", 0.5), {3, 0, 4}, 0.7f);
  GameObject* go = GameObject::Find("One shot audio");
  ASSERT_NE(go, nullptr);
  auto* s = go->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(s->volume(), 0.7f);
  EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 4));
  // Two frames play the 0.5 s clip, and the third leaves time for the object to be removed.
  Frames(3);
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
  EXPECT_EQ(AudioSettings::backend().voiceCount(), 0);
}

TEST_F(AudioTest, HeadlessVoicesKeepExactPositionsForEveryPitchAndEnd) {
  struct Case {
    const char* name;
    float pitch;
    bool loop;
    double start, end;  // audio clock
    int frames;
    VoiceStatus status;
    double position;
  };
  const double never = AudioBackend::kNever;
  // Negative pitch runs down from position 0: a looping voice wraps to 1 - 0.25 = 0.75, while one
  // that does not loop stops at once. A start at 0.1 leaves 0.15 s of the first frame. Stopped
  // voices report position 0.
  const Case cases[] = {
      {"plain", 1, false, 0, never, 3, VoiceStatus::Playing, 0.75},
      {"reaches the end", 1, false, 0, never, 4, VoiceStatus::Stopped, 0},
      {"loops", 1, true, 0, never, 5, VoiceStatus::Playing, 0.25},
      {"double speed", 2, false, 0, never, 1, VoiceStatus::Playing, 0.5},
      {"backwards loops from the end", -1, true, 0, never, 1, VoiceStatus::Playing, 0.75},
      {"backwards stops at the start", -1, false, 0, never, 1, VoiceStatus::Stopped, 0},
      {"starts within a frame", 1, false, 0.1, never, 1, VoiceStatus::Playing, 0.15},
      {"waits for its start", 1, false, 0.6, never, 2, VoiceStatus::Scheduled, 0},
      {"ends on its end time", 1, true, 0, 0.6, 3, VoiceStatus::Stopped, 0},
      {"zero pitch holds", 0, false, 0, never, 2, VoiceStatus::Playing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case puts the clock back at 0, which the absolute start and end times
    // rely on.
    HeadlessAudioBackend b;
    auto clip = Clip("c", 1.0);
    VoiceParams p;
    p.pitch = c.pitch;
    p.loop = c.loop;
    VoiceId id = b.Start(clip, 0, c.start, p);
    b.SetEndTime(id, c.end);
    for (int i = 0; i < c.frames; ++i) b.Advance(0.25);
    VoiceState s = b.State(id);
    EXPECT_EQ(s.status, c.status);
    EXPECT_NEAR(s.position, c.position, 1e-12);
  }
  HeadlessAudioBackend b;
  // An id that was never issued reads as stopped, and a null clip gets id 0 instead of a voice.
  EXPECT_EQ(b.State(42).status, VoiceStatus::Stopped);
  EXPECT_EQ(b.Start(nullptr, 0, 0, {}), 0u);
}

namespace {
// Records what the sources ask of an output device.
class RecordingBackend : public AudioBackend {
 public:
  double dspTime() const override { return clock; }
  int outputSampleRate() const override { return 44100; }
  void Advance(double s) override { clock += s; }
  VoiceId Start(std::shared_ptr<const AudioClip> clip, double, double startTime, const VoiceParams& p) override {
    starts.push_back(clip->name() + "@" + std::to_string(startTime));
    lastGain = p.gain;
    // Ids begin at 1, which keeps them apart from the 0 that the headless backend returns when it
    // starts nothing.
    return ++next;
  }
  void SetParams(VoiceId, const VoiceParams& p) override { lastGain = p.gain; }
  void Seek(VoiceId, double) override {}
  void SetStartTime(VoiceId, double) override {}
  void SetEndTime(VoiceId, double) override {}
  void Free(VoiceId) override { ++frees; }
  VoiceState State(VoiceId) const override {
    VoiceState s;
    // Voices here never finish by themselves, so a voice ends only when its source frees it.
    s.status = VoiceStatus::Playing;
    return s;
  }
  int voiceCount() const override { return 0; }
  // Starting away from zero shows that dspTime is read from this backend and not carried over from
  // the one before.
  double clock = 10;
  VoiceId next = 0;
  std::vector<std::string> starts;
  float lastGain = -1;
  int frees = 0;
};
}  // namespace

TEST_F(AudioTest, ADeviceBackendReceivesTheSourcesVoicesAndClock) {
  AudioSource* s = Source(Clip("Song", 4.0));
  s->Play();
  auto backend = std::make_unique<RecordingBackend>();
  // Ownership moves to AudioSettings below, so this pointer is usable only while that backend
  // stays installed.
  RecordingBackend* rec = backend.get();
  AudioSettings::SetBackend(std::move(backend));
  EXPECT_FALSE(s->isPlaying());  // stopped by the switch
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 10.0);
  s->PlayScheduled(12);
  // Set after the voice was started and checked before any frame, so the new gain must reach the
  // backend immediately.
  s->set_volume(0.25f);
  EXPECT_EQ(rec->starts, (std::vector<std::string>{"Song@" + std::to_string(12.0)}));
  EXPECT_FLOAT_EQ(rec->lastGain, 0.25f);
  Frame();
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 10.25);
  s->Stop();
  // Just one: the voice playing before the switch was never started on this backend.
  EXPECT_EQ(rec->frees, 1);
}
