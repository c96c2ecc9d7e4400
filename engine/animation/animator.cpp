/*
 * Runs a controller's layered state machine on one object. Step takes the layers in turn: each
 * applies a queued play or cross-fade, advances its state clocks, fires clip events, tries
 * transitions and calls behaviours. Root motion gathered from layer 0 is then applied and the IK
 * callbacks run. User code called on the way may destroy the animator or swap its controller, so
 * the inner steps return false once it is destroyed, and a rebind asked for during an update waits
 * in needsRebind_ until the update is over.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_module.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Static because parameters() returns a reference even when no controller is bound.
const std::vector<AnimatorControllerParameter>& NoParameters() {
  static const std::vector<AnimatorControllerParameter> none;
  return none;
}

// Passing an instant at normalized time at within (prev, cur], or [prev, cur] when fromStart.
bool Passed(double prev, double cur, double at, bool fromStart) {
  return (fromStart ? at >= prev : at > prev) && at <= cur;
}

// A child is tested before its own descendants, and t itself is not tested. Among equal names the
// first in that order wins.
Transform* FindDepthFirst(Transform* t, std::string_view name) {
  for (Transform* c : t->children()) {
    if (c->gameObject()->name() == name) return c;
    if (Transform* f = FindDepthFirst(c, name)) return f;
  }
  return nullptr;
}

}  // namespace

// Copies settings only. Layers, parameter values and the bone cache belong to a running animator
// and are not carried over.
Animator::Animator(const Animator& o)
    : Behaviour(o),
      controller_(o.controller_),
      avatar_(o.avatar_),
      speed_(o.speed_),
      applyRootMotion_(o.applyRootMotion_),
      keepStateOnDisable_(o.keepStateOnDisable_) {}

Animator::~Animator() = default;

// ---- binding ----

void Animator::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c) {
  controller_ = std::move(c);
  RequestRebind();
}

void Animator::set_avatar(std::shared_ptr<Avatar> a) {
  avatar_ = std::move(a);
  // Bones found by the old avatar's names may be wrong for the new one, so the cache is emptied
  // and refilled on demand.
  bones_.clear();
  bonesResolved_.clear();
}

void Animator::Rebind() { RequestRebind(); }

void Animator::RequestRebind() {
  needsRebind_ = true;
  // Bind rebuilds layers_ and params_, into which a running update holds references, so during an
  // update only the flag is set and Step binds at its end.
  if (!updating_) Bind();
}

void Animator::Bind() {
  needsRebind_ = false;
  // layers_ and params_ are sized and indexed by this definition, so the three must change
  // together.
  def_ = controller_ ? controller_->sharedDefinition() : nullptr;
  layers_.clear();
  params_.clear();
  warned_.clear();
  bones_.clear();
  bonesResolved_.clear();
  deltaPosition_ = Vector3::zero();
  deltaRotation_ = Quaternion::identity();
  velocity_ = angularVelocity_ = Vector3::zero();
  rootDeltaLocal_ = Vector3::zero();
  rootTurn_ = 0;
  if (Transform* t = gameObject() ? transform() : nullptr) {
    rootPosition_ = t->position();
    rootRotation_ = t->rotation();
  }
  if (!def_) return;
  params_.resize(def_->parameters.size());
  for (size_t i = 0; i < def_->parameters.size(); ++i) {
    const auto& p = def_->parameters[i];
    params_[i].f = p.defaultFloat;
    params_[i].i = p.defaultInt;
    params_[i].b = p.defaultBool;
  }
  layers_.resize(def_->layers.size());
  for (size_t li = 0; li < def_->layers.size(); ++li) {
    const AnimatorControllerLayer& d = def_->layers[li];
    LayerRun& L = layers_[li];
    // Layer 0 has full weight whatever the controller says, and SetLayerWeight leaves it alone.
    L.weight = li == 0 ? 1.0f : d.defaultWeight;
    L.current.state = d.defaultState;
    auto make = [&](const BehaviourEntry& entry, std::vector<std::unique_ptr<StateMachineBehaviour>>& out) {
      std::unique_ptr<StateMachineBehaviour> b;
      World::Guard(this, [&] { b = StateMachineBehaviour::Create(entry.type, entry.args); });
      // Creation can leave b null. The unknown-type error is for types that are not registered; a
      // registered type that yields nothing is skipped without it.
      if (b)
        out.push_back(std::move(b));
      else if (!StateMachineBehaviour::IsRegistered(entry.type))
        Log::Error("Animator: unknown state behaviour type \"" + entry.type + "\" in controller \"" + def_->name +
                       "\"",
                   this);
    };
    for (const auto& entry : d.behaviours) make(entry, L.layerBehaviours);
    // One list per state, empty or not, so that a state index also finds its behaviours.
    L.stateBehaviours.resize(d.states.size());
    for (size_t si = 0; si < d.states.size(); ++si)
      for (const auto& entry : d.states[si].behaviours) make(entry, L.stateBehaviours[si]);
  }
}

bool Animator::isInitialized() const { return def_ && !needsRebind_ && isActiveAndEnabled(); }

bool Animator::hasRootMotion() const {
  if (!controller_) return false;
  for (const auto& c : controller_->animationClips())
    if (c->hasRootMotion()) return true;
  return false;
}

void Animator::Awake() {
  if (needsRebind_) Bind();
}

void Animator::OnEnable() {
  if (needsRebind_) Bind();
  World::Current().Module<AnimationModule>().Add(this);
}

void Animator::OnDisable() {
  if (auto* m = World::Current().FindModule<AnimationModule>()) m->Remove(this);
  // Unless state is kept, the next Bind starts over with default states and parameters: on enable,
  // or at the end of the update in which the animator was disabled. Until then the old values can
  // still be read.
  if (!keepStateOnDisable_) needsRebind_ = true;
}

// ---- parameters ----

int Animator::parameterCount() const { return def_ ? static_cast<int>(def_->parameters.size()) : 0; }

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  return def_ ? def_->parameters : NoParameters();
}

// The parameter accessors all go through here. The result is null without a controller, for an
// unknown id or for a type mismatch; getters then return 0 or false and setters do nothing. A
// trigger may be read as a bool but not written as one. An id is warned about once per bind, since
// Bind clears warned_.
Animator::ParamValue* Animator::Param(int id, AnimatorControllerParameterType type, bool forWrite,
                                      std::string_view name) const {
  if (!def_) return nullptr;
  int idx = def_->FindParameter(id);
  if (idx < 0) {
    if (warned_.insert(id).second)
      Log::Warning("Animator: parameter " + (name.empty() ? std::to_string(id) : std::string("\"").append(name).append("\"")) +
                       " does not exist in controller \"" + def_->name + "\"",
                   this);
    return nullptr;
  }
  const auto& p = def_->parameters[idx];
  bool ok = p.type == type || (!forWrite && type == AnimatorControllerParameterType::Bool &&
                               p.type == AnimatorControllerParameterType::Trigger);
  if (!ok) {
    if (warned_.insert(id).second)
      Log::Warning("Animator: parameter \"" + p.name + "\" is a " + std::string(EnumName(p.type)) + ", not a " +
                       std::string(EnumName(type)),
                   this);
    return nullptr;
  }
  return &params_[idx];
}

// Access by name hashes the name on each call and looks up the id; the name itself serves only the
// warning text.
float Animator::GetFloat(std::string_view name) const {
  const ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Float, false, name);
  return p ? p->f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Float, true, name)) StoreFloat(*p, value);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Float, true, name))
    StoreFloat(*p, value, dampTime, deltaTime);
}
int Animator::GetInteger(std::string_view name) const {
  const ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Int, false, name);
  return p ? p->i : 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Int, true, name)) p->i = value;
}
bool Animator::GetBool(std::string_view name) const {
  const ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Bool, false, name);
  return p ? p->b : false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Bool, true, name)) p->b = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Trigger, true, name)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (ParamValue* p = Param(AnimatorHash(name), AnimatorControllerParameterType::Trigger, true, name)) p->b = false;
}

float Animator::GetFloat(int id) const {
  const ParamValue* p = Param(id, AnimatorControllerParameterType::Float, false);
  return p ? p->f : 0.0f;
}

void Animator::StoreFloat(ParamValue& p, float value) {
  p.f = value;
  // Drops the speed left from earlier damping, so a later damped write starts from rest.
  p.dampVelocity = 0;
}

void Animator::StoreFloat(ParamValue& p, float value, float dampTime, float deltaTime) {
  // A damp time of 0 or less is a direct write, while a time step of 0 or less leaves the value
  // alone. Otherwise SmoothDamp keeps its velocity in p between calls, so the value nears its
  // target over repeated calls.
  if (dampTime <= 0) return StoreFloat(p, value);
  if (deltaTime <= 0) return;
  p.f = Mathf::SmoothDamp(p.f, value, p.dampVelocity, dampTime, deltaTime);
}

void Animator::SetFloat(int id, float value) {
  if (ParamValue* p = Param(id, AnimatorControllerParameterType::Float, true)) StoreFloat(*p, value);
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  if (ParamValue* p = Param(id, AnimatorControllerParameterType::Float, true)) StoreFloat(*p, value, dampTime, deltaTime);
}

int Animator::GetInteger(int id) const {
  const ParamValue* p = Param(id, AnimatorControllerParameterType::Int, false);
  return p ? p->i : 0;
}

void Animator::SetInteger(int id, int value) {
  if (ParamValue* p = Param(id, AnimatorControllerParameterType::Int, true)) p->i = value;
}

bool Animator::GetBool(int id) const {
  const ParamValue* p = Param(id, AnimatorControllerParameterType::Bool, false);
  return p ? p->b : false;
}

void Animator::SetBool(int id, bool value) {
  if (ParamValue* p = Param(id, AnimatorControllerParameterType::Bool, true)) p->b = value;
}

void Animator::SetTrigger(int id) {
  if (ParamValue* p = Param(id, AnimatorControllerParameterType::Trigger, true)) p->b = true;
}

void Animator::ResetTrigger(int id) {
  if (ParamValue* p = Param(id, AnimatorControllerParameterType::Trigger, true)) p->b = false;
}

// ---- layers and state queries ----

int Animator::layerCount() const { return def_ ? static_cast<int>(def_->layers.size()) : 0; }

bool Animator::ValidLayer(int layerIndex, const char* what) const {
  if (def_ && layerIndex >= 0 && layerIndex < static_cast<int>(layers_.size())) return true;
  // Logged only when a controller is bound; without one, layer queries quietly return their
  // defaults.
  if (def_) Log::Error(std::string("Animator.") + what + ": invalid layer index " + std::to_string(layerIndex), this);
  return false;
}

std::string Animator::GetLayerName(int layerIndex) const {
  return ValidLayer(layerIndex, "GetLayerName") ? def_->layers[layerIndex].name : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!def_) return -1;
  for (size_t i = 0; i < def_->layers.size(); ++i)
    if (def_->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
  return ValidLayer(layerIndex, "GetLayerWeight") ? layers_[layerIndex].weight : 0.0f;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (!ValidLayer(layerIndex, "SetLayerWeight") || layerIndex == 0) return;
  // 1.5 is stored as 1, and NaN or infinity as 0.
  layers_[layerIndex].weight = std::isfinite(weight) ? Clamp01(weight) : 0.0f;
}

// Null for a layer or state index outside the definition, so callers can pass an unchecked index
// and test the result.
const AnimatorState* Animator::StateDef(int layer, int state) const {
  if (!def_ || layer < 0 || layer >= static_cast<int>(def_->layers.size())) return nullptr;
  const auto& states = def_->layers[layer].states;
  return state >= 0 && state < static_cast<int>(states.size()) ? &states[state] : nullptr;
}

// Weights of a blend tree's children for its parameter's value (two neighbours share the weight);
// returns the blended length in seconds.
float Animator::BlendWeights(const AnimatorState& s, float* w) const {
  // The caller must supply a valid blend parameter index, at least one child and room in w for one
  // weight per child. Thresholds are taken to be in rising order.
  size_t n = s.children.size();
  float v = params_[s.blendParameterIndex].f;
  for (size_t i = 0; i < n; ++i) w[i] = 0;
  if (v <= s.children.front().threshold) {
    w[0] = 1;
  } else if (v >= s.children.back().threshold) {
    w[n - 1] = 1;
  } else {
    for (size_t i = 0; i + 1 < n; ++i) {
      float a = s.children[i].threshold, b = s.children[i + 1].threshold;
      if (v >= a && v <= b) {
        // With thresholds 0, 2 and 6 and a value of 3, the pair 2 and 6 gives t = 0.25, so the
        // weights are 0, 0.75 and 0.25. Equal thresholds would divide by zero, hence the test.
        float t = b > a ? (v - a) / (b - a) : 0.0f;
        w[i] = 1 - t;
        w[i + 1] = t;
        break;
      }
    }
  }
  float len = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto& clip = Resolve(s.children[i].clip);
    // A time scale of 2 halves the child's length. The sign is dropped to keep the length
    // positive, and 0 counts as 1.
    float ts = s.children[i].timeScale != 0 ? std::fabs(s.children[i].timeScale) : 1.0f;
    // Children of 1 s and 2 s at weights 0.75 and 0.25 blend to 1.25 s. A missing clip counts as 1
    // s.
    len += w[i] * (clip ? clip->length() : 1.0f) / ts;
  }
  return len > 0 ? len : 1.0f;
}

float Animator::StateLength(const AnimatorState& s) const {
  if (s.blendParameterIndex >= 0) {
    float w[64];
    // The weights go into a fixed array of 64, so a larger tree reports 1 s instead of writing
    // past its end.
    if (s.children.size() > 64) return 1.0f;
    return BlendWeights(s, w);
  }
  if (!s.clip) return 1.0f;
  const auto& clip = Resolve(s.clip);
  return clip ? clip->length() : 1.0f;
}

float Animator::StateSpeed(const AnimatorState& s, float* multiplier) const {
  float m = s.speedParameterIndex >= 0 ? params_[s.speedParameterIndex].f : 1.0f;
  // The multiplier is handed back as it is, while a product that is not finite becomes 0 and the
  // state stands still.
  if (multiplier) *multiplier = m;
  float sp = s.speed * m;
  return std::isfinite(sp) ? sp : 0.0f;
}

AnimatorStateInfo Animator::Info(int layer, const StatePlay& p) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateDef(layer, p.state);
  if (!s) return info;
  info.fullPathHash = s->fullPathHash;
  info.shortNameHash = s->nameHash;
  info.tagHash = s->tagHash;
  // Not wrapped: 2.25 is a quarter of the way into the third pass.
  info.normalizedTime = static_cast<float>(p.time);
  float mult = 1;
  float sp = StateSpeed(*s, &mult);
  float len = StateLength(*s);
  // The time the state takes to play: 2 s of clip at speed -0.5 reports 4 s. At speed 0 the
  // unscaled length is reported, which avoids a division by zero.
  info.length = sp != 0 ? len / std::fabs(sp) : len;
  info.speed = s->speed;
  info.speedMultiplier = mult;
  if (s->blendParameterIndex >= 0) {
    for (const auto& c : s->children) {
      const auto& clip = Resolve(c.clip);
      // One looping child is enough for the whole blend to report looping.
      if (clip && clip->isLooping()) info.loop = true;
    }
  } else if (s->clip) {
    const auto& clip = Resolve(s->clip);
    info.loop = clip && clip->isLooping();
  }
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (!ValidLayer(layerIndex, "GetCurrentAnimatorStateInfo")) return {};
  return Info(layerIndex, layers_[layerIndex].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (!ValidLayer(layerIndex, "GetNextAnimatorStateInfo")) return {};
  const LayerRun& L = layers_[layerIndex];
  return L.inTransition ? Info(layerIndex, L.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
  return ValidLayer(layerIndex, "IsInTransition") && layers_[layerIndex].inTransition;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layerIndex) const {
  AnimatorTransitionInfo info;
  if (!ValidLayer(layerIndex, "GetAnimatorTransitionInfo")) return info;
  const LayerRun& L = layers_[layerIndex];
  if (!L.inTransition) return info;
  // The hash is that of the destination state, not of the transition itself.
  if (const AnimatorState* s = StateDef(layerIndex, L.next.state)) info.fullPathHash = s->fullPathHash;
  info.normalizedTime = L.transitionProgress;
  info.duration = L.transitionDuration;
  info.durationUnit = L.transitionFixed ? DurationUnit::Fixed : DurationUnit::Normalized;
  info.anyState = L.transitionAny;
  return info;
}

std::vector<AnimatorClipInfo> Animator::ClipInfo(int layer, const StatePlay& p, float weight) const {
  std::vector<AnimatorClipInfo> out;
  const AnimatorState* s = StateDef(layer, p.state);
  if (!s) return out;
  if (s->blendParameterIndex >= 0) {
    float w[64];
    if (s->children.size() > 64) return out;
    BlendWeights(*s, w);
    for (size_t i = 0; i < s->children.size(); ++i) {
      const auto& clip = Resolve(s->children[i].clip);
      if (clip && w[i] > 0) out.push_back({clip, w[i] * weight});
    }
  } else if (s->clip) {
    const auto& clip = Resolve(s->clip);
    if (clip) out.push_back({clip, weight});
  }
  return out;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
  if (!ValidLayer(layerIndex, "GetCurrentAnimatorClipInfo")) return {};
  const LayerRun& L = layers_[layerIndex];
  // The two states share the weight: at progress 0.25 the current state's clips carry 0.75 and the
  // next state's 0.25.
  return ClipInfo(layerIndex, L.current, L.inTransition ? 1 - L.transitionProgress : 1.0f);
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
  if (!ValidLayer(layerIndex, "GetNextAnimatorClipInfo")) return {};
  const LayerRun& L = layers_[layerIndex];
  if (!L.inTransition) return {};
  return ClipInfo(layerIndex, L.next, L.transitionProgress);
}

int Animator::GetCurrentAnimatorClipInfoCount(int layerIndex) const {
  return static_cast<int>(GetCurrentAnimatorClipInfo(layerIndex).size());
}

bool Animator::HasState(int layerIndex, int stateId) const {
  // A bad layer index gives false without the error that ValidLayer would log.
  if (!def_ || layerIndex < 0 || layerIndex >= static_cast<int>(def_->layers.size())) return false;
  for (const auto& s : def_->layers[layerIndex].states)
    if (s.nameHash == stateId || s.fullPathHash == stateId) return true;
  return false;
}

// ---- play and cross-fade ----

void Animator::QueuePlay(int stateHash, int layer, double time, bool timeFixed, bool keepTime, bool crossFade,
                         float duration, bool durationFixed, const char* what) {
  if (!def_) {
    Log::Warning(std::string("Animator.") + what + ": no controller is bound", this);
    return;
  }
  int foundLayer = -1, foundState = -1;
  for (size_t li = 0; li < def_->layers.size() && foundLayer < 0; ++li) {
    // A negative layer searches them all, and the first layer holding the state wins. The hash may
    // be of the short name or of the full path.
    if (layer >= 0 && static_cast<int>(li) != layer) continue;
    const auto& states = def_->layers[li].states;
    for (size_t si = 0; si < states.size(); ++si)
      if (states[si].nameHash == stateHash || states[si].fullPathHash == stateHash) {
        foundLayer = static_cast<int>(li);
        foundState = static_cast<int>(si);
        break;
      }
  }
  if (foundLayer < 0) {
    Log::Warning(std::string("Animator.") + what + ": state " + std::to_string(stateHash) + " could not be found",
                 this);
    return;
  }
  LayerRun& L = layers_[foundLayer];
  // The request is only recorded; UpdateLayer acts on it when it next reaches the layer. There is
  // one slot per layer, so a second call before then replaces the first.
  L.pending = true;
  L.pendingCrossFade = crossFade;
  L.pendingState = foundState;
  L.pendingKeepTime = keepTime;
  L.pendingTime = std::isfinite(time) ? time : 0.0;
  L.pendingTimeFixed = timeFixed;
  L.pendingDuration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
  L.pendingDurationFixed = durationFixed;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(AnimatorHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  // Minus infinity asks to keep the time: ApplyPlay leaves the state running if it is already
  // current and no transition is active, and otherwise starts it at 0.
  bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
  QueuePlay(stateNameHash, layer, keep ? 0.0 : normalizedTime, false, keep, false, 0, false, "Play");
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
  bool keep = std::isinf(fixedTime) && fixedTime < 0;
  QueuePlay(AnimatorHash(stateName), layer, keep ? 0.0 : fixedTime, true, keep, false, 0, false, "PlayInFixedTime");
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  // The duration is a fraction of the state being left and the offset a fraction of the target.
  // CrossFadeInFixedTime takes both in seconds.
  QueuePlay(AnimatorHash(stateName), layer, normalizedTimeOffset, false, false, true, normalizedTransitionDuration,
            false, "CrossFade");
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
  QueuePlay(AnimatorHash(stateName), layer, fixedTimeOffset, true, false, true, fixedTransitionDuration, true,
            "CrossFadeInFixedTime");
}

// ---- the update ----

void Animator::Update(float deltaTime) {
  // A nested update would advance the same layers while the outer one still works on them.
  if (updating_) {
    Log::Warning("Animator.Update called from inside the animator's own update; ignored", this);
    return;
  }
  Step(deltaTime);
}

bool Animator::Step(float dt) {
  // An unusable step becomes 0: clocks stand still, but behaviours still get their update calls.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (!controller_) return true;
  // Also catches a controller whose shared definition was replaced since the last bind; the run
  // state then starts over.
  if (needsRebind_ || controller_->sharedDefinition() != def_) Bind();
  if (!def_) return true;
  std::shared_ptr<detail::Life> life = this->life();
  // The definition stays alive through the update even if a callback swaps the controller.
  std::shared_ptr<const AnimatorControllerDefinition> hold = def_;
  updating_ = true;
  rootDeltaLocal_ = Vector3::zero();
  rootTurn_ = 0;
  // Layers run on time scaled by speed_, while RootMotionAndIK gets the plain dt, so that its
  // velocities are distance over frame time.
  float adt = dt * speed_;
  for (size_t li = 0; li < layers_.size(); ++li)
    if (!UpdateLayer(static_cast<int>(li), adt)) return false;
  // With a rebind waiting, root motion and IK are skipped: what was gathered belongs to the
  // controller being replaced.
  bool ok = needsRebind_ || RootMotionAndIK(dt);
  // False means this object has been destroyed, so not even updating_ may be touched.
  if (!ok) return false;
  updating_ = false;
  // A rebind requested by a callback happens here, once the layer references of this update are
  // out of use.
  if (needsRebind_) Bind();
  return true;
}

void Animator::Advance(int li, StatePlay& p, float dt, float rootWeight) {
  // prevTime and time bound the window that clip events and exit times below 1 are tested against.
  p.prevTime = p.time;
  if (dt == 0) {
    // No time passes, and fresh stays set, so the start instant is left for the first step that
    // moves.
    p.windowFromStart = false;
    return;
  }
  // A state's first window includes its start, so an event at 0 can fire. Later windows leave out
  // their left end, which the window before has covered.
  p.windowFromStart = p.fresh;
  p.fresh = false;
  const AnimatorState* s = StateDef(li, p.state);
  if (!s) return;
  // A blend tree's weights serve both its length and its root motion.
  float w[64];
  const bool blend = s->blendParameterIndex >= 0;
  const bool weighed = blend && s->children.size() <= 64;
  float len = weighed ? BlendWeights(*s, w) : StateLength(*s);
  float stateSeconds = dt * StateSpeed(*s);
  // Time counts passes, not seconds: 0.5 s at speed 2 in a 4 s state adds 0.25.
  p.time += static_cast<double>(stateSeconds) / len;
  // Only layer 0 moves the object, in proportion to its share of a running transition.
  if (li != 0 || rootWeight <= 0) return;
  // Root motion: seconds of clip motion that passed (a clip that does not loop stops at its end).
  auto moved = [&](const std::shared_ptr<AnimationClip>& clip) -> float {
    if (!clip || clip->isLooping()) return stateSeconds;
    // In a 2 s clip, going from 0.9 to 1.2 yields 0.2 s of motion instead of 0.6, since the clip
    // ends at 1.
    double a = std::clamp(p.prevTime, 0.0, 1.0), b = std::clamp(p.time, 0.0, 1.0);
    return static_cast<float>((b - a) * len);
  };
  if (blend) {
    if (!weighed) return;
    for (size_t i = 0; i < s->children.size(); ++i) {
      if (w[i] <= 0) continue;
      const auto& clip = Resolve(s->children[i].clip);
      if (!clip) continue;
      // Scaled by the child's blend weight and by the state's share of the transition, so
      // contributions from several clips can simply be summed.
      float secs = moved(clip) * w[i] * rootWeight;
      rootDeltaLocal_ += clip->rootVelocity() * secs;
      rootTurn_ += clip->rootTurnRate() * secs;
    }
  } else if (s->clip) {
    const auto& clip = Resolve(s->clip);
    if (!clip) return;
    float secs = moved(clip) * rootWeight;
    rootDeltaLocal_ += clip->rootVelocity() * secs;
    rootTurn_ += clip->rootTurnRate() * secs;
  }
}

bool Animator::FireClipEvents(const AnimationClip& clip, const StatePlay& p) {
  const auto& events = clip.events();
  // A state that stands still or plays backwards fires no events.
  if (events.empty() || p.time <= p.prevTime) return true;
  // Held by this local pointer, the alive flag can still be read after a handler has destroyed the
  // animator.
  std::shared_ptr<detail::Life> life = this->life();
  // (instant passed, event), copied: a handler may change the clip's events.
  std::vector<std::pair<double, AnimationEvent>> due;
  for (const auto& e : events) {
    if (!clip.isLooping()) {
      if (Passed(p.prevTime, p.time, e.normalizedTime, p.windowFromStart)) due.emplace_back(e.normalizedTime, e);
      continue;
    }
    // The first pass that can hold the event: from 1.7, an event at 0.25 gives ceil(1.45) = 2, so
    // 2.25 is tried first. Passes before 0 are left out.
    double k = std::max(0.0, std::ceil(p.prevTime - e.normalizedTime));
    // The guard bounds the work when a large step crosses a very short clip: at most 64 passes are
    // looked at for one event.
    for (int guard = 0; k + e.normalizedTime <= p.time && guard < 64; k += 1, ++guard)
      if (Passed(p.prevTime, p.time, k + e.normalizedTime, p.windowFromStart)) due.emplace_back(k + e.normalizedTime, e);
  }
  // Events were gathered one by one across passes and must fire in time order: for a window from
  // 0.7 to 1.3, events at 0.2 and 0.8 fire as 0.8, then 1.2. Ties keep the clip's order.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, e] : due) {
    GameObject* go = gameObject();
    bool received = false;
    // Uses an index and reads the size on each turn, because a handler may add or remove
    // components.
    for (size_t i = 0; i < go->components().size(); ++i) {
      // Every component of the object hears its events, enabled or not.
      Component* c = go->components()[i].get();
      if (c->InvokeMethod(e.functionName, e.arg)) received = true;
      if (!life->alive) return false;
    }
    // Reported once per method name. Unlike warned_, this set is not cleared by Bind.
    if (!received && warnedMethods_.insert(e.functionName).second)
      Log::Error("Animation event \"" + e.functionName + "\" of clip \"" + clip.name() + "\" has no receiver", this);
  }
  return true;
}

bool Animator::FireEvents(const StatePlay& p, int li) {
  if (p.time <= p.prevTime) return true;  // nothing passed
  const AnimatorState* s = StateDef(li, p.state);
  if (!s) return true;
  if (s->blendParameterIndex >= 0) {
    // The child with the greatest weight speaks for the blend.
    float w[64];
    if (s->children.size() > 64) return true;
    // Looks for events first, so a blend without any skips the weight calculation.
    bool anyEvents = false;
    for (const auto& c : s->children)
      if (const auto& clip = Resolve(c.clip); clip && !clip->events().empty()) {
        anyEvents = true;
        break;
      }
    if (!anyEvents) return true;
    BlendWeights(*s, w);
    size_t best = 0;
    // The comparison is strict, so at equal weights the child with the lower index fires its
    // events.
    for (size_t i = 1; i < s->children.size(); ++i)
      if (w[i] > w[best]) best = i;
    // A copy of the pointer, not a reference, keeps the clip alive while its handlers run.
    std::shared_ptr<AnimationClip> clip = Resolve(s->children[best].clip);
    return clip ? FireClipEvents(*clip, p) : true;
  }
  if (!s->clip) return true;
  const auto& resolved = Resolve(s->clip);
  if (!resolved || resolved->events().empty()) return true;
  std::shared_ptr<AnimationClip> clip = resolved;
  return FireClipEvents(*clip, p);
}

bool Animator::CallState(int li, const StatePlay& p, Call call) {
  LayerRun& L = layers_[li];
  const bool stateHas = p.state >= 0 && p.state < static_cast<int>(L.stateBehaviours.size()) &&
                        !L.stateBehaviours[p.state].empty();
  // Without listeners, the state info is not worked out at all.
  if (!stateHas && L.layerBehaviours.empty()) return true;
  std::shared_ptr<detail::Life> life = this->life();
  // Taken once, so the behaviours of this call see the same info even if one of them changes a
  // parameter.
  AnimatorStateInfo info = Info(li, p);
  auto invoke = [&](StateMachineBehaviour* b) {
    World::Guard(this, [&] {
      switch (call) {
        case Call::Enter: b->OnStateEnter(*this, info, li); break;
        case Call::Update: b->OnStateUpdate(*this, info, li); break;
        case Call::Exit: b->OnStateExit(*this, info, li); break;
      }
    });
    return life->alive;
  };
  // The layer's behaviours hear the call before the state's own.
  for (size_t i = 0; i < L.layerBehaviours.size(); ++i)
    if (!invoke(L.layerBehaviours[i].get())) return false;
  if (p.state >= 0 && p.state < static_cast<int>(L.stateBehaviours.size())) {
    auto& list = L.stateBehaviours[p.state];
    for (size_t i = 0; i < list.size(); ++i)
      if (!invoke(list[i].get())) return false;
  }
  return true;
}

// Called on a layer's first update after a bind, and after ExitMachine when a transition goes
// through exit. Only the layer's behaviours hear these two calls, not those of its states.
bool Animator::EnterMachine(int li) {
  LayerRun& L = layers_[li];
  std::shared_ptr<detail::Life> life = this->life();
  int hash = def_->layers[li].nameHash;
  for (size_t i = 0; i < L.layerBehaviours.size(); ++i) {
    World::Guard(this, [&] { L.layerBehaviours[i]->OnStateMachineEnter(*this, hash); });
    if (!life->alive) return false;
  }
  return true;
}

bool Animator::ExitMachine(int li) {
  LayerRun& L = layers_[li];
  std::shared_ptr<detail::Life> life = this->life();
  int hash = def_->layers[li].nameHash;
  for (size_t i = 0; i < L.layerBehaviours.size(); ++i) {
    World::Guard(this, [&] { L.layerBehaviours[i]->OnStateMachineExit(*this, hash); });
    if (!life->alive) return false;
  }
  return true;
}

bool Animator::Conditions(const AnimatorStateTransition& t) const {
  // All conditions must hold, so a transition without conditions passes.
  for (const auto& c : t.conditions) {
    const ParamValue& v = params_[c.parameterIndex];
    auto isInt = [&] { return def_->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Int; };
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      // The parameter's type decides which field of the slot is compared.
      case AnimatorConditionMode::Greater: ok = isInt() ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold; break;
      case AnimatorConditionMode::Less: ok = isInt() ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold; break;
      // Thresholds are stored as floats and rounded to the nearest integer for the comparison.
      case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  // Only triggers that the taken transition tested with If are cleared; one that no transition has
  // used stays set for later steps.
  for (const auto& c : t.conditions)
    if (def_->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Trigger &&
        c.mode == AnimatorConditionMode::If)
      params_[c.parameterIndex].b = false;
}

bool Animator::TryTransitions(int li, bool& instant) {
  instant = false;
  const AnimatorControllerLayer& D = def_->layers[li];
  LayerRun& L = layers_[li];
  const StatePlay& cur = L.current;
  auto exitTimeMet = [&](const AnimatorStateTransition& t) {
    if (!t.hasExitTime) return true;
    // From 1 up, the exit time is a point in total time and stays met: 1.5 holds from one and a
    // half passes onwards.
    if (t.exitTime >= 1) return cur.time >= t.exitTime;
    if (cur.time < cur.prevTime || (cur.time == cur.prevTime && !cur.windowFromStart)) return false;
    // Below 1: met at every pass of k + exitTime.
    double k = std::floor(cur.time - t.exitTime);
    return k >= 0 && Passed(cur.prevTime, cur.time, k + t.exitTime, cur.windowFromStart);
  };
  const AnimatorStateTransition* taken = nullptr;
  bool any = false;
  // Any-state transitions come before the state's own, and within a list the first match wins, so
  // order is priority.
  for (const auto& t : D.anyStateTransitions) {
    if (!t.canTransitionToSelf && t.destination == cur.state) continue;
    if (exitTimeMet(t) && Conditions(t)) {
      taken = &t;
      any = true;
      break;
    }
  }
  if (!taken && cur.state >= 0)
    for (const auto& t : D.states[cur.state].transitions)
      if (exitTimeMet(t) && Conditions(t)) {
        taken = &t;
        break;
      }
  if (!taken) return true;
  // Cleared before BeginTransition, so a trigger set again by one of its callbacks is not lost.
  ConsumeTriggers(*taken);
  int dest = taken->isExit ? D.defaultState : taken->destination;
  // Worked out before BeginTransition, which may replace the current state that a relative
  // duration is measured against.
  instant = TransitionSeconds(li, taken->duration, taken->hasFixedDuration) <= 0;
  return BeginTransition(li, dest, taken->offset, taken->duration, taken->hasFixedDuration, any, taken->isExit);
}

float Animator::TransitionSeconds(int li, float duration, bool fixed) const {
  if (fixed || duration <= 0) return duration;
  const AnimatorState* src = StateDef(li, layers_[li].current.state);
  float len = src ? StateLength(*src) : 1.0f;
  float sp = src ? StateSpeed(*src) : 1.0f;
  // A duration of 0.25 in a 2 s state at speed 0.5 is 1 s, as the state takes 4 s to play.
  return duration * (sp != 0 ? len / std::fabs(sp) : len);
}

bool Animator::BeginTransition(int li, int dest, double offset, float duration, bool fixed, bool any,
                               bool throughExit) {
  LayerRun& L = layers_[li];
  float seconds = TransitionSeconds(li, duration, fixed);
  StatePlay next;
  next.state = dest;
  next.time = offset;
  next.prevTime = offset;
  // Leaving through exit ends and restarts the layer's machine, so its behaviours hear both before
  // the destination's Enter.
  auto reenter = [&] { return !throughExit || (ExitMachine(li) && EnterMachine(li)); };
  if (seconds <= 0) {
    // The swap comes before the callbacks, so a behaviour that queries the animator from its Exit
    // call already sees the new state.
    StatePlay old = L.current;
    L.inTransition = false;
    L.current = next;
    if (!CallState(li, old, Call::Exit) || !reenter()) return false;
    return CallState(li, layers_[li].current, Call::Enter);
  }
  // With a blend the source state goes on playing; its Exit is sent later by FinishTransition.
  if (!reenter()) return false;
  LayerRun& R = layers_[li];
  R.next = next;
  R.inTransition = true;
  R.transitionAny = any;
  R.transitionFixed = fixed;
  R.transitionDuration = duration;
  R.transitionSeconds = seconds;
  R.transitionProgress = 0;
  return CallState(li, R.next, Call::Enter);
}

bool Animator::FinishTransition(int li) {
  LayerRun& L = layers_[li];
  // The destination keeps the time it has reached and had its Enter when the transition began, so
  // only the old state's Exit remains to be sent.
  StatePlay old = L.current;
  L.current = L.next;
  L.next = StatePlay{};
  L.inTransition = false;
  L.transitionProgress = 0;
  return CallState(li, old, Call::Exit);
}

bool Animator::ApplyPlay(int li) {
  LayerRun& L = layers_[li];
  // Cleared before the callbacks below, so a Play made from one of them is queued instead of
  // wiped.
  L.pending = false;
  const int state = L.pendingState;
  const bool keepTime = L.pendingKeepTime;
  const AnimatorState* s = StateDef(li, state);
  if (!s) return true;
  // Fixed time is in seconds: 1 s into a 4 s state is 0.25. The state's speed plays no part.
  double time = L.pendingTimeFixed ? L.pendingTime / StateLength(*s) : L.pendingTime;
  if (keepTime && !L.inTransition && L.current.state == state) return true;
  StatePlay old = L.current, oldNext = L.next;
  bool wasInTransition = L.inTransition;
  L.inTransition = false;
  L.next = StatePlay{};
  L.current = StatePlay{};
  L.current.state = state;
  L.current.time = L.current.prevTime = keepTime ? 0.0 : time;
  // Both states of a cut transition have been entered, so both get their Exit, the destination
  // first.
  if (wasInTransition && !CallState(li, oldNext, Call::Exit)) return false;
  if (!CallState(li, old, Call::Exit)) return false;
  return CallState(li, layers_[li].current, Call::Enter);
}

bool Animator::UpdateLayer(int li, float dt) {
  if (!layers_[li].machineEntered) {
    // The default state's Enter is sent on the first update after a bind, not by Bind itself. The
    // flag is set first so that it happens once.
    layers_[li].machineEntered = true;
    if (!EnterMachine(li) || !CallState(li, layers_[li].current, Call::Enter)) return false;
  }
  // A cross-fade starts like a transition taken this frame: the playing state advances first.
  bool crossFade = false;
  int fadeState = -1;
  double fadeTime = 0;
  float fadeDuration = 0;
  bool fadeFixed = false;
  if (layers_[li].pending) {
    LayerRun& P = layers_[li];
    if (!P.pendingCrossFade) {
      if (!ApplyPlay(li)) return false;
    } else {
      // The request is copied into locals and cleared before FinishTransition, whose callbacks may
      // queue another.
      P.pending = false;
      crossFade = true;
      fadeState = P.pendingState;
      fadeDuration = P.pendingDuration;
      fadeFixed = P.pendingDurationFixed;
      const AnimatorState* s = StateDef(li, fadeState);
      fadeTime = P.pendingTimeFixed && s ? P.pendingTime / StateLength(*s) : P.pendingTime;
      // A layer blends two states at most, so a running transition is completed at once and the
      // fade starts from its destination.
      if (P.inTransition && !FinishTransition(li)) return false;
    }
    // A callback asked for a rebind, so the rest of this layer's work is dropped. The same test
    // follows the later callbacks.
    if (needsRebind_) return true;
  }
  LayerRun& L = layers_[li];
  // While a transition runs no other is tried; only a queued play or cross-fade can cut it short.
  if (L.inTransition) {
    // Root motion is weighted by the progress from before this step, which is raised only after
    // the events have fired.
    float w = L.transitionProgress;
    Advance(li, L.current, dt, 1 - w);
    Advance(li, L.next, dt, w);
    StatePlay cur = L.current, next = L.next;
    if (!FireEvents(cur, li) || !FireEvents(next, li)) return false;
    if (needsRebind_) return true;
    LayerRun& T = layers_[li];
    // A 0.1 s step in a 0.4 s transition adds 0.25. The absolute value lets the transition finish
    // even when the animator runs backwards.
    T.transitionProgress += T.transitionSeconds > 0 ? std::fabs(dt) / T.transitionSeconds : 1.0f;
    if (T.transitionProgress >= 1) {
      if (!FinishTransition(li)) return false;
      if (needsRebind_) return true;
      // On the finishing step only the new current state gets its Update; its own transitions are
      // tried from the next step on.
      return CallState(li, layers_[li].current, Call::Update);
    }
    if (!CallState(li, T.current, Call::Update)) return false;
    if (needsRebind_) return true;
    return CallState(li, layers_[li].next, Call::Update);
  }
  Advance(li, L.current, dt, 1);
  StatePlay cur = L.current;
  if (!FireEvents(cur, li)) return false;
  if (needsRebind_ || layers_[li].inTransition) return true;
  bool instant = false;
  // A queued cross-fade takes the place of the controller's transitions for this step.
  if (crossFade) {
    instant = TransitionSeconds(li, fadeDuration, fadeFixed) <= 0;
    if (!BeginTransition(li, fadeState, fadeTime, fadeDuration, fadeFixed, false, false)) return false;
  } else if (!TryTransitions(li, instant)) {
    return false;
  }
  if (needsRebind_ || instant) return true;  // instant: the source has exited, the destination not yet advanced
  // When a blend has just begun this still updates the source; the destination has been entered
  // but first advances on the next step.
  return CallState(li, layers_[li].current, Call::Update);
}

bool Animator::RootMotionAndIK(float dt) {
  std::shared_ptr<detail::Life> life = this->life();
  Transform* t = transform();
  // AngleAxis of no turn is exactly the identity.
  const bool turned = rootTurn_ != 0;
  Quaternion turn = turned ? Quaternion::AngleAxis(rootTurn_, Vector3::up()) : Quaternion::identity();
  Quaternion half = turned ? Quaternion::AngleAxis(rootTurn_ * 0.5f, Vector3::up()) : Quaternion::identity();
  Quaternion rot = t->rotation();
  // The identity leaves a finite vector as it is (its zeros are never negative: sums from +0).
  const bool finite = std::isfinite(rootDeltaLocal_.x) && std::isfinite(rootDeltaLocal_.y) && std::isfinite(rootDeltaLocal_.z);
  // The local motion is turned by half of this step's turn and then into world space. On an arc
  // the straight line from start to end points midway, so a 90 degree turn in one step moves along
  // 45 degrees.
  deltaPosition_ = rot * (turned || !finite ? half * rootDeltaLocal_ : rootDeltaLocal_);
  deltaRotation_ = turn;
  lastDeltaTime_ = dt;
  velocity_ = dt > 0 ? deltaPosition_ / dt : Vector3::zero();
  angularVelocity_ = dt > 0 ? Vector3::up() * (rootTurn_ * Mathf::Deg2Rad / dt) : Vector3::zero();
  // The pose the object would reach. It is set before OnAnimatorMove, so handlers can read it
  // along with the deltas.
  rootPosition_ = t->position() + deltaPosition_;
  rootRotation_ = rot * deltaRotation_;

  GameObject* go = gameObject();
  bool handled = false;
  // A behaviour that turned out not to override OnAnimatorMove never does later, so while the
  // component list stays the same an object found without any is not looked through again.
  const uint64_t structure = detail::structureVersion;
  if (moversKnownAt_ != structure || hasMovers_) {
    bool movers = false;
    for (size_t i = 0; i < go->components().size(); ++i) {
      auto* b = ComponentCast<Behaviour>(go->components()[i].get());
      if (!b || b == this || !b->HasAnimatorMove()) continue;
      // Counts even while disabled, so hasMovers_ keeps the search running and the behaviour is
      // called once it is enabled.
      movers = true;
      if (!b->enabled()) continue;
      World::Guard(b, [&] { b->OnAnimatorMove(); });
      if (!life->alive) return false;
      // The call may have removed b or shown that it has no override. Only a behaviour still in
      // its slot and still reporting one takes over the root motion.
      if (i < go->components().size() && go->components()[i].get() == b && b->HasAnimatorMove()) handled = true;
    }
    // If a callback changed the component list the result is not stored, and the next step
    // searches again.
    if (detail::structureVersion == structure) {
      moversKnownAt_ = structure;
      hasMovers_ = movers;
    }
  }
  // One handler is enough to replace the built-in motion, even with applyRootMotion_ set.
  if (!handled && applyRootMotion_) ApplyBuiltinRootMotion();

  for (size_t li = 0; li < def_->layers.size(); ++li) {
    if (!def_->layers[li].iKPass) continue;
    // Goals, hints and look-at weights start from 0 for each IK layer, so callbacks must set them
    // again on every pass.
    for (auto& g : ik_) g.positionWeight = g.rotationWeight = 0;
    for (auto& h : hints_) h.weight = 0;
    lookAt_.weight = 0;
    for (size_t i = 0; i < go->components().size(); ++i) {
      auto* b = ComponentCast<Behaviour>(go->components()[i].get());
      if (!b || b == this || !b->enabled()) continue;
      int layer = static_cast<int>(li);
      World::Guard(b, [&] { b->OnAnimatorIK(layer); });
      if (!life->alive) return false;
    }
    if (needsRebind_) break;
  }
  return true;
}

void Animator::ApplyBuiltinRootMotion() {
  if (!gameObject()) return;
  if (Rigidbody* body = GetComponent<Rigidbody>(); body && body->enabled()) {
    // A kinematic body is moved to a target pose; any other body is given a velocity instead.
    if (body->isKinematic()) {
      body->MovePosition(body->position() + deltaPosition_);
      body->MoveRotation(body->rotation() * deltaRotation_);
      return;
    }
    // No velocity can be derived from a step without time, so the body keeps the one it has.
    if (lastDeltaTime_ <= 0) return;
    Vector3 v = deltaPosition_ / lastDeltaTime_;
    // Motion without a vertical part keeps the body's own vertical speed; otherwise walking would
    // cancel a fall or a jump.
    if (deltaPosition_.y == 0) v.y = body->velocity().y;
    body->set_velocity(v);
    if (rootTurn_ != 0) body->set_rotation(body->rotation() * deltaRotation_);
    return;
  }
  Transform* t = transform();
  // Leaves the transform unwritten when the step brought no motion.
  if (deltaPosition_ == Vector3::zero() && rootTurn_ == 0) return;
  t->SetPositionAndRotation(t->position() + deltaPosition_, t->rotation() * deltaRotation_);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  lookAt_ = {weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  int i = static_cast<int>(bone);
  if (!avatar_ || !gameObject() || i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) return nullptr;
  if (bones_.empty()) {
    bones_.resize(static_cast<size_t>(HumanBodyBones::LastBone));
    bonesResolved_.assign(static_cast<size_t>(HumanBodyBones::LastBone), false);
  }
  // An entry that is null is looked up again on each call, so a bone added to the hierarchy later
  // is still found.
  if (bonesResolved_[i] && bones_[i]) return bones_[i].get();
  bonesResolved_[i] = true;
  bones_[i] = nullptr;
  auto it = avatar_->bones().find(bone);
  if (it == avatar_->bones().end()) return nullptr;
  Transform* root = transform();
  // A name with a slash is a path from this transform; a plain name may match at any depth below
  // it.
  Transform* found = it->second.find('/') != std::string::npos ? root->Find(it->second)
                                                                : FindDepthFirst(root, it->second);
  bones_[i] = found;
  return found;
}

}  // namespace engine
