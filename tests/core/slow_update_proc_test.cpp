#include "core/slow_update_proc.h"

#include <stdexcept>

#include "core_fixture.h"

namespace {
// Steps its timer from the physics step and records the fixed-step numbers it fired on.
class TimerOwner : public engine::Behaviour {
 public:
  std::unique_ptr<SlowUpdateProc> proc;
  std::vector<int> fired;
  int step = 0;
  void FixedUpdate() override {
    ++step;
    proc->ProceedOnFixedUpdate();
  }
};
}  // namespace

class SlowUpdateProcTest : public CoreTest {
 protected:
  TimerOwner* Owner(float period, std::function<void(TimerOwner&)> extra = {}) {
    auto* o = engine::GameObject::Create("Owner")->AddComponent<TimerOwner>();
    o->proc = std::make_unique<SlowUpdateProc>(
        [o, extra] {
          o->fired.push_back(o->step);
          if (extra) extra(*o);
        },
        period);
    return o;
  }
};

TEST_F(SlowUpdateProcTest, FiresOnTheFirstTickAndThenOncePerPeriod) {
  TimerOwner* o = Owner(2.0f);
  Frames(250);
  ASSERT_EQ(o->fired.size(), 3u);
  EXPECT_EQ(o->fired[0], 1);
  // 100 steps of 0.02 add up to 2 only up to rounding, so the firing may slip by one step.
  EXPECT_NEAR(o->fired[1], 101, 1);
  EXPECT_NEAR(o->fired[2], 201, 1);
}

TEST_F(SlowUpdateProcTest, PeriodZeroFiresOnEveryTick) {
  TimerOwner* o = Owner(0.0f);
  Frames(5);
  EXPECT_EQ(o->fired, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(SlowUpdateProcTest, DeltaTimeIsThePeriodAtTheFirstFiringAndTheGapAfterwards) {
  std::vector<float> deltas;
  TimerOwner* o = Owner(0.1f, [&deltas](TimerOwner& self) { deltas.push_back(self.proc->DeltaTime()); });
  Frames(12);
  ASSERT_GE(deltas.size(), 2u);
  EXPECT_FLOAT_EQ(deltas[0], 0.1f);
  EXPECT_NEAR(deltas[1], 0.1f, 0.021f);
  EXPECT_EQ(o->fired[0], 1);
}

TEST_F(SlowUpdateProcTest, APeriodSetInsideTheCallbackIsAddedRightAfterIt) {
  TimerOwner* o = Owner(1.0f, [](TimerOwner& self) { self.proc->UpdateTime(0.1f); });
  Frames(12);
  // Fired at 1 and then every 5 steps (0.1 s), never waiting the old 1 s.
  ASSERT_GE(o->fired.size(), 3u);
  EXPECT_EQ(o->fired[0], 1);
  EXPECT_NEAR(o->fired[1], 6, 1);
  EXPECT_FLOAT_EQ(o->proc->UpdateTime(), 0.1f);
}

TEST_F(SlowUpdateProcTest, AThrowingCallbackFiresAgainOnTheNextTick) {
  int calls = 0;
  SlowUpdateProc proc(
      [&calls] {
        if (++calls == 1) throw std::runtime_error("first");
      },
      5.0f);
  EXPECT_THROW(proc.ProceedOnFixedUpdate(), std::runtime_error);
  EXPECT_FLOAT_EQ(proc.DeltaTime(), 5.0f);  // nothing added, nothing counted down
  proc.ProceedOnFixedUpdate();
  EXPECT_EQ(calls, 2);
  proc.ProceedOnFixedUpdate();
  EXPECT_EQ(calls, 2);
}
