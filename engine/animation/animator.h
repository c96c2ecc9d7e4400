#pragma once
// The animator: plays a controller's layered state machines headless. Each frame (after the update
// hooks) every enabled animator advances its states by the scaled frame time × speed, fires the
// clip events that were passed (named methods of the object's components), moves through
// transitions, runs the state behaviours, then computes root motion and runs the IK pass.
//
// Per layer and frame: a pending Play/CrossFade is applied; the playing state(s) advance; events
// of the passed stretch fire; outside a transition the transitions are tried (any-state ones
// first); behaviours get OnStateExit/OnStateEnter as states are left and entered, and OnStateUpdate
// for each state that advanced in this frame and still plays. A transition with a duration enters
// the destination at its start (it advances from the next frame) and exits the source when it
// completes; without one the source exits first.
// Root motion comes from the base layer: the clips' velocity and turn rate × the state time that
// passed. Behaviours of the object that override OnAnimatorMove receive it; otherwise, with
// applyRootMotion, it moves the object (or a body, through the body hook).
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_hash.h"
#include "engine/animation/avatar.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

class Transform;

struct AnimatorStateInfo {
  int fullPathHash = 0;   // "<layer>.<state>"
  int shortNameHash = 0;  // "<state>"
  int tagHash = 0;
  float normalizedTime = 0;   // whole part: loops completed
  float length = 0;           // seconds one pass takes at the state's speed
  float speed = 1;            // the state's own speed
  float speedMultiplier = 1;  // its speed parameter, 1 without one
  bool loop = false;
  // The short name or the full path "<layer>.<state>".
  bool IsName(std::string_view name) const {
    int h = AnimatorHash(name);
    return h == shortNameHash || h == fullPathHash;
  }
  bool IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash; }
  int nameHash() const { return fullPathHash; }
};

enum class DurationUnit { Fixed = 0, Normalized = 1 };

struct AnimatorTransitionInfo {
  int fullPathHash = 0;  // of the destination state
  float normalizedTime = 0;  // progress 0..1
  float duration = 0;        // in durationUnit
  DurationUnit durationUnit = DurationUnit::Fixed;
  bool anyState = false;
};

struct AnimatorClipInfo {
  std::shared_ptr<AnimationClip> clip;
  float weight = 0;
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

struct LookAtWeights {
  float weight = 0, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
};

class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator() = default;
  Animator(const Animator& o);
  ~Animator() override;

  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Controller and avatar. Setting a controller binds it: states to their defaults, parameters to
  // their default values, fresh behaviour instances.
  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c);
  const std::shared_ptr<Avatar>& avatar() const { return avatar_; }
  void set_avatar(std::shared_ptr<Avatar> a);
  bool isHuman() const { return avatar_ && avatar_->isHuman(); }
  // A controller is bound and the animator is active and enabled.
  bool isInitialized() const;
  bool hasRootMotion() const;

  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = std::isfinite(s) ? s : 0.0f; }
  bool applyRootMotion() const { return applyRootMotion_; }
  void set_applyRootMotion(bool on) { applyRootMotion_ = on; }
  // Without it, disabling the animator (or its object) returns states and parameters to their
  // defaults when it is enabled again.
  bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
  void set_keepAnimatorStateOnDisable(bool on) { keepStateOnDisable_ = on; }

  // Parameters, by name or hash. Unknown names and kind mismatches are ignored with one warning
  // per name.
  int parameterCount() const;
  const std::vector<AnimatorControllerParameter>& parameters() const;
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  // Moves toward value by critically damped smoothing over dampTime seconds, stepped by deltaTime.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  // A trigger stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  // Layers and states.
  int layerCount() const;
  std::string GetLayerName(int layerIndex) const;
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layerIndex) const;
  // The base layer's weight is always 1.
  void SetLayerWeight(int layerIndex, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
  std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;
  int GetCurrentAnimatorClipInfoCount(int layerIndex) const;
  bool HasState(int layerIndex, int stateId) const;

  // Jumps to a state (short name or "<layer>.<state>") at the next update; layer -1 finds the
  // first layer holding it. normalizedTime kKeepTime: from 0, or unchanged when that state is
  // already playing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
  void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kKeepTime);
  // Blends into a state at the next update over a fraction of the current state's length (or
  // fixed seconds); the destination starts at the given offset.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = 0);
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = 0);
  // States and parameters back to their defaults, fresh behaviours, bones looked up again.
  void Rebind();
  // Ends a recording playback; the animator here is always live, so this changes nothing.
  void StopPlayback() {}
  // Advances by deltaTime seconds (× speed) now; the frame loop calls it with the scaled frame time.
  using Behaviour::Update;
  void Update(float deltaTime);

  template <typename T>
  T* GetBehaviour() const;
  template <typename T>
  std::vector<T*> GetBehaviours() const;

  // Root motion of the last update.
  Vector3 deltaPosition() const { return deltaPosition_; }
  Quaternion deltaRotation() const { return deltaRotation_; }
  Vector3 velocity() const { return velocity_; }
  Vector3 angularVelocity() const { return angularVelocity_; }
  // Where root motion would put the object (its pose plus the deltas).
  Vector3 rootPosition() const { return rootPosition_; }
  void set_rootPosition(Vector3 p) { rootPosition_ = p; }
  Quaternion rootRotation() const { return rootRotation_; }
  void set_rootRotation(Quaternion q) { rootRotation_ = q; }
  // Applies the last root motion the built-in way (also for OnAnimatorMove handlers): an enabled
  // rigid body on the object takes it (a dynamic one as its velocity, keeping its vertical speed
  // when the motion has none, and turns; a kinematic one moves there in the next step); otherwise
  // the transform moves.
  void ApplyBuiltinRootMotion();

  // Inverse kinematics goals, recorded as given for the IK pass (weights reset to 0 before each
  // pass; there is no skeleton to solve, so nothing else happens with them).
  void SetIKPosition(AvatarIKGoal goal, Vector3 p) { ik_[int(goal)].position = p; }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_[int(goal)].position; }
  void SetIKPositionWeight(AvatarIKGoal goal, float w) { ik_[int(goal)].positionWeight = w; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[int(goal)].positionWeight; }
  void SetIKRotation(AvatarIKGoal goal, Quaternion q) { ik_[int(goal)].rotation = q; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik_[int(goal)].rotation; }
  void SetIKRotationWeight(AvatarIKGoal goal, float w) { ik_[int(goal)].rotationWeight = w; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[int(goal)].rotationWeight; }
  void SetIKHintPosition(AvatarIKHint hint, Vector3 p) { hints_[int(hint)].position = p; }
  Vector3 GetIKHintPosition(AvatarIKHint hint) const { return hints_[int(hint)].position; }
  void SetIKHintPositionWeight(AvatarIKHint hint, float w) { hints_[int(hint)].weight = w; }
  float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints_[int(hint)].weight; }
  void SetLookAtPosition(Vector3 p) { lookAtPosition_ = p; }
  Vector3 lookAtPosition() const { return lookAtPosition_; }
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  const LookAtWeights& lookAtWeights() const { return lookAt_; }

  // The transform the avatar names for a bone, below this object; null when unknown.
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationModule;
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
    float dampVelocity = 0;
  };
  struct StatePlay {
    int state = -1;
    double time = 0;      // normalized
    double prevTime = 0;
    bool fresh = true;    // the next advance starts the state: events at its start time fire
    bool windowFromStart = false;  // the last advance was the first one
  };
  struct LayerRun {
    float weight = 1;
    StatePlay current, next;
    bool inTransition = false;
    bool transitionAny = false;
    bool transitionFixed = true;
    float transitionDuration = 0;  // as given
    float transitionSeconds = 0;
    float transitionProgress = 0;
    bool machineEntered = false;
    bool pending = false;
    bool pendingCrossFade = false;
    bool pendingKeepTime = false;
    int pendingState = -1;
    double pendingTime = 0;
    bool pendingTimeFixed = false;
    float pendingDuration = 0;
    bool pendingDurationFixed = false;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> stateBehaviours;
    std::vector<std::unique_ptr<StateMachineBehaviour>> layerBehaviours;
  };
  struct IKGoalState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0, rotationWeight = 0;
  };
  struct IKHintState {
    Vector3 position;
    float weight = 0;
  };
  static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  const std::shared_ptr<AnimationClip>& Resolve(const std::shared_ptr<AnimationClip>& c) const {
    return controller_ ? controller_->ResolveClip(c) : c;
  }

  void Bind();
  void RequestRebind();
  ParamValue* Param(int id, AnimatorControllerParameterType type, bool forWrite, std::string_view name = {}) const;
  static void StoreFloat(ParamValue& p, float value);
  static void StoreFloat(ParamValue& p, float value, float dampTime, float deltaTime);
  const AnimatorState* StateDef(int layer, int state) const;
  float StateLength(const AnimatorState& s) const;  // seconds at speed 1
  float StateSpeed(const AnimatorState& s, float* multiplier = nullptr) const;
  float BlendWeights(const AnimatorState& s, float* weights) const;
  AnimatorStateInfo Info(int layer, const StatePlay& p) const;
  std::vector<AnimatorClipInfo> ClipInfo(int layer, const StatePlay& p, float weight) const;
  bool ValidLayer(int layerIndex, const char* what) const;
  void QueuePlay(int stateHash, int layer, double time, bool timeFixed, bool keepTime, bool crossFade,
                 float duration, bool durationFixed, const char* what);

  // Each returns false when the animator was destroyed by a callback.
  bool Step(float dt);
  bool UpdateLayer(int li, float dt);
  bool ApplyPlay(int li);
  bool TryTransitions(int li, bool& instant);
  float TransitionSeconds(int li, float duration, bool fixed) const;
  bool BeginTransition(int li, int dest, double offset, float duration, bool fixed, bool any, bool throughExit);
  bool FinishTransition(int li);
  bool EnterMachine(int li);
  bool ExitMachine(int li);
  enum class Call { Enter, Update, Exit };
  bool CallState(int li, const StatePlay& p, Call call);
  void Advance(int li, StatePlay& p, float dt, float rootWeight);
  bool FireEvents(const StatePlay& p, int li);
  bool FireClipEvents(const AnimationClip& clip, const StatePlay& p);
  bool Conditions(const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  bool RootMotionAndIK(float dt);

  std::shared_ptr<RuntimeAnimatorController> controller_;
  std::shared_ptr<const AnimatorControllerDefinition> def_;  // bound
  std::shared_ptr<Avatar> avatar_;
  float speed_ = 1;
  bool applyRootMotion_ = true;
  bool keepStateOnDisable_ = false;
  bool needsRebind_ = true;
  bool updating_ = false;
  mutable std::vector<ParamValue> params_;
  std::vector<LayerRun> layers_;
  mutable std::unordered_set<int> warned_;
  std::unordered_set<std::string> warnedMethods_;

  Vector3 rootDeltaLocal_;
  float rootTurn_ = 0;
  Vector3 deltaPosition_;
  Quaternion deltaRotation_ = Quaternion::identity();
  Vector3 velocity_, angularVelocity_;
  Vector3 rootPosition_;
  Quaternion rootRotation_ = Quaternion::identity();
  float lastDeltaTime_ = 0;

  IKGoalState ik_[4];
  IKHintState hints_[4];
  Vector3 lookAtPosition_;
  LookAtWeights lookAt_;
  mutable std::vector<Handle<Transform>> bones_;
  mutable std::vector<bool> bonesResolved_;

  int moduleIndex_ = -1;
  // The structure version at which the object's behaviours were last looked through for
  // OnAnimatorMove, and whether one of them (other than this) may override it.
  uint64_t moversKnownAt_ = 0;
  bool hasMovers_ = false;
};

template <typename T>
T* Animator::GetBehaviour() const {
  for (const auto& l : layers_) {
    for (const auto& b : l.layerBehaviours)
      if (T* t = dynamic_cast<T*>(b.get())) return t;
    for (const auto& list : l.stateBehaviours)
      for (const auto& b : list)
        if (T* t = dynamic_cast<T*>(b.get())) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Animator::GetBehaviours() const {
  std::vector<T*> out;
  for (const auto& l : layers_) {
    for (const auto& b : l.layerBehaviours)
      if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (const auto& list : l.stateBehaviours)
      for (const auto& b : list)
        if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
  }
  return out;
}

}  // namespace engine
