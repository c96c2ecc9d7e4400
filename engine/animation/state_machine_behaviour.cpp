/*
 * Reads typed field values for behaviours and builds behaviours from factories kept in one
 * process-wide table. A factory must be registered under its type name before Create can find it;
 * Create then runs it and passes the fields to Configure before handing the instance over. The
 * table's mutex guards lookups and registration, but is not held while a factory runs.
 */
#include "engine/animation/state_machine_behaviour.h"

#include <cmath>
#include <mutex>

namespace engine {

float BehaviourArgs::GetFloat(std::string_view name, float fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  if (auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
  if (auto* i = std::get_if<long long>(&it->second)) return static_cast<float>(*i);
  return fallback;
}

int BehaviourArgs::GetInt(std::string_view name, int fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<long long>(&it->second)) {
    if (*i < -2147483648LL || *i > 2147483647LL) return fallback;
    return static_cast<int>(*i);
  }
  if (auto* d = std::get_if<double>(&it->second)) {
    // Checked before rounding, because lround has no defined result for NaN or values it cannot
    // represent. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(*d) || *d < -2147483648.0 || *d > 2147483647.0) return fallback;
    return static_cast<int>(std::lround(*d));
  }
  return fallback;
}

bool BehaviourArgs::GetBool(std::string_view name, bool fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  // Numbers are not converted: a field holding 1 gives fallback.
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  return fallback;
}

std::string BehaviourArgs::GetString(std::string_view name, std::string fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

namespace {
struct Registry {
  std::mutex mu;
  std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
};
Registry& Reg() {
  // Built on first use, so static initialisers in other source files can register factories
  // whatever order they run in.
  static Registry r;
  return r;
}
}  // namespace

void StateMachineBehaviour::RegisterFactory(std::string typeName, Factory f) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mu);
  // Registering a name again replaces the earlier factory.
  r.factories[std::move(typeName)] = std::move(f);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view typeName,
                                                                     const BehaviourArgs& args) {
  // Copied out so that it runs after the lock is released; a factory that itself registers or
  // creates behaviours would otherwise lock the same non-recursive mutex twice.
  Factory f;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.mu);
    auto it = r.factories.find(typeName);
    if (it == r.factories.end()) return nullptr;
    f = it->second;
  }
  std::unique_ptr<StateMachineBehaviour> b = f();
  if (b) b->Configure(args);
  return b;
}

bool StateMachineBehaviour::IsRegistered(std::string_view typeName) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mu);
  return r.factories.find(typeName) != r.factories.end();
}

}  // namespace engine
