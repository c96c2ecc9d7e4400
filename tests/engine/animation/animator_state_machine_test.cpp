/*
 * Steps animators through small controllers in frames of 1/8 s and checks states, times, events,
 * movement and log after chosen frames. Tests use either the example document or a controller
 * written inline, set parameters, advance the world and then read the state info of a layer. The
 * expected values follow from frame time, clip length and speed, so changing the fixture's frame
 * or a clip in the example shifts them. Order within a frame matters throughout: a parameter set
 * between two frames is seen by the next one, and a state entered through a transition gets its
 * first time one frame later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "tests/engine/animation/animation_fixture.h"
#include "engine/serialization/type_registry.h"

using namespace engine;
using anim_test::AnimationTest;
using anim_test::EventProbe;

namespace {

// Two looping one-second states; A leaves for B when "Go" holds, with the given transition fields.
std::string TwoStates(const std::string& transitionFields, bool loop = true, const std::string& extraParams = "") {
  // The fields are pasted in after a comma, so transitionFields must hold at least one JSON member
  // and no trailing comma, while extraParams must bring its own leading comma.
  return R"({"parameters": [{"name": "Go", "type": "Bool"}, {"name": "F", "type": "Float"},
                            {"name": "I", "type": "Int"}, {"name": "T", "type": "Trigger"})" +
         extraParams + R"(],
    "clips": [{"name": "a", "length": 1, "loop": )" + (loop ? "true" : "false") + R"(},
              {"name": "b", "length": 1, "loop": true}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}],
                "transitions": [{"from": "A", "to": "B", )" +
         transitionFields + R"(}]}]})";
}

// A state info can be asked whether it has a name but is not asked for the name here, so the known
// names are tried in turn. A state missing from the list reads as "?".
std::string CurrentName(Animator* a, int layer = 0) {
  AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(layer);
  for (const char* n : {"Grounded", "Airborne", "Landing", "Dead", "Empty", "Attack", "A", "B", "C"})
    if (s.IsName(n)) return n;
  return "?";
}

}  // namespace

// One object goes through the whole base layer: ground, jump, landing and ground again. Each step
// builds on the time and position left by the one before, so an added or removed frame changes all
// later numbers.
TEST_F(AnimationTest, ControllerRunsThroughStatesByParametersAndExitTimes) {
  EventProbe::RegisterMethods();
  Animator* a = Animated(Example());
  auto* probe = a->gameObject()->AddComponent<EventProbe>();
  Transform* body = a->transform();

  Frame();
  AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(s.IsName("Grounded"));
  EXPECT_TRUE(s.IsName("Base Layer.Grounded"));
  EXPECT_FALSE(s.IsName("Airborne"));
  EXPECT_TRUE(s.IsTag("Move"));
  EXPECT_TRUE(s.loop);
  EXPECT_FLOAT_EQ(s.normalizedTime, 0.0625f);  // idle: 2 s
  EXPECT_FLOAT_EQ(s.length, 2.0f);

  // Running: the blend tree plays the 1 s run clip, whose events fire at 0.25 and 0.75.
  a->SetFloat("Forward", 1);
  // Six frames of 0.125 s on a 1 s clip add 0.75 to the 0.0625 already played, giving 0.8125. That
  // passes both event times once.
  Frames(6);
  s = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(s.normalizedTime, 0.8125f);
  EXPECT_FLOAT_EQ(s.length, 1.0f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"FootDown0", "FootDown1"}));
  EXPECT_FLOAT_EQ(body->position().z, 3.0f);  // 4 m/s for 6 frames of 1/8 s

  // The trigger takes the jump at once and is consumed.
  a->SetBool("OnGround", false);
  a->SetTrigger("Jump");
  // The running state still gets this frame's time and movement before the jump is taken: z grows
  // by 4 × 0.125 = 0.5, while the new state stands at 0.
  Frame();
  EXPECT_EQ(CurrentName(a), "Airborne");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // A trigger can be read like a bool; false here means that the transition has used it up.
  EXPECT_FALSE(a->GetBool("Jump"));
  EXPECT_FLOAT_EQ(body->position().z, 3.5f);

  Frames(4);  // 0.5 s clip: 0.25 per frame; events at its start and its end
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"FootDown0", "FootDown1", "JumpStart", "JumpApex"}));
  // The jump clip moves the body 1 m during its 0.5 s, from 3.5 to 4.5.
  EXPECT_FLOAT_EQ(body->position().z, 4.5f);

  // Past the exit time but still in the air: the clip has ended, nothing moves or fires again.
  Frames(2);
  EXPECT_EQ(CurrentName(a), "Airborne");
  // The state's time counts on past 1 although the clip does not loop: two more frames add 2 ×
  // 0.25. Only movement and events stop at the clip's end.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
  EXPECT_FLOAT_EQ(body->position().z, 4.5f);
  EXPECT_EQ(probe->calls.size(), 4u);

  // Landing: a 0.1 s fixed transition that starts now and completes in the next frame.
  a->SetBool("OnGround", true);
  // In the starting frame the old state stays current and the new one is reported as next, still
  // at time 0.
  Frame();
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_EQ(CurrentName(a), "Airborne");
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Landing"));
  EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(a->GetAnimatorTransitionInfo(0).durationUnit, DurationUnit::Fixed);
  Frame();
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(CurrentName(a), "Landing");
  // The transition needs 0.1 s and the frame brings 0.125 s. The new state gets the whole frame,
  // not just the part left after the blend: 0.125 / 0.4 = 0.3125.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3125f);  // 0.4 s clip
  // The state reaches 0.625 here, and the landing event has fired by then.
  Frame();
  EXPECT_EQ(probe->calls.back(), "Landed:soft");

  // Exit time 0.9 without conditions: back to the ground state, from its start.
  Frame();
  // The time would now be 0.9375, which is past 0.9, so the state is left in this frame.
  EXPECT_EQ(CurrentName(a), "Grounded");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  Frame();
  // "Forward" is still 1, so the ground state plays the 1 s run clip again and gains 0.125 rather
  // than the 0.0625 of idling.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
}

// Covers a transition that can start from any state and one that leads to Exit, and what happens
// to a trigger that nothing can use.
TEST_F(AnimationTest, AnyStateTransitionAndExitReenterTheStateMachine) {
  Animator* a = Animated(Example());
  Frame();
  a->SetTrigger("Die");
  Frame();
  EXPECT_EQ(CurrentName(a), "Dead");
  EXPECT_FALSE(a->GetBool("Die"));

  // No transition to itself: the trigger waits, the state keeps its time.
  a->SetTrigger("Die");
  // Were the state entered again, its time would start over; 0.25 after two frames shows that it
  // ran on.
  Frames(2);
  EXPECT_EQ(CurrentName(a), "Dead");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_TRUE(a->GetBool("Die"));

  // The waiting trigger has to be cleared first. Left set, it would send the object back to "Dead"
  // as soon as another state was current.
  a->ResetTrigger("Die");
  a->SetTrigger("Reset");
  Frame();
  EXPECT_EQ(CurrentName(a), "Grounded");
  // Two further frames show that no leftover trigger pulls the machine out of its default state.
  Frames(2);
  EXPECT_EQ(CurrentName(a), "Grounded");
}

// The transition's progress and the attack's own time run at different rates here: the first
// follows the length of the state being left, the second the clip length and the speed parameter.
TEST_F(AnimationTest, SecondLayerBlendsInOverANormalizedDurationAtItsSpeedParameter) {
  EventProbe::RegisterMethods();
  Animator* a = Animated(Example());
  auto* probe = a->gameObject()->AddComponent<EventProbe>();
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Upper Body"), 1);
  EXPECT_EQ(a->GetLayerName(1), "Upper Body");
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.0f);
  a->SetLayerWeight(1, 1);
  // The base layer's weight is fixed at 1: setting 0.2 has no effect on what is read back.
  a->SetLayerWeight(0, 0.2f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);

  a->SetInteger("Melee", 1);
  a->SetFloat("AttackSpeed", 2);
  Frame();  // the empty state lasts 1 s, so the 0.5 transition takes 0.5 s
  ASSERT_TRUE(a->IsInTransition(1));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(1).IsName("Attack"));
  EXPECT_EQ(a->GetAnimatorTransitionInfo(1).durationUnit, DurationUnit::Normalized);
  // The duration is a fraction of the state being left, not seconds. The two agree here only
  // because that state lasts exactly 1 s.
  EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(1).duration, 0.5f);

  Frames(3);
  EXPECT_TRUE(a->IsInTransition(1));
  // The starting frame adds no progress; the three after it give 0.375 s of 0.5 s.
  EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(1).normalizedTime, 0.75f);
  // Worked out as 0.375 s × 2 / 0.8 s = 0.9375.
  EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(1).normalizedTime, 0.9375f);  // 0.8 s clip at speed 2
  // Events of the next state fire while it is still blending in.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Smash"}));

  Frame();
  EXPECT_FALSE(a->IsInTransition(1));
  AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(s.IsName("Upper Body.Attack"));
  // Four frames after the start the attack has played 0.5 s × 2 / 0.8 s = 1.25 loops. Finishing
  // the transition keeps that time instead of starting over.
  EXPECT_FLOAT_EQ(s.normalizedTime, 1.25f);
  // The reported length includes the speed: 0.8 s / 2 = 0.4 s.
  EXPECT_FLOAT_EQ(s.length, 0.4f);
  EXPECT_FLOAT_EQ(s.speedMultiplier, 2.0f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Smash", "Smash"}));  // once per loop
  EXPECT_EQ(CurrentName(a, 0), "Grounded");  // the base layer is untouched

  a->SetInteger("Melee", 0);
  Frame();
  EXPECT_EQ(CurrentName(a, 1), "Empty");
}

// An exit time below 1 is a point in each pass, so a condition that comes true after it must wait
// for the next pass. An exit time of 1 or more is a total since the state was entered and, once
// reached, stays met.
TEST_F(AnimationTest, ExitTimesBelowOneAreMetEachLoopAndFromOneOnStayMet) {
  struct Case {
    const char* name;
    bool loop;
    float exitTime;
    int goAtFrame;        // "Go" is set before this frame
    int transitionFrame;  // the frame after which B plays
  };
  // With 0.125 per frame, exit time 0.5 falls on frame 4 and then, one pass later at 1.5, on frame
  // 12. "Go" at frame 5 finds the time at 0.625, just too late for the first. In the fourth case
  // frame 15 stands at 1.875, already past 1.5, so the switch is immediate.
  const Case cases[] = {
      {"set before the exit time", true, 0.5f, 1, 4},
      {"set after it: waits for the next loop", true, 0.5f, 5, 12},
      {"a clip that does not loop counts passes the same way", false, 0.5f, 5, 12},
      {"exit time 1.5 passed earlier stays met", true, 1.5f, 15, 15},
      {"exit time 1.5 reached", true, 1.5f, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an empty world, so that animators of earlier cases are not stepped along with
    // the new one.
    World::Reset();
    Animator* a = Animated(Controller(TwoStates(
        R"("hasExitTime": true, "exitTime": )" + std::to_string(c.exitTime) +
            R"(, "conditions": [{"param": "Go", "mode": "If"}])",
        c.loop)));
    // Stays -1 if B is not reached within 20 frames, which then shows up as a mismatch instead of
    // an endless loop.
    int switched = -1;
    for (int f = 1; f <= 20 && switched < 0; ++f) {
      if (f == c.goAtFrame) a->SetBool("Go", true);
      Frame();
      // The transition has no duration, so B is current in the same frame in which the exit time
      // and the condition are met.
      if (CurrentName(a) == "B") switched = f;
    }
    EXPECT_EQ(switched, c.transitionFrame);
  }
}

// Each row checks one comparison, with values right at the threshold included: Greater and Less
// are strict, so 0.5 is not greater than 0.5 and -1 is not less than -1.
TEST_F(AnimationTest, ConditionModesCompareParameterValues) {
  struct Case {
    const char* condition;
    // A plain function pointer is enough because the lambdas in the table capture nothing. An
    // empty one leaves the parameter at its starting value, 0 or false.
    void (*set)(Animator*);
    bool taken;
  };
  const Case cases[] = {
      {R"({"param": "F", "mode": "Greater", "threshold": 0.5})", [](Animator* a) { a->SetFloat("F", 0.6f); }, true},
      {R"({"param": "F", "mode": "Greater", "threshold": 0.5})", [](Animator* a) { a->SetFloat("F", 0.5f); }, false},
      {R"({"param": "F", "mode": "Less", "threshold": -1})", [](Animator* a) { a->SetFloat("F", -2); }, true},
      {R"({"param": "F", "mode": "Less", "threshold": -1})", [](Animator* a) { a->SetFloat("F", -1); }, false},
      {R"({"param": "I", "mode": "Greater", "threshold": 2})", [](Animator* a) { a->SetInteger("I", 3); }, true},
      {R"({"param": "I", "mode": "Less", "threshold": 2})", [](Animator* a) { a->SetInteger("I", 2); }, false},
      {R"({"param": "I", "mode": "Equals", "threshold": 4})", [](Animator* a) { a->SetInteger("I", 4); }, true},
      {R"({"param": "I", "mode": "Equals", "threshold": 4})", [](Animator* a) { a->SetInteger("I", 5); }, false},
      {R"({"param": "I", "mode": "NotEqual", "threshold": 0})", [](Animator* a) { a->SetInteger("I", 1); }, true},
      {R"({"param": "I", "mode": "NotEqual", "threshold": 0})", [](Animator*) {}, false},
      {R"({"param": "Go", "mode": "If"})", [](Animator* a) { a->SetBool("Go", true); }, true},
      {R"({"param": "Go", "mode": "IfNot"})", [](Animator* a) { a->SetBool("Go", true); }, false},
      {R"({"param": "Go", "mode": "IfNot"})", [](Animator*) {}, true},
      {R"({"param": "T", "mode": "If"})", [](Animator* a) { a->SetTrigger("T"); }, true},
      {R"({"param": "T", "mode": "If"})", [](Animator* a) {
         // Set and reset between two frames, the trigger leaves no trace for the next update.
         a->SetTrigger("T");
         a->ResetTrigger("T");
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    World::Reset();
    Animator* a = Animated(Controller(TwoStates(std::string(R"("conditions": [)") + c.condition + "]")));
    // The value is set before the first frame, so the very first update can already leave A.
    c.set(a);
    Frame();
    EXPECT_EQ(CurrentName(a) == "B", c.taken);
  }
}

namespace {
// Writes "<label>:<call> <state>@<normalized time>" for every callback it receives.
class Journal : public StateMachineBehaviour {
 public:
  // One list for all instances: the animator creates the behaviours itself, and the order of calls
  // across the layer's and the states' behaviours is what is compared. It outlives a test, so it
  // has to be cleared before use.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  // The label comes from the "fields" object in the controller document and tells the instances
  // apart.
  void Configure(const BehaviourArgs& args) override { label = args.GetString("label", "?"); }
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Note("Enter", s); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { Note("Update", s); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Note("Exit", s); }
  void OnStateMachineEnter(Animator&, int) override { lines().push_back(label + ":MachineEnter"); }
  void OnStateMachineExit(Animator&, int) override { lines().push_back(label + ":MachineExit"); }
  void Note(const char* call, const AnimatorStateInfo& s) {
    char buf[32];
    // %g drops trailing zeros, so times appear as "@0" and "@0.125", just as the expected lines
    // spell them.
    std::snprintf(buf, sizeof buf, "@%g", s.normalizedTime);
    lines().push_back(label + ":" + call + " " + (s.IsName("A") ? "A" : s.IsName("B") ? "B" : "?") + buf);
  }
  std::string label;
};
}  // namespace

// The complete list of calls is compared, so an extra, missing or reordered callback fails the
// test. At each step the layer's behaviour is called before the state's own.
TEST_F(AnimationTest, BehavioursSeeEnterUpdateAndExitInOrderAcrossATransition) {
  // The type must be known under this name before the animator binds to the controller, since
  // binding looks the names up.
  StateMachineBehaviour::Register<Journal>("Journal");
  Journal::lines().clear();
  Animator* a = Animated(Controller(R"({
    "parameters": [{"name": "Go", "type": "Bool"}],
    "clips": [{"name": "a", "length": 1, "loop": true}, {"name": "b", "length": 1, "loop": true}],
    "layers": [{"name": "Base", "behaviours": [{"type": "Journal", "fields": {"label": "L"}}],
      "states": [{"name": "A", "clip": "a", "behaviours": [{"type": "Journal", "fields": {"label": "SA"}}]},
                 {"name": "B", "clip": "b", "behaviours": [{"type": "Journal", "fields": {"label": "SB"}}]}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "mode": "If"}],
                       "duration": 0.25, "fixedDuration": true, "offset": 0.25},
                      {"from": "B", "to": "Exit", "conditions": [{"param": "Go", "mode": "IfNot"}]}]}]})"));
  ASSERT_NE(a->GetBehaviour<Journal>(), nullptr);
  // One instance belongs to the layer and one to each of the two states.
  EXPECT_EQ(a->GetBehaviours<Journal>().size(), 3u);

  Frame();
  a->SetBool("Go", true);
  Frame();
  Frame();
  Frame();
  // The blend lasts 0.25 s, two frames after the one that starts it. B starts at its offset of
  // 0.25 and gains 0.125 per frame from the next frame on, which is why A and B show the same
  // times.
  const std::vector<std::string> expected = {
      // first update: the machine and its default state are entered, then A plays
      "L:MachineEnter", "L:Enter A@0", "SA:Enter A@0", "L:Update A@0.125", "SA:Update A@0.125",
      // the transition starts: B is entered at its offset while A keeps playing
      "L:Enter B@0.25", "SB:Enter B@0.25", "L:Update A@0.25", "SA:Update A@0.25",
      // halfway: both play
      "L:Update A@0.375", "SA:Update A@0.375", "L:Update B@0.375", "SB:Update B@0.375",
      // done: A exits, B goes on
      "L:Exit A@0.5", "SA:Exit A@0.5", "L:Update B@0.5", "SB:Update B@0.5"};
  EXPECT_EQ(Journal::lines(), expected);

  // Leaving through Exit enters the machine again at its default state.
  Journal::lines().clear();
  a->SetBool("Go", false);
  Frame();
  // B's time is advanced to 0.625 before it is left, and it gets Exit instead of Update in this
  // frame. A is entered at 0 and has no Update until the next frame, unlike at the very first
  // update, where entering comes before the time advances.
  const std::vector<std::string> exitLines = {"L:Exit B@0.625", "SB:Exit B@0.625", "L:MachineExit",
                                              "L:MachineEnter", "L:Enter A@0", "SA:Enter A@0"};
  EXPECT_EQ(Journal::lines(), exitLines);
}

// Requests made by code are kept until the next update. The three states share one clip of 1 s, so
// normalized time and seconds have the same value.
TEST_F(AnimationTest, PlayAndCrossFadeTakeEffectAtTheNextUpdate) {
  Animator* a = Animated(Controller(R"({
    "clips": [{"name": "c", "length": 1, "loop": true}],
    "layers": [{"states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "c"}, {"name": "C", "clip": "c"}]}]})"));
  Frame();
  a->Play("B");
  EXPECT_EQ(CurrentName(a), "A");
  Frame();
  EXPECT_EQ(CurrentName(a), "B");
  // A requested state is entered before time advances, so it gets this frame's 0.125, whereas a
  // state reached by a transition stands at 0 after its first frame.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);

  a->Play("B");  // already playing: keeps its time
  Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // An explicit start time applies even to the state already playing: 0.5 + 0.125 = 0.625. The
  // document gives its layer no name, yet the path with "Base Layer" finds the state.
  a->Play("Base Layer.B", 0, 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);

  a->CrossFade("C", 0.5f);  // half of B's one second
  Frame();
  ASSERT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("C"));
  // The fade starts in the frame above with C at 0. Four more frames make up the 0.5 s, and C has
  // then played just as long.
  Frames(4);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(CurrentName(a), "C");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

  // The start is given in seconds: 0.25 s of a 1 s clip, plus the frame, gives 0.375.
  a->PlayInFixedTime("A", 0, 0.25f);
  Frame();
  EXPECT_EQ(CurrentName(a), "A");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);

  // A name that no state has is reported and leaves the current state playing.
  a->Play("Nowhere");
  Frame();
  EXPECT_EQ(CurrentName(a), "A");
  EXPECT_EQ(log.Count(LogLevel::Warning, "could not be found"), 1);
}

TEST_F(AnimationTest, ParametersByNameAndHashWithDampingAndOneWarningPerUnknownName) {
  Animator* a = Animated(Example());
  EXPECT_EQ(a->parameterCount(), 7);
  EXPECT_TRUE(a->GetBool("OnGround"));  // document default
  a->SetFloat(Animator::StringToHash("Forward"), 0.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.5f);

  // Damped toward 1 over 0.1 s in 0.02 s steps: rises without overshooting and gets there.
  a->SetFloat("Forward", 0);
  float prev = 0;
  // Fifty steps of 0.02 s make one second, ten times the damping time, so the value ends very
  // close to 1. Comparing with the previous value catches a step back, the upper bound an
  // overshoot.
  for (int i = 0; i < 50; ++i) {
    a->SetFloat("Forward", 1, 0.1f, 0.02f);
    float v = a->GetFloat("Forward");
    EXPECT_GE(v, prev);
    EXPECT_LE(v, 1.0f);
    prev = v;
  }
  EXPECT_GT(a->GetFloat("Forward"), 0.999f);
  a->SetFloat("Forward", 0.3f, 0.1f, 0.0f);  // no time passed: unchanged
  EXPECT_GT(a->GetFloat("Forward"), 0.999f);

  a->SetBool("Nope", true);
  a->SetBool("Nope", true);
  // Two writes and one read of the same unknown name share a single warning. A read of an unknown
  // bool gives false.
  EXPECT_FALSE(a->GetBool("Nope"));
  a->SetInteger("Forward", 3);  // a float: ignored
  EXPECT_GT(a->GetFloat("Forward"), 0.999f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "does not exist"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "is a Float"), 1);
}

// Switching an animator off clears its states and parameters by default. The keep flag changes
// that for disabling but not for Rebind or for copies.
TEST_F(AnimationTest, DisablingResetsStatesAndParametersUnlessKeptAndRebindResets) {
  Animator* a = Animated(Example());
  Frame();
  a->SetFloat("Forward", 1);
  a->SetTrigger("Jump");
  Frame();
  ASSERT_EQ(CurrentName(a), "Airborne");

  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isInitialized());
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->isInitialized());
  Frame();
  EXPECT_EQ(CurrentName(a), "Grounded");
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.0f);
  // The single frame since reactivation gives 0.125 s of the 2 s idle clip, so the state really
  // started over.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0625f);

  // From here on the jump and the parameter must survive being switched off.
  a->set_keepAnimatorStateOnDisable(true);
  a->SetFloat("Forward", 1);
  a->SetTrigger("Jump");
  Frame();
  a->set_enabled(false);
  Frame();  // a disabled animator does not advance
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  a->set_enabled(true);
  Frame();
  EXPECT_EQ(CurrentName(a), "Airborne");
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 1.0f);

  // The reset shows at once, without a frame in between, and it happens although the keep flag is
  // set.
  a->Rebind();
  EXPECT_EQ(CurrentName(a), "Grounded");
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.0f);

  // A copy plays on its own from the default state.
  Frame();
  // The original has one frame behind it when the copy is made; after one more, the original
  // stands at 0.125 and the copy at 0.0625.
  Animator* copy = Instantiate(a);
  ASSERT_NE(copy, a);
  Frame();
  EXPECT_FLOAT_EQ(copy->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0625f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
}

// States keep their names and transitions while the clip inside one is replaced, so length, events
// and exit time all follow the new clip.
TEST_F(AnimationTest, OverrideControllerPlaysAnotherClipInPlaceOfOneByName) {
  struct Hooks : Behaviour {
    void Action() { ++actions; }
    int actions = 0;
  };
  RegisterType<Hooks>("Test.Hooks").Method("Action", &Hooks::Action);
  auto base = Controller(R"({"parameters": [{"name": "DoAction", "type": "Bool"}],
    "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "DummyAction", "length": 1}],
    "layers": [{"states": [{"name": "Locomotion", "clip": "Idle"}, {"name": "Action", "clip": "DummyAction"}],
      "transitions": [{"from": "Locomotion", "to": "Action", "conditions": [{"param": "DoAction", "mode": "If"}]},
                      {"from": "Action", "to": "Locomotion", "hasExitTime": true, "exitTime": 1}]}]})");
  auto over = std::make_shared<AnimatorOverrideController>(base);
  over->set_name("OverridedAnimator");
  Animator* a = Animated(over);
  auto* hooks = a->gameObject()->AddComponent<Hooks>();

  // The 1 s clip gives way to one of 0.5 s with its event halfway, at 0.25 s. The replacement is
  // made after the animator got the controller and still takes effect.
  auto stomp = AnimationClip::Create("Stomp", 0.5f);
  stomp->AddEvent({0.5f, "Action", {}});
  (*over)["DummyAction"] = stomp;
  EXPECT_EQ(std::shared_ptr<AnimationClip>((*over)["DummyAction"]), stomp);
  EXPECT_EQ(over->overridesCount(), 1);

  a->SetBool("DoAction", true);
  Frame();
  // Cleared so that the object does not go straight back to "Action" once it returns. Leaving
  // "Action" depends on its exit time alone.
  a->SetBool("DoAction", false);
  ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Action"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
  ASSERT_EQ(a->GetCurrentAnimatorClipInfoCount(0), 1);
  EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].clip->name(), "Stomp");
  // Two frames are 0.25 s, exactly the event's place in the shorter clip.
  Frames(2);
  EXPECT_EQ(hooks->actions, 1);
  Frames(2);  // 0.5 s played: back to locomotion
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));

  auto names = [](const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    std::vector<std::string> n;
    for (auto& c : clips) n.push_back(c->name());
    return n;
  };
  // The replacement takes the place of the clip it stands for, so the order is that of the base
  // controller.
  EXPECT_EQ(names(over->animationClips()), (std::vector<std::string>{"Idle", "Stomp"}));
  (*over)["DummyAction"] = nullptr;
  // Assigning null removes the replacement, and the base controller's own clip shows again.
  EXPECT_EQ(names(over->animationClips()), (std::vector<std::string>{"Idle", "DummyAction"}));
  over->set_runtimeAnimatorController(over);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot override itself"), 1);
}

// Events go to every component of the animated object, enabled or not (a controller switched off
// still hears its clips), and to nothing on other objects, children included.
TEST_F(AnimationTest, EventsReachEveryComponentOfTheObjectEnabledOrNotAndAMissingReceiverIsReportedOnce) {
  EventProbe::RegisterMethods();
  Animator* a = Animated(Example());
  auto* on = a->gameObject()->AddComponent<EventProbe>();
  auto* off = a->gameObject()->AddComponent<EventProbe>();
  off->set_enabled(false);
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(a->transform(), false);
  auto* below = child->AddComponent<EventProbe>();
  a->SetFloat("Forward", 1);
  a->SetLayerWeight(1, 1);
  // Eight frames of 0.125 s are exactly one pass of the run clip. The second layer has weight 1
  // but stays in its empty state and adds no events.
  Frames(8);  // one run loop
  const std::vector<std::string> steps{"FootDown0", "FootDown1"};
  EXPECT_EQ(on->calls, steps);
  EXPECT_EQ(off->calls, steps);
  EXPECT_TRUE(below->calls.empty());

  // A disabled component alone is a receiver.
  Object::DestroyImmediate(on);
  Frames(8);
  // One more pass adds two calls to the two already recorded.
  EXPECT_EQ(off->calls.size(), 4u);
  EXPECT_EQ(log.Count(LogLevel::Error, "has no receiver"), 0);

  // Without the probes the events have no receiver: reported once, however often they pass.
  Object::DestroyImmediate(off);
  // Two passes send four events with nobody to take them, yet one error is expected.
  Frames(16);
  EXPECT_EQ(log.Count(LogLevel::Error, "\"FootDown\" of clip \"Run\" has no receiver"), 1);
  EXPECT_TRUE(below->calls.empty());
}

TEST_F(AnimationTest, AnEventHandlerThatDestroysTheObjectEndsTheUpdateSafely) {
  // Destroys its own object from inside an event, while the animator that sent the event is still
  // in its update.
  struct Destroyer : Behaviour {
    void JumpStart() { Object::DestroyImmediate(gameObject()); }
  };
  RegisterType<Destroyer>("Test.Destroyer").Method("JumpStart", &Destroyer::JumpStart);
  Animator* a = Animated(Example());
  a->gameObject()->AddComponent<Destroyer>();
  // The handle turns false once the animator is destroyed; the raw pointer must not be used after
  // that.
  Handle<Animator> h(a);
  Frame();
  a->SetTrigger("Jump");
  // These frames take the jump, reach the event at the clip's start and keep stepping the world
  // once the object is gone.
  Frames(3);
  EXPECT_FALSE(h);
  EXPECT_EQ(GameObject::Find("Hero"), nullptr);
}

TEST_F(AnimationTest, ClipInfoAndLengthFollowTheBlendTreeWeights) {
  Animator* a = Animated(Example());
  a->SetFloat("Forward", 0.25f);
  Frame();
  std::vector<AnimatorClipInfo> clips = a->GetCurrentAnimatorClipInfo(0);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].clip->name(), "Idle");
  EXPECT_FLOAT_EQ(clips[0].weight, 0.75f);
  EXPECT_EQ(clips[1].clip->name(), "Run");
  EXPECT_FLOAT_EQ(clips[1].weight, 0.25f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.75f);  // 0.75 × 2 s + 0.25 × 1 s
  EXPECT_EQ(a->GetCurrentAnimatorClipInfoCount(1), 0);                // the empty state plays no clip
}

TEST_F(AnimationTest, SpeedAndTimeScaleScaleStateTime) {
  Animator* a = Animated(Example());
  a->SetFloat("Forward", 1);
  a->set_speed(2);
  Frame();
  // Worked out as 0.125 s × 2 on the 1 s run clip.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  a->set_speed(0);
  Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  a->set_speed(1);
  Time::set_timeScale(0);
  Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // Time passed in directly is not scaled by the time scale of 0: 0.25 + 0.5 = 0.75.
  a->Update(0.5f);  // stepped by hand
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  // The time scale is a global setting, so it is put back for whatever runs next.
  Time::set_timeScale(1);
}

TEST_F(AnimationTest, QueriesWithoutAControllerOrOutOfRangeAreSafe) {
  Animator* a = GameObject::Create("Empty")->AddComponent<Animator>();
  Frame();
  EXPECT_FALSE(a->isInitialized());
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
  a->SetBool("Open", true);
  a->Play("Any");
  // Without a controller there are no parameters to hold the value, so the write above is dropped.
  EXPECT_FALSE(a->GetBool("Open"));

  a->set_runtimeAnimatorController(Example());
  // Assigning a controller binds it at once; no frame is needed.
  EXPECT_TRUE(a->isInitialized());
  EXPECT_FALSE(a->IsInTransition(5));
  // An index outside the layers gives an empty state info and an error. Together with the query
  // for layer 5 that makes the two errors counted below.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(-1).fullPathHash, 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "invalid layer index"), 2);
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Airborne")));
  // The search covers only the given layer, and the hash of the plain state name is enough.
  EXPECT_FALSE(a->HasState(1, Animator::StringToHash("Airborne")));
}
