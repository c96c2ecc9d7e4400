#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

namespace audio_test {

using test_support::LogCapture;

// A fresh world per test; frames of a quarter second so that times add up exactly.
class AudioTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.25f;
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
  void Frame(float dt = kDt) { engine::World::Current().Step(dt); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // A clip of the given seconds at 8 kHz (a power of two per quarter second: exact positions).
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
    return engine::AudioClip::Create(name, static_cast<int64_t>(seconds * 8192), 1, 8192);
  }
  static engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip, const std::string& name = "Speaker") {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* s = go->AddComponent<engine::AudioSource>();
    s->set_playOnAwake(false);
    s->set_clip(std::move(clip));
    return s;
  }
  LogCapture log;
};

}  // namespace audio_test
