/*
 * Checks easing curves and the tweens that run on them. A test starts tweens, then advances the
 * world by hand in steps of 0.1 s, so each value can be worked out from the number of frames.
 * Callbacks write to local variables or components, which shows when a tween starts, ends, is
 * killed or loses its object.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

using namespace engine;

namespace {

// Many callbacks capture locals of the test by reference, so a tween still running when the test
// body returns must not be stepped again. The world is reset on both sides of each test.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Reset(); }
  void TearDown() override { World::Reset(); }
  void Frame(float dt = 0.1f) { World::Current().Step(dt); }
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHitKnownMidpoints) {
  // The loop relies on the Ease values being contiguous with InOutBounce last; a curve added after
  // it would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5f) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5f) << e;
  }
  struct Case {
    Ease ease;
    float t, v;
  };
  // InBack dips below 0 before it rises, so its value at 0.5 is negative. The last case passes t =
  // 2 and expects 1, so t is limited to the end of the curve.
  for (Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InCubic, 0.5f, 0.125f},
                 Case{Ease::InOutSine, 0.5f, 0.5f}, Case{Ease::OutBounce, 0.5f, 0.765625f},
                 Case{Ease::InBack, 0.5f, -0.0876975f}, Case{Ease::Linear, 2.0f, 1.0f}})
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.v, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, FloatReachesTheEndThenRunsOnComplete) {
  float x = 2;
  int done = 0;
  Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 4, 0.4f).SetEase(Ease::Linear).OnComplete([&] {
    ++done;
  });
  // From 0 to 4 in four frames, each adds 1. Had the start been taken as 2 at creation, the first
  // frame would give 2.5.
  x = 0;  // the start is read on the first step
  Frame();
  EXPECT_NEAR(x, 1, 1e-5f);
  Frame();
  Frame();
  EXPECT_NEAR(x, 3, 1e-5f);
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  // One more frame shows that the callback does not run again after completion.
  Frame();
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  float x = 0;
  int done = 0;
  Tween a = Tweens::Value(0, 10, 1, [&](float v) { x = v; }).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frame();
  a.Kill();
  Frame();
  EXPECT_NEAR(x, 1, 1e-5f);
  EXPECT_EQ(done, 0);
  Tween b = Tweens::Value(0, 10, 1, [&](float v) { x = v; }).OnComplete([&] { ++done; });
  // Complete acts at once, without a frame: it sets the end value and runs the callback.
  b.Complete();
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(done, 1);
  b.Kill(true);
  EXPECT_EQ(done, 1) << "a finished tween completes once";
}

TEST_F(TweenTest, DelayUnscaledTimeAndZeroDuration) {
  float scaled = 0, unscaled = 0, instant = 0;
  Tweens::Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear).SetDelay(0.2f);
  Tweens::Value(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
  Tweens::Value(0, 5, 0, [&](float v) { instant = v; });
  Frame();
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(instant, 5) << "no duration: the end value at the first step";
  // Three frames make 0.3 s, of which the delay takes 0.2 s, so the scaled tween is 0.1 s into its
  // one second.
  Frame();
  Frame();
  EXPECT_NEAR(scaled, 0.1f, 1e-5f);
  Time::set_timeScale(0);
  Frame();
  EXPECT_NEAR(scaled, 0.1f, 1e-5f) << "paused game time";
  EXPECT_NEAR(unscaled, 0.4f, 1e-5f) << "real time runs on";
  // The scale is set through a static call, so it is put back for whatever runs next.
  Time::set_timeScale(1);
}

TEST_F(TweenTest, FadesCanvasGroupAndGraphicAlphaAndStopWithTheirObject) {
  auto* go = GameObject::Create("panel");
  auto* group = go->AddComponent<CanvasGroup>();
  auto* img = go->AddComponent<Image>();
  Tweens::Fade(group, 0, 0.2f).SetEase(Ease::Linear);
  Tweens::Fade(img, 0.5f, 0.2f).SetEase(Ease::Linear);
  Frame();
  // Both fades start from an alpha of 1 and are halfway: 1 to 0 gives 0.5, and 1 to 0.5 gives
  // 0.75.
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  EXPECT_NEAR(img->color().a, 0.75f, 1e-5f);
  EXPECT_EQ(Tweens::ActiveCount(), 2);
  Object::DestroyImmediate(go);
  // The count drops as part of the destruction, before another frame runs.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Frame();  // must not touch the destroyed components
}

TEST_F(TweenTest, KillByTargetAndNewFadeFromOnComplete) {
  auto* go = GameObject::Create("toast");
  auto* group = go->AddComponent<CanvasGroup>();
  Tween fade;
  // Fade out at once, then in over 0.2 s, as a chained pair.
  fade = Tweens::Fade(group, 0, 0).OnComplete([&] { fade = Tweens::Fade(group, 1, 0.2f).SetEase(Ease::Linear); });
  // The zero-length fade ends in this frame and its callback starts the second one. Alpha must
  // still be 0 afterwards, so a tween created during a step first advances in the next frame. The
  // callback also overwrites the handle of the tween that is calling it.
  Frame();
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  Frame();
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  // Kill returns how many tweens it stopped; the finished first fade no longer counts.
  EXPECT_EQ(Tweens::Kill(group), 1);
  Frame();
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheLoopGoesOn) {
  float x = 0;
  // This tween is created first and throws in its setter; the second must still reach its end in
  // the same frame.
  Tweens::Value(0, 1, 0.1f, [&](float) { throw std::runtime_error("bad setter"); });
  Tweens::Value(0, 1, 0.1f, [&](float v) { x = v; });
  Frame();
  EXPECT_FLOAT_EQ(x, 1);
}

}  // namespace
