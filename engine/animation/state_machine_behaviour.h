#pragma once
// Behaviours attached to animator states (or to a whole layer's state machine). Each animator gets
// its own instances, created by type name from the controller document through a registry.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Field values given to a behaviour in the controller document ("fields": {...}).
class BehaviourArgs {
 public:
  using Value = std::variant<bool, long long, double, std::string>;
  void Set(std::string name, Value v) { values_[std::move(name)] = std::move(v); }
  bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
  // Numbers convert between int and float; a missing or differently typed field gives fallback.
  float GetFloat(std::string_view name, float fallback = 0) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  bool GetBool(std::string_view name, bool fallback = false) const;
  std::string GetString(std::string_view name, std::string fallback = {}) const;
  bool empty() const { return values_.empty(); }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  // Called once after construction with the document's fields.
  virtual void Configure(const BehaviourArgs& args) {}

  // State callbacks. A layer-level behaviour receives them for every state of its layer.
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  // Layer-level behaviours only: the layer's state machine is entered through its entry (on the
  // first update after binding and after a transition to Exit), or left through Exit.
  virtual void OnStateMachineEnter(Animator& animator, int stateMachinePathHash) {}
  virtual void OnStateMachineExit(Animator& animator, int stateMachinePathHash) {}

  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
  template <typename T>
  static void Register(std::string typeName) {
    RegisterFactory(std::move(typeName), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
  }
  static void RegisterFactory(std::string typeName, Factory f);
  // A new configured instance, or null when the type name is unknown.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName, const BehaviourArgs& args);
  static bool IsRegistered(std::string_view typeName);
};

}  // namespace engine
