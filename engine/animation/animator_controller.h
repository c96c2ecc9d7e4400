#pragma once
// Animator controllers: parameters and layered state machines read from a JSON document, and
// override controllers that swap clips by name.
//
// Document (data/animation/*.json):
// {
//   "name": "Humanoid",
//   "parameters": [{"name": "Forward", "type": "Float", "default": 0},
//                  {"name": "Jump", "type": "Trigger"}],            // Float, Int, Bool, Trigger
//   "clips": [{"name": "Run", "length": 0.8, "loop": true, "velocity": [0, 0, 4], "turnRate": 0,
//              "events": [{"time": 0.5, "method": "Step", "arg": 1}]}],
//   "layers": [{
//     "name": "Base Layer", "weight": 1, "ikPass": false, "defaultState": "Grounded",
//     "behaviours": [{"type": "LayerHook", "fields": {...}}],        // whole state machine
//     "states": [{"name": "Grounded", "tag": "", "speed": 1, "speedParameter": "MoveSpeed",
//                 "clip": "Run",                                      // or an inline clip object
//                 "blendTree": {"parameter": "Forward",               // instead of "clip"
//                               "children": [{"threshold": 0, "clip": "Idle"}, ...]},
//                 "behaviours": [{"type": "ShootHook"}]}],
//     "transitions": [{"from": "Grounded", "to": "Airborne",          // "AnyState" / "Exit"
//                      "conditions": [{"param": "OnGround", "mode": "IfNot"}],
//                      "hasExitTime": false, "exitTime": 0.9, "duration": 0.25,
//                      "fixedDuration": false, "offset": 0, "canTransitionToSelf": true}]
//   }]
// }
// An event's "arg" reaches the method as an int (integer number), a float (other numbers), a
// std::string or a bool; a method taking another type receives its default value.
// Condition modes: If, IfNot (bool, trigger), Greater, Less (float, int), Equals, NotEqual (int).
// An exit time below 1 is met in the frame the state's normalized time passes k + exitTime
// (k = 0, 1, ...); from 1 on, in every frame from the one it reaches exitTime. A normalized duration is a fraction of
// the source state's length. Any-state transitions are tried before the state's own, each list in
// document order; the first whose conditions hold (and exit time, when it has one) is taken.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/base/enum_names.h"
#include "engine/scene/object.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENUM_NAMES(AnimatorControllerParameterType, "AnimatorControllerParameterType",
           {AnimatorControllerParameterType::Float, "Float"}, {AnimatorControllerParameterType::Int, "Int"},
           {AnimatorControllerParameterType::Bool, "Bool"}, {AnimatorControllerParameterType::Trigger, "Trigger"});

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
ENUM_NAMES(AnimatorConditionMode, "AnimatorConditionMode", {AnimatorConditionMode::If, "If"},
           {AnimatorConditionMode::IfNot, "IfNot"}, {AnimatorConditionMode::Greater, "Greater"},
           {AnimatorConditionMode::Less, "Less"}, {AnimatorConditionMode::Equals, "Equals"},
           {AnimatorConditionMode::NotEqual, "NotEqual"});

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
  int parameterIndex = -1;
};

struct AnimatorStateTransition {
  int source = -1;              // state index; -1 for an any-state transition
  int destination = -1;         // state index; -1 with isExit
  bool isExit = false;          // to the layer's exit: the state machine is entered again
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.75f;
  float duration = 0;           // seconds with hasFixedDuration, else a fraction of the source length
  bool hasFixedDuration = false;
  float offset = 0;             // normalized start time of the destination
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct BehaviourEntry {
  std::string type;
  BehaviourArgs args;
};

struct BlendTreeChild {
  float threshold = 0;
  std::shared_ptr<AnimationClip> clip;
  float timeScale = 1;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;       // of the name
  int fullPathHash = 0;   // of "<layer name>.<state name>"
  std::string tag;
  int tagHash = 0;
  std::shared_ptr<AnimationClip> clip;  // may be empty (an empty state lasts 1 s)
  int blendParameterIndex = -1;         // >= 0: a 1D blend tree over children
  std::vector<BlendTreeChild> children;  // sorted by threshold
  float speed = 1;
  int speedParameterIndex = -1;         // float parameter multiplying the speed
  std::vector<BehaviourEntry> behaviours;
  std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
  std::string name;
  int nameHash = 0;
  float defaultWeight = 1;
  bool iKPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  std::vector<BehaviourEntry> behaviours;
};

// The parsed document, shared by every animator that plays the controller.
struct AnimatorControllerDefinition {
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::unordered_map<int, int> parameterByHash;
  std::vector<AnimatorControllerLayer> layers;
  std::vector<std::shared_ptr<AnimationClip>> clips;  // every clip the states use, distinct
  int FindParameter(int hash) const {
    auto it = parameterByHash.find(hash);
    return it == parameterByHash.end() ? -1 : it->second;
  }
};

class RuntimeAnimatorController : public Object {
 public:
  RuntimeAnimatorController() = default;
  explicit RuntimeAnimatorController(std::shared_ptr<const AnimatorControllerDefinition> def);

  // Reads a controller document; on any fault logs an error naming the file and returns null.
  static std::shared_ptr<RuntimeAnimatorController> Load(const std::string& path);
  // The same from text; source names the document in messages.
  static std::shared_ptr<RuntimeAnimatorController> LoadFromText(std::string_view text,
                                                                 const std::string& source = "controller");

  // The state machines; null for an override controller without a base.
  const AnimatorControllerDefinition* definition() const { return sharedDefinition().get(); }
  virtual std::shared_ptr<const AnimatorControllerDefinition> sharedDefinition() const { return def_; }
  // The clip a state plays in place of original (override controllers swap by clip name).
  virtual const std::shared_ptr<AnimationClip>& ResolveClip(const std::shared_ptr<AnimationClip>& original) const {
    return original;
  }
  // Every clip the controller plays, after overrides.
  std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

 protected:
  std::shared_ptr<const AnimatorControllerDefinition> def_;
};

// Plays a base controller with some clips replaced, matched by the original clip's name.
class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  AnimatorOverrideController() = default;
  explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base);

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return base_; }
  void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> base);

  // Null clears the override. Names not used by the base are kept (they take effect if a later base
  // has such a clip).
  void SetClip(std::string_view originalClipName, std::shared_ptr<AnimationClip> clip);
  std::shared_ptr<AnimationClip> GetClip(std::string_view originalClipName) const;
  int overridesCount() const;

  // controller["DummyAction"] = clip;
  class Slot {
   public:
    Slot& operator=(std::shared_ptr<AnimationClip> clip) {
      owner_->SetClip(name_, std::move(clip));
      return *this;
    }
    operator std::shared_ptr<AnimationClip>() const { return owner_->GetClip(name_); }

   private:
    friend class AnimatorOverrideController;
    Slot(AnimatorOverrideController* o, std::string n) : owner_(o), name_(std::move(n)) {}
    AnimatorOverrideController* owner_;
    std::string name_;
  };
  Slot operator[](std::string_view originalClipName) { return Slot(this, std::string(originalClipName)); }

  std::shared_ptr<const AnimatorControllerDefinition> sharedDefinition() const override;
  const std::shared_ptr<AnimationClip>& ResolveClip(const std::shared_ptr<AnimationClip>& original) const override;

 private:
  std::shared_ptr<RuntimeAnimatorController> base_;
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>> overrides_;
};

}  // namespace engine
