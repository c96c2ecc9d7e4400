/*
 * Steps a world by hand with chosen frame lengths and checks what the clock, the coroutines, the
 * delayed calls and the frame phases did. Small behaviours and coroutines write what they see into
 * containers owned by the test body, which compares them once the frames have run. A coroutine
 * runs up to its first wait inside StartCoroutine and later frames resume it, so expected values
 * often include an entry from before the first frame. The last test puts a module and a behaviour
 * on one journal to pin the order of phases.
 */
#include <cmath>

#include "engine/base/main_thread.h"
#include "scene_fixture.h"

using namespace engine;

namespace {
// Samples the clock inside the hooks, because it reads differently there: after three frames of
// 0.05 s the last time seen by FixedUpdate is 0.14, while the frame time is 0.15.
struct TimeProbe : Behaviour {
  std::vector<float> fixedDt, updateDt, fixedTimes;
  int fixedCount = 0, updateCount = 0;
  void FixedUpdate() override {
    ++fixedCount;
    fixedDt.push_back(Time::deltaTime());
    fixedTimes.push_back(Time::time());
  }
  void Update() override {
    ++updateCount;
    updateDt.push_back(Time::deltaTime());
  }
};

// The coroutine frame keeps a mere reference to the log across the wait, so the caller's vector
// has to outlive the routine.
Routine WaitScaled(std::vector<std::string>& log, float s) {
  log.push_back("begin");
  co_await WaitForSeconds(s);
  log.push_back("after " + std::to_string(Time::frameCount()));
}
Routine WaitReal(std::vector<std::string>& log, float s) {
  co_await WaitForSecondsRealtime(s);
  log.push_back("real " + std::to_string(Time::frameCount()));
}
Routine Frames3(std::vector<int>& frames) {
  for (int i = 0; i < 3; ++i) {
    frames.push_back(Time::frameCount());
    co_await NextFrame();
  }
  frames.push_back(Time::frameCount());
}
Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await NextFrame();
  log.push_back("child end");
}
// The awaited child runs its first stretch at once, and the parent goes on in the same frame in
// which the child ends.
Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent end");
}
// Both predicates read the caller's flag through a reference, so the test steers the routine by
// flipping it between frames.
Routine Until(std::vector<std::string>& log, bool& flag) {
  co_await WaitUntil([&] { return flag; });
  log.push_back("until");
  co_await WaitWhile([&] { return flag; });
  log.push_back("while");
}
// to_string turns the bool into "1" or "0", so "fixed 1" means the routine was resumed while the
// fixed step was still in progress.
Routine Fixed(std::vector<std::string>& log) {
  co_await WaitForFixedUpdate();
  log.push_back("fixed " + std::to_string(Time::inFixedTimeStep()));
  co_await WaitForEndOfFrame();
  log.push_back("end " + std::to_string(Time::frameCount()));
}
Routine AwaitOp(std::vector<std::string>& log, AsyncOperation& op) {
  co_await op;
  log.push_back("op done");
}
// Taken by value, so the coroutine frame shares ownership and keeps the operation alive during the
// wait. AwaitOp takes a plain reference and leaves that to its caller.
Routine AwaitShared(std::vector<std::string>& log, std::shared_ptr<AsyncOperation> op) {
  co_await *op;
  log.push_back("shared done");
}
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

struct Host : Behaviour {};
}  // namespace

using FrameTest = SceneTest;

TEST_F(FrameTest, FixedStepsAccumulateAndReadTheStepInsideFixedUpdate) {
  auto* p = GameObject::Create("P")->AddComponent<TimeProbe>();
  Frames(3, 0.05f);  // 0.15 s -> 7 fixed steps of 0.02
  EXPECT_EQ(p->fixedCount, 7);
  EXPECT_EQ(p->updateCount, 3);
  for (float d : p->fixedDt) EXPECT_FLOAT_EQ(d, 0.02f);
  for (float d : p->updateDt) EXPECT_FLOAT_EQ(d, 0.05f);
  EXPECT_NEAR(p->fixedTimes.back(), 0.14f, 1e-5f);
  EXPECT_NEAR(Time::time(), 0.15f, 1e-5f);
  EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(FrameTest, TimeScaleHalfAndZero) {
  auto* p = GameObject::Create("P")->AddComponent<TimeProbe>();
  Time::set_timeScale(0.5f);
  Frames(4, 0.02f);  // 0.04 scaled -> 2 fixed steps
  EXPECT_EQ(p->fixedCount, 2);
  EXPECT_FLOAT_EQ(p->updateDt.back(), 0.01f);
  EXPECT_NEAR(Time::time(), 0.04f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.08f, 1e-6f);
  Time::set_timeScale(0.0f);
  Frames(5, 0.02f);
  EXPECT_EQ(p->fixedCount, 2);   // no fixed steps while paused
  EXPECT_EQ(p->updateCount, 9);  // updates keep running
  EXPECT_FLOAT_EQ(p->updateDt.back(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
  // Real time adds up the unscaled frames, paused ones too: 4 x 0.02 + 5 x 0.02 = 0.18.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.18f, 1e-5f);
  EXPECT_NEAR(Time::time(), 0.04f, 1e-6f);
}

TEST_F(FrameTest, LongFrameIsCappedByMaximumDeltaTime) {
  auto* p = GameObject::Create("P")->AddComponent<TimeProbe>();
  Frames(1, 2.0f);
  // The cap bounds the number of fixed steps: 16 x 0.02 = 0.32 fits into 1/3 s, a 17th step at
  // 0.34 does not. Real time still takes in the whole 2 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(p->fixedCount, 16);  // 0.333 / 0.02
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-6f);
}

TEST_F(FrameTest, ScaledWaitStallsAtTimeScaleZeroRealtimeWaitDoesNot) {
  std::vector<std::string> log;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(WaitScaled(log, 0.1f));
  h->StartCoroutine(WaitReal(log, 0.1f));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  Time::set_timeScale(0.0f);
  Frames(10, 0.02f);
  // Five frames of 0.02 s make up 0.1 s of real time, hence frame 5. Scaled time stood still for
  // all ten frames, so the other wait needs five more after the scale is back and ends at frame
  // 15.
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "real 5"}));
  Time::set_timeScale(1.0f);
  Frames(5, 0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "real 5", "after 15"}));
}

TEST_F(FrameTest, RoutineWaitsOfEveryKind) {
  std::vector<int> frames;
  std::vector<std::string> log;
  bool flag = false;
  AsyncOperation op;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(Frames3(frames));
  h->StartCoroutine(Parent(log));
  h->StartCoroutine(Until(log, flag));
  h->StartCoroutine(AwaitOp(log, op));
  auto shared = std::make_shared<AsyncOperation>();
  h->StartCoroutine(AwaitShared(log, shared));
  EXPECT_EQ(frames, (std::vector<int>{0}));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
  flag = true;
  op.Complete();
  Frames(1);
  // Until and AwaitOp both become ready for this frame. "op done" comes last because routines
  // resume in the order they were started, which also puts "until" at index 4.
  EXPECT_EQ(log.back(), "op done");
  shared->Complete();
  Frames(1);
  EXPECT_EQ(log.back(), "shared done");
  EXPECT_EQ(log[4], "until");
  flag = false;
  Frames(1);
  EXPECT_EQ(log.back(), "while");
  Frames(1);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(world().routineCount(), 0u);
}

TEST_F(FrameTest, FixedAndEndOfFrameWaits) {
  std::vector<std::string> log;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(Fixed(log));
  Frames(1, 0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed 1", "end 1"}));
}

TEST_F(FrameTest, RoutinesStopByHandleOnDisableDeactivateAndDestroy) {
  int a = 0, b = 0, c = 0, d = 0;
  auto* h1 = GameObject::Create("H1")->AddComponent<Host>();
  auto* h2 = GameObject::Create("H2")->AddComponent<Host>();
  auto* h3 = GameObject::Create("H3")->AddComponent<Host>();
  Coroutine ca = h1->StartCoroutine(Forever(a));
  h1->StartCoroutine(Forever(b));
  h2->StartCoroutine(Forever(c));
  h3->StartCoroutine(Forever(d));
  Frames(2);
  h1->StopCoroutine(ca);
  h2->set_enabled(false);
  h3->gameObject()->SetActive(false);
  Frames(2);
  // Each counter got 1 on starting and 2 from the first two frames. The routine behind b shares
  // its behaviour with the stopped one and still goes on to 5, as stopping by handle ends one
  // routine alone.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 3);
  Object::DestroyImmediate(h1->gameObject());
  Frames(2);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(world().routineCount(), 0u);
}

TEST_F(FrameTest, StartingOnInactiveObjectFails) {
  int t = 0;
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  go->SetActive(false);
  engine::Log::SetConsoleOutput(false);
  // A refused start returns a handle that reads as false, and the body does not run even to its
  // first wait.
  EXPECT_FALSE(h->StartCoroutine(Forever(t)));
  engine::Log::SetConsoleOutput(true);
  EXPECT_EQ(t, 0);
}

TEST_F(FrameTest, DelayedAndRepeatingCallsWithCancel) {
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  int once = 0, rep = 0;
  h->Invoke([&] { ++once; }, 0.05f);
  uint64_t id = h->InvokeRepeating([&] { ++rep; }, 0.0f, 0.04f);
  EXPECT_TRUE(h->IsInvoking());
  Frames(2, 0.02f);  // t = 0.04: rep at 0 and 0.04
  EXPECT_EQ(once, 0);
  EXPECT_EQ(rep, 2);
  Frames(1, 0.02f);  // t = 0.06
  // The single call was due at 0.05 and runs in the first frame past that time. The repeating one
  // is next due at 0.08, so the cancel comes before its third run.
  EXPECT_EQ(once, 1);
  h->CancelInvoke(id);
  Frames(5, 0.02f);
  EXPECT_EQ(rep, 2);
  EXPECT_FALSE(h->IsInvoking());
}

namespace {
// Records each module phase of the frame.
struct ProbeModule final : WorldModule {
  std::vector<std::string>* j = nullptr;
  ModuleOrder order() const override { return ModuleOrder::Extension; }
  void OnFixedStep() override { j->push_back("module.OnFixedStep"); }
  void OnInput() override { j->push_back("module.OnInput"); }
  void OnAnimate() override { j->push_back("module.OnAnimate"); }
  void OnLateFrame() override { j->push_back("module.OnLateFrame"); }
  void OnEndOfFrame() override { j->push_back("module.OnEndOfFrame"); }
};

// Records each hook and each kind of routine wait, every frame.
struct ProbeBehaviour final : Behaviour {
  // Still null while AddComponent runs, which is enough because the first use is in Start, and
  // that waits for the first frame.
  std::vector<std::string>* j = nullptr;
  void Start() override {
    j->push_back("Start");
    // Start runs ahead of the fixed steps, so the fixed-step and end-of-frame waits are met in
    // this same frame, while NextFrame first resumes in the following one.
    StartCoroutine(EveryFixedStep());
    StartCoroutine(EveryFrame());
    StartCoroutine(EveryEndOfFrame());
    InvokeRepeating([this] { j->push_back("delayed call"); }, 0.0f, 0.02f);
    MainThread::Post([this] { j->push_back("main-thread queue"); });
  }
  void FixedUpdate() override { j->push_back("FixedUpdate"); }
  void Update() override { j->push_back("Update"); }
  void LateUpdate() override { j->push_back("LateUpdate"); }
  Routine EveryFixedStep() {
    for (;;) {
      co_await WaitForFixedUpdate();
      j->push_back("routine after fixed step");
    }
  }
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      j->push_back("routine next frame");
    }
  }
  Routine EveryEndOfFrame() {
    for (;;) {
      co_await WaitForEndOfFrame();
      j->push_back("routine end of frame");
    }
  }
};
}  // namespace

TEST_F(FrameTest, EveryPhaseOfTwoFramesRunsInTheDocumentedOrder) {
  std::vector<std::string> j;
  world().Module<ProbeModule>().j = &j;
  auto* probe = GameObject::Create("Probe")->AddComponent<ProbeBehaviour>();
  probe->j = &j;
  for (int frame = 1; frame <= 2; ++frame) {
    j.push_back("frame " + std::to_string(frame));
    world().Step(0.02f);  // one fixed step per frame
  }
  // Start and the posted call belong to the first frame alone, "routine next frame" to the second
  // alone. The other entries repeat in the same order.
  const std::vector<std::string> expected = {
      "frame 1",
      "Start",
      "FixedUpdate", "module.OnFixedStep", "routine after fixed step",
      "module.OnInput", "main-thread queue",
      "Update", "delayed call",
      "module.OnAnimate",
      "LateUpdate",
      "module.OnLateFrame",
      "routine end of frame",
      "module.OnEndOfFrame",
      "frame 2",
      "FixedUpdate", "module.OnFixedStep", "routine after fixed step",
      "module.OnInput",
      "Update", "routine next frame", "delayed call",
      "module.OnAnimate",
      "LateUpdate",
      "module.OnLateFrame",
      "routine end of frame",
      "module.OnEndOfFrame",
  };
  EXPECT_EQ(j, expected);
}
