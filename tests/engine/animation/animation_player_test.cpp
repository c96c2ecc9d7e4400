#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "tests/engine/animation/animation_fixture.h"

using namespace engine;
using anim_test::AnimationTest;

TEST_F(AnimationTest, PropPlayerPlaysItsDefaultClipOnEnableAndLoopsOrStops) {
  GameObject* prop = GameObject::Create("Fan");
  prop->SetActive(false);
  auto* anim = prop->AddComponent<Animation>();
  auto spin = AnimationClip::Create("Spin", 1.0f, true);
  auto wobble = AnimationClip::Create("Wobble", 0.5f, false);
  anim->set_clip(spin);
  anim->AddClip(wobble, "Wobble");
  EXPECT_EQ(anim->GetClipCount(), 2);
  EXPECT_FALSE(anim->isPlaying());

  prop->SetActive(true);  // plays automatically
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  Frames(12);
  EXPECT_TRUE(anim->IsPlaying("Spin"));  // a looping clip keeps playing
  EXPECT_FLOAT_EQ((*anim)["Spin"]->time(), 1.5f);
  EXPECT_FLOAT_EQ((*anim)["Spin"]->normalizedTime(), 1.5f);

  // Playing another clip stops the first; a clip that plays once stops at its end.
  EXPECT_TRUE(anim->Play("Wobble"));
  EXPECT_FALSE(anim->IsPlaying("Spin"));
  Frames(3);
  EXPECT_TRUE(anim->isPlaying());
  Frame();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ((*anim)["Wobble"]->time(), 0.0f);

  // Wrap modes: clamp forever keeps the clip playing past its end; speed scales time.
  (*anim)["Wobble"]->set_wrapMode(WrapMode::ClampForever);
  (*anim)["Wobble"]->set_speed(2);
  anim->Play("Wobble");
  Frames(4);
  EXPECT_TRUE(anim->IsPlaying("Wobble"));
  EXPECT_FLOAT_EQ((*anim)["Wobble"]->time(), 1.0f);

  // Disabled, it holds; Stop ends everything; unknown names are refused.
  anim->set_enabled(false);
  Frame();
  EXPECT_FLOAT_EQ((*anim)["Wobble"]->time(), 1.0f);
  anim->set_enabled(true);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "no clip named \"Nope\""), 1);
}

TEST_F(AnimationTest, PropPlayerWithoutAutomaticPlayWaitsAndCopiesKeepClips) {
  GameObject* prop = GameObject::CreateTemplate("Door");
  auto* anim = prop->AddComponent<Animation>();
  anim->set_playAutomatically(false);
  anim->set_clip(AnimationClip::Create("Open", 1.0f));
  GameObject* door = Instantiate(prop);
  auto* copy = door->GetComponent<Animation>();
  ASSERT_NE(copy, anim);
  EXPECT_EQ(copy->GetClipCount(), 1);
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_TRUE(copy->Play());
  Frames(2);
  EXPECT_FLOAT_EQ((*copy)["Open"]->time(), 0.25f);
  EXPECT_FLOAT_EQ((*anim)["Open"]->time(), 0.0f);  // the template never plays
}
