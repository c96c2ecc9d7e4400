/*
 * Follows a volume from the settings to the audio sources. A setter tells the listeners, then
 * stores the value, which also reaches the profile; a mute tells zero and leaves the stored value
 * alone. Controllers multiply what they hear by their own share, while one-shot sounds read the
 * volume as they are played. The manager is made on the first call to instance() and reads the
 * profile then, so a test that needs certain starting volumes must save them before that call.
 */
#include "world/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/gameplay_utils.h"
#include "core/profile/base_profile.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "world/install.h"
#include "world/sound_controllers.h"
#include "world/sound_settings_views.h"

using Type = SoundManager::SoundType;

namespace {
// Keeps the whole series of values told for each type, so a test can also see a missing or an
// extra call. The listeners hold a pointer to this object, so it must not move, and volumes must
// not change through that manager after it is gone.
struct Recorder {
  std::vector<float> sound, game, music;
  void Listen(SoundManager& m) {
    m.AddValueChangeByType(Type::Sound, SoundManager::ValueChanged([this](float v) { sound.push_back(v); }));
    m.AddValueChangeByType(Type::GameSound, SoundManager::ValueChanged([this](float v) { game.push_back(v); }));
    m.AddValueChangeByType(Type::Music, SoundManager::ValueChanged([this](float v) { music.push_back(v); }));
  }
};
}  // namespace

// A fresh world, an empty preference store in a folder of its own and a fresh manager.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("sound-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The path is set before DeleteAll, so the clearing falls on this test's own folder and not on
    // another store.
    engine::Platform::SetPersistentDataPath(dir);
    engine::Prefs::DeleteAll();
    engine::World::Reset();
    SoundManager::Reset();
  }
  void TearDown() override {
    SoundManager::Reset();
    engine::World::Reset();
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    std::error_code ec;
    // With an error code passed in, a folder that can't be removed does not throw out of the
    // teardown.
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

TEST_F(SoundManagerTest, VolumesStartFromTheProfileAndChangesAreWrittenBack) {
  // Saved before the first instance() below, because the manager takes its volumes from the
  // profile when it is made.
  BaseProfile::SetSoundVolume(0.25f);
  BaseProfile::SetMusicVolume(0.75f);
  SoundManager& m = SoundManager::instance();
  EXPECT_FLOAT_EQ(m.GetSoundValue(), 0.25f);
  EXPECT_FLOAT_EQ(m.GetMusicValue(), 0.75f);
  m.SetSoundValue(0.5f);
  m.SetMusicValue(0.125f);
  // Sound is kept as a double, music as a float.
  EXPECT_NE(engine::Prefs::GetString("v1_3_SoundVolume").find("System.Double"), std::string::npos);
  EXPECT_NE(engine::Prefs::GetString("v1_3_MusicVolume").find("System.Single"), std::string::npos);
  // Drops the manager, so the next two values can only come from what the setters saved.
  SoundManager::Reset();
  EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), 0.125f);
}

TEST_F(SoundManagerTest, ListenersHearTheNewValueBeforeItIsStored) {
  SoundManager& m = SoundManager::instance();
  float seen = -1;
  // Reads the manager from inside the call, where the old volume is still in place. A listener
  // that needs the new one must use its argument.
  m.SoundChanged.Add([&](float) { seen = m.GetSoundValue(); });
  m.SetSoundValue(0.3f);
  // 1 is the volume an empty profile starts with.
  EXPECT_FLOAT_EQ(seen, 1.0f);
  EXPECT_FLOAT_EQ(m.GetSoundValue(), 0.3f);
}

TEST_F(SoundManagerTest, PauseMutesOnlyGameSoundAndResumeTellsTheVolumeAgain) {
  SoundManager& m = SoundManager::instance();
  world::Install();  // offers the mute to the core's pause
  // Set before the recorder joins, so this change is not in its lists. Joining does not tell the
  // current value either, which is why the game list below holds just the pause's zero.
  m.SetSoundValue(0.6f);
  Recorder r;
  r.Listen(m);
  GameplayUtils::PauseGame();
  EXPECT_TRUE(m.GameSoundMuted());
  EXPECT_EQ(r.game, (std::vector<float>{0.0f}));
  // Muting game sound tells the plain sound listeners too, but with their unchanged volume of 0.6.
  EXPECT_EQ(r.sound, (std::vector<float>{0.6f}));
  GameplayUtils::ResumeGame();
  EXPECT_EQ(r.game, (std::vector<float>{0.0f, 0.6f}));
  EXPECT_TRUE(r.music.empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SoundManagerTest, MutingMusicTellsZeroAndKeepsTheStoredVolume) {
  SoundManager& m = SoundManager::instance();
  m.SetMusicValue(0.8f);
  Recorder r;
  r.Listen(m);
  m.MusicMuted(true);
  EXPECT_EQ(r.music, (std::vector<float>{0.0f}));
  EXPECT_FLOAT_EQ(m.GetMusicValue(), 0.8f);
  EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.8f);
  m.SoundMuted(true);
  EXPECT_EQ(r.sound, (std::vector<float>{0.0f}));
  // The two mutes are separate: silencing sound still tells game sound listeners the full volume
  // of 1, since their own flag is off.
  EXPECT_EQ(r.game, (std::vector<float>{1.0f}));
}

TEST_F(SoundManagerTest, ATypeOutsideTheThreeCountsAsSoundAndAddsNoListener) {
  SoundManager& m = SoundManager::instance();
  // A value that names none of the three types, to reach the fallback branch.
  const auto other = static_cast<Type>(7);
  m.SetValueByType(0.4f, other);
  EXPECT_FLOAT_EQ(m.GetValueByType(other), 0.4f);
  EXPECT_FLOAT_EQ(m.GetMusicValue(), 1.0f);
  // Adding up the three lists shows a listener that joined the wrong one as well.
  size_t before = m.SoundChanged.size() + m.MusicChanged.size() + m.GameSoundChanged.size();
  m.AddValueChangeByType(other, SoundManager::ValueChanged([](float) {}));
  EXPECT_EQ(m.SoundChanged.size() + m.MusicChanged.size() + m.GameSoundChanged.size(), before);
}

TEST_F(SoundManagerTest, AVolumeToggleStoresZeroWhenOffAndComesBackAtHalf) {
  SoundManager& m = SoundManager::instance();
  m.SetSoundValue(0.9f);
  auto* go = engine::GameObject::Create("SoundToggle");
  auto* toggle = go->AddComponent<engine::Toggle>();
  auto* slider = engine::GameObject::Create("SoundSlider")->AddComponent<engine::Slider>();
  slider->set_value(0.9f);
  auto* view = go->AddComponent<SoundButtonToggle>();
  view->ValueSlider = slider;
  // One frame lets the components start before the toggle is used.
  engine::World::Current().Run(1, 0.02f);
  EXPECT_TRUE(toggle->isOn());
  // Switching off overwrites the stored 0.9 with 0. The old volume is not remembered, so switching
  // on again gives the fixed 0.5.
  view->ToggleAction(false);
  EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.0f);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  view->ToggleAction(true);
  EXPECT_FLOAT_EQ(m.GetSoundValue(), 0.5f);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The manager outlives the screen: a change after the toggle is gone reaches nothing.
  engine::Object::DestroyImmediate(go);
  m.SetSoundValue(0.2f);
  EXPECT_FLOAT_EQ(m.GetSoundValue(), 0.2f);
}

TEST_F(SoundManagerTest, TheSettingsSliderStartsAtTheStoredVolume) {
  SoundManager::instance().SetMusicValue(0.35f);
  auto* go = engine::GameObject::Create("MusicSlider");
  // Kept inactive while it is put together: the controller reads SoundType when it starts, so the
  // type must be set before the object is activated.
  go->SetActive(false);
  auto* slider = go->AddComponent<engine::Slider>();
  go->AddComponent<SoundSliderController>()->SoundType = Type::Music;
  go->SetActive(true);
  EXPECT_FLOAT_EQ(slider->value(), 0.35f);
}

TEST_F(SoundManagerTest, SoundControllersKeepTheirSourcesAtTheirShareOfTheVolume) {
  SoundManager& m = SoundManager::instance();
  m.SetSoundValue(0.5f);
  m.SetMusicValue(0.5f);
  // Makes the source on an inactive object, so a controller added to it gets its fields before it
  // starts and first works out a volume.
  auto source = [](const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<engine::AudioSource>();
  };
  engine::AudioSource* music = source("Music");
  auto* musicController = music->gameObject()->AddComponent<BaseSoundController>();
  musicController->VolumeEffect = 0.8f;
  musicController->IsMusicPlayer = true;
  music->gameObject()->SetActive(true);
  // A music player multiplies its share by both volumes: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(music->volume(), 0.8f * 0.5f * 0.5f);

  engine::AudioSource* engineSound = source("Engine");
  engineSound->gameObject()->AddComponent<BaseSoundController>()->IsInGameSound = true;
  engineSound->gameObject()->SetActive(true);
  GameplayUtils::PauseGame();  // without the start-up registration: nothing to mute through
  world::Install();
  // The same call as two lines above, but the mute is now registered, so this time it reaches the
  // in-game source.
  GameplayUtils::PauseGame();
  EXPECT_FLOAT_EQ(engineSound->volume(), 0.0f);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f * 0.5f * 0.5f);  // plain sound listeners keep the volume
  GameplayUtils::ResumeGame();
  EXPECT_FLOAT_EQ(engineSound->volume(), 0.5f);

  // Several sources, followed only while enabled.
  auto* holder = engine::GameObject::Create("Radio");
  holder->SetActive(false);
  auto* dynamic = holder->AddComponent<BaseDinamicSoundController>();
  dynamic->VolumeEffect = 2.0f;
  engine::AudioSource* a = source("A");
  engine::AudioSource* b = source("B");
  dynamic->sources = {a, b};
  holder->SetActive(true);
  // Share times volume, 2 * 0.5 = 1. At a volume of 0.25 the same share gives 0.5.
  EXPECT_FLOAT_EQ(a->volume(), 1.0f);
  m.SetSoundValue(0.25f);
  EXPECT_FLOAT_EQ(b->volume(), 0.5f);
  holder->SetActive(false);
  m.SetSoundValue(0.1f);
  // Still the volume from before the holder was switched off; a controller that went on listening
  // would have set 2 * 0.1 = 0.2.
  EXPECT_FLOAT_EQ(b->volume(), 0.5f);
  engine::Object::DestroyImmediate(music->gameObject());
  m.SetSoundValue(0.3f);  // the controller of a destroyed source does nothing
  EXPECT_FLOAT_EQ(engineSound->volume(), 0.3f);
}

// Game sound has a mute of its own but shares the sound volume, hence 0.4 for both. A one-shot of
// music plays at the plain music volume, 0.9, and is not multiplied by the sound volume as a music
// controller's source is.
TEST_F(SoundManagerTest, OneShotsPlayAtTheVolumeOfTheirTypeAndSilentWhileItIsMuted) {
  auto clip = engine::AudioClip::Create("Hit", 44100, 1, 44100);
  struct Case {
    const char* name;
    Type type;
    bool soundMuted, gameSoundMuted, musicMuted;
    float volume;
  };
  const Case cases[] = {
      {"sound", Type::Sound, false, false, false, 0.4f},
      {"music", Type::Music, false, false, false, 0.9f},
      {"game sound", Type::GameSound, false, false, false, 0.4f},
      {"sound muted", Type::Sound, true, false, false, 0.0f},
      {"music muted (an advertisement)", Type::Music, false, false, true, 0.0f},
      {"game sound muted (a pause)", Type::GameSound, false, true, false, 0.0f},
      {"a pause leaves plain sound audible", Type::Sound, false, true, true, 0.4f},
      {"muted sound leaves music audible", Type::Music, true, true, false, 0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the sources of the case before, so the search below finds just the one this case
    // plays.
    engine::World::Reset();
    SoundManager::Reset();
    SoundManager& m = SoundManager::instance();
    m.SetSoundValue(0.4f);
    m.SetMusicValue(0.9f);
    m.SoundMuted(c.soundMuted);
    m.GameSoundMuted(c.gameSoundMuted);
    m.MusicMuted(c.musicMuted);
    SoundManager::PlaySoundAtPosition(clip, engine::Vector3(1, 0, 0), c.type);
    auto played = engine::FindObjectsOfType<engine::AudioSource>();
    // A muted one-shot still makes its source, only at volume 0. The assertion stops here if there
    // is none, before the first element is read.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0]->volume(), c.volume);
  }
}

TEST_F(SoundManagerTest, AddingAListenerReturnsTheListItJoined) {
  SoundManager& m = SoundManager::instance();
  auto none = SoundManager::ValueChanged([](float) {});
  // Addresses are compared, so a returned copy of the list would fail.
  EXPECT_EQ(&m.AddValueChangeByType(Type::Sound, none), &m.SoundChanged);
  EXPECT_EQ(&m.AddValueChangeByType(Type::Music, none), &m.MusicChanged);
  EXPECT_EQ(&m.AddValueChangeByType(Type::GameSound, none), &m.GameSoundChanged);
  // An unknown type also gets the sound list back, although its listener was not added, so the
  // caller has a valid list in either case.
  EXPECT_EQ(&m.AddValueChangeByType(static_cast<Type>(7), none), &m.SoundChanged);
}

TEST_F(SoundManagerTest, AMusicPlayerFollowsTheMusicVolumeAndItsMute) {
  SoundManager& m = SoundManager::instance();
  m.SetSoundValue(0.5f);
  m.SetMusicValue(0.5f);
  auto* go = engine::GameObject::Create("Music");
  go->SetActive(false);
  auto* source = go->AddComponent<engine::AudioSource>();
  auto* controller = go->AddComponent<BaseSoundController>();
  controller->VolumeEffect = 0.8f;
  controller->IsMusicPlayer = true;
  go->SetActive(true);
  struct Step {
    const char* name;
    std::function<void()> act;
    float volume;
  };
  // The steps build on each other. After the first the volume is 0.8 * 0.5 * 0.25 = 0.1, and
  // raising sound to 1 makes it 0.2. While music is muted, a change of sound must not bring the
  // source back. Unmuting then uses the sound volume set during the mute, 0.5, and gives 0.1
  // again.
  const Step steps[] = {
      {"music volume changed", [&] { m.SetMusicValue(0.25f); }, 0.8f * 0.5f * 0.25f},
      {"sound volume changed", [&] { m.SetSoundValue(1.0f); }, 0.8f * 1.0f * 0.25f},
      {"music muted", [&] { m.MusicMuted(true); }, 0.0f},
      {"sound changed while music is muted", [&] { m.SetSoundValue(0.5f); }, 0.0f},
      {"music unmuted", [&] { m.MusicMuted(false); }, 0.8f * 0.5f * 0.25f},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_FLOAT_EQ(source->volume(), s.volume);
  }
}

TEST_F(SoundManagerTest, ControllersStartingWhileMutedStartSilentAndTakeTheVolumeOnUnmute) {
  struct Case {
    const char* name;
    bool dynamic, inGameSound, musicPlayer;
    // Sets or clears the one mute that the controller of this case should obey.
    std::function<void(SoundManager&, bool)> mute;
  };
  const Case cases[] = {
      {"game sound during a pause", false, true, false, [](SoundManager& m, bool on) { m.GameSoundMuted(on); }},
      {"plain sound muted", false, false, false, [](SoundManager& m, bool on) { m.SoundMuted(on); }},
      {"music player with music muted", false, false, true, [](SoundManager& m, bool on) { m.MusicMuted(on); }},
      {"several sources during a pause", true, true, false, [](SoundManager& m, bool on) { m.GameSoundMuted(on); }},
      {"several music sources with music muted", true, false, true,
       [](SoundManager& m, bool on) { m.MusicMuted(on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    SoundManager::Reset();
    SoundManager& m = SoundManager::instance();
    m.SetSoundValue(0.5f);
    m.SetMusicValue(0.5f);
    // Muted before the source exists, so the controller hears no change and has to ask for the
    // mute itself when it starts.
    c.mute(m, true);
    auto* go = engine::GameObject::Create("Source");
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    if (c.dynamic) {
      auto* d = go->AddComponent<BaseDinamicSoundController>();
      d->IsInGameSound = c.inGameSound;
      d->IsMusicPlayer = c.musicPlayer;
      // This kind drives the sources it is given, so the list must be filled before activation.
      d->sources = {source};
    } else {
      auto* d = go->AddComponent<BaseSoundController>();
      d->IsInGameSound = c.inGameSound;
      d->IsMusicPlayer = c.musicPlayer;
    }
    go->SetActive(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    c.mute(m, false);
    // Neither controller sets a share here, so the volumes alone decide: a music player gets 0.5 *
    // 0.5 = 0.25, the others 0.5.
    EXPECT_FLOAT_EQ(source->volume(), c.musicPlayer ? 0.25f : 0.5f);
  }
}

TEST_F(SoundManagerTest, AManagerLastsAcrossSceneLoadsAndGoesWithItsWorld) {
  // Has to come before the first instance(), which would make a manager.
  EXPECT_EQ(SoundManager::Find(), nullptr);  // no lookup makes one
  SoundManager& m = SoundManager::instance();
  EXPECT_EQ(SoundManager::Find(), &m);
  Recorder heard;
  heard.Listen(m);
  m.SetSoundValue(0.4f);
  m.GameSoundMuted(true);
  engine::World::Current().CreateScene("Next");  // a scene load keeps the manager, its flags and listeners
  EXPECT_EQ(&SoundManager::instance(), &m);
  EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
  // Counted before the world goes, to compare with the count after the new manager's change.
  const size_t heardBefore = heard.sound.size();
  // The manager goes with its world, so m must not be used from here on. The new one starts with
  // its mutes off, and only the saved volume carries over.
  engine::World::Reset();
  EXPECT_EQ(SoundManager::Find(), nullptr);
  SoundManager& fresh = SoundManager::instance();
  EXPECT_FALSE(fresh.GameSoundMuted());
  EXPECT_FLOAT_EQ(fresh.GetSoundValue(), 0.4f);  // from the profile
  fresh.SetSoundValue(0.6f);
  EXPECT_EQ(heard.sound.size(), heardBefore);  // the old world's listeners are gone
}
