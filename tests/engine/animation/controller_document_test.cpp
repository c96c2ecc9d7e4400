/*
 * Checks how controller documents become definitions: what a good one contains, which ones are
 * refused and which are accepted with a report. The first test reads the example document's
 * parameters, layers and clips by position, so reordering that file breaks it. The later tests
 * feed in short texts and compare the result with the captured log. A refused document gives a
 * null controller and an error; lesser faults leave a working controller, which the last test then
 * plays.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "tests/engine/animation/animation_fixture.h"

using namespace engine;
using anim_test::AnimationTest;

TEST_F(AnimationTest, ExampleDocumentDescribesParametersLayersStatesAndClips) {
  auto c = Example();
  // Everything below reads through this pointer, so the test has to stop here if the document did
  // not load.
  ASSERT_TRUE(c);
  const AnimatorControllerDefinition* d = c->definition();
  EXPECT_EQ(c->name(), "LocomotionExample");
  ASSERT_EQ(d->parameters.size(), 7u);
  EXPECT_EQ(d->parameters[1].name, "OnGround");
  EXPECT_EQ(d->parameters[1].type, AnimatorControllerParameterType::Bool);
  EXPECT_TRUE(d->parameters[1].defaultBool);
  // The hash is stored with the name, so a lookup by hash finds the same parameter as one by name.
  EXPECT_EQ(d->parameters[1].nameHash, Animator::StringToHash("OnGround"));
  ASSERT_EQ(d->layers.size(), 2u);
  const AnimatorControllerLayer& base = d->layers[0];
  EXPECT_EQ(base.name, "Base Layer");
  EXPECT_FLOAT_EQ(d->layers[1].defaultWeight, 0.0f);
  // The default state is kept as an index into the layer's states, not as a name.
  EXPECT_EQ(base.states[base.defaultState].name, "Grounded");
  // The full path is the layer's name, a dot and the state's name, hashed as one string.
  EXPECT_EQ(base.states[0].fullPathHash, Animator::StringToHash("Base Layer.Grounded"));
  // A blend tree is held as the children of its state, here idle and run.
  ASSERT_EQ(base.states[0].children.size(), 2u);
  EXPECT_EQ(base.anyStateTransitions.size(), 1u);
  EXPECT_TRUE(base.states[3].transitions[0].isExit);

  auto clips = c->animationClips();
  ASSERT_EQ(clips.size(), 6u);
  const AnimationClip& run = *clips[1];
  EXPECT_EQ(run.name(), "Run");
  EXPECT_TRUE(run.isLooping());
  EXPECT_EQ(run.rootVelocity(), Vector3(0, 0, 4));
  ASSERT_EQ(run.events().size(), 2u);
  // Event times are fractions of the clip's length, not seconds.
  EXPECT_FLOAT_EQ(run.events()[1].normalizedTime, 0.75f);
  // any_cast needs the exact stored type and throws otherwise, so these lines also fix that whole
  // numbers arrive as int and text as std::string.
  EXPECT_EQ(std::any_cast<int>(run.events()[1].arg), 1);
  EXPECT_EQ(std::any_cast<std::string>(clips[3]->events()[0].arg), "soft");
}

TEST_F(AnimationTest, StringToHashIsCrc32) {
  EXPECT_EQ(Animator::StringToHash(""), 0);
  // 0xCBF43926 is the well-known CRC-32 check value for these nine digits. The hash is a signed
  // int and this value has its top bit set, so it is cast before comparing.
  EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
  // Names differing only in case are different parameters.
  EXPECT_NE(Animator::StringToHash("Forward"), Animator::StringToHash("forward"));
}

// Each text has one fault in an otherwise minimal document, so the error can be tied to that
// fault.
TEST_F(AnimationTest, BrokenDocumentsAreRejectedWithAnErrorSayingWhere) {
  struct Case {
    const char* text;
    // Only a fragment of the message; the rest of the wording is free to change.
    const char* error;
  };
  const Case cases[] = {
      {R"({"layers": [)", "not valid JSON"},
      {R"([1, 2])", "must be an object"},
      {R"({"layers": []})", "needs at least one layer"},
      {R"({"layers": [{"states": []}]})", "needs at least one state"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "state \"A\": is declared twice"},
      {R"({"layers": [{"states": [{"name": "Exit"}]}]})", "reserved name"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "nope"}]}]})", "unknown clip \"nope\""},
      {R"({"clips": [{"name": "c", "length": 0}], "layers": [{"states": [{"name": "A"}]}]})", "\"length\" must be above 0"},
      {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 1.5, "method": "M"}]}],
           "layers": [{"states": [{"name": "A"}]}]})", "\"time\" must be within 0..1"},
      {R"({"clips": [{"name": "c", "length": 1, "velocity": [1, 2]}], "layers": [{"states": [{"name": "A"}]}]})",
       "\"velocity\" must be an array of three numbers"},
      {R"({"parameters": [{"name": "P", "type": "Vector"}], "layers": [{"states": [{"name": "A"}]}]})",
       "unknown type \"Vector\""},
      {R"({"parameters": [{"name": "P", "type": "Bool"}, {"name": "P", "type": "Int"}],
           "layers": [{"states": [{"name": "A"}]}]})", "parameter \"P\": is declared twice"},
      {R"({"layers": [{"states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})", "\"B\" is not a state"},
      {R"({"layers": [{"states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Q", "mode": "If"}]}]}]})",
       "unknown parameter \"Q\""},
      {R"({"parameters": [{"name": "F", "type": "Float"}], "layers": [{"states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "F", "mode": "If"}]}]}]})",
       "mode If does not apply to the Float parameter \"F\""},
      {R"({"parameters": [{"name": "F", "type": "Float"}], "layers": [{"states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "F", "mode": "Equals"}]}]}]})",
       "mode Equals does not apply"},
      {R"({"layers": [{"states": [{"name": "A"}],
           "transitions": [{"from": "AnyState", "to": "Exit", "hasExitTime": true}]}]})",
       "cannot lead to Exit"},
      {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})", "default state \"Z\""},
      {R"({"parameters": [{"name": "I", "type": "Int"}], "layers": [{"states": [{"name": "A", "speedParameter": "I"}]}]})",
       "must be a Float"},
      {R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})", "\"speed\" must be a number"},
      {R"({"layers": [{"states": [{"name": "A", "speed": 1e999}]}]})", "\"speed\" is out of range"},
      {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "X", "fields": {"v": [1]}}]}]}]})",
       "field \"v\" must be a number, a string or a bool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A capture of its own for each case keeps errors of earlier cases out of the counts.
    anim_test::LogCapture capture;
    EXPECT_EQ(RuntimeAnimatorController::LoadFromText(c.text, "broken.json"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, c.error), 1);
    // Exactly one error may name the document, so a single fault must not set off a series of
    // messages.
    EXPECT_EQ(capture.Count(LogLevel::Error, "broken.json"), 1);
  }
}

TEST_F(AnimationTest, MissingFileAndUnusableTransitionsAndUnknownBehavioursAreReported) {
  EXPECT_EQ(RuntimeAnimatorController::Load("/nonexistent/controller.json"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "could not be read"), 1);

  // A transition with neither conditions nor an exit time is dropped; an unknown key is a warning.
  auto c = Controller(R"({"layers": [{"states": [{"name": "A", "colour": "red",
      "behaviours": [{"type": "NotRegisteredHook"}]}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B"}]}]})");
  ASSERT_TRUE(c);
  // The dropped transition leaves no entry behind, while the document as a whole still loads.
  EXPECT_TRUE(c->definition()->layers[0].states[0].transitions.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "neither conditions nor an exit time"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "unknown key \"colour\""), 1);

  // The unknown behaviour type is reported when an animator binds; the animator still runs.
  Animator* a = Animated(c);
  Frames(2);
  // Two frames have run, but the type is looked up when the animator binds, so there is one error
  // and not one per frame.
  EXPECT_EQ(log.Count(LogLevel::Error, "unknown state behaviour type \"NotRegisteredHook\""), 1);
  // A state without a clip counts as 1 s long: two frames give 0.25.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}
