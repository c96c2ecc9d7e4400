/*
 * Combines calls that are saved with the content and listeners that live only in memory behind one
 * Invoke, and gives the pair a JSON form.
 */
#pragma once
// The event of a UI control: designer-bound calls set in content, then the listeners added in
// code, in that order.
#include <cstddef>

#include "engine/base/event.h"
#include "engine/content/call_list.h"

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Handler = typename Event<Args...>::Handler;

  CallList persistentCalls;

  // Returns the handler because RemoveListener needs it to find the entry again.
  Handler AddListener(Handler h) { return listeners_.Add(std::move(h)); }
  bool RemoveListener(const Handler& h) { return listeners_.Remove(h); }
  void RemoveAllListeners() { listeners_.Clear(); }
  Handler Add(Handler h) { return AddListener(std::move(h)); }
  bool Remove(const Handler& h) { return RemoveListener(h); }
  UIEvent& operator+=(Handler h) {
    AddListener(std::move(h));
    return *this;
  }
  UIEvent& operator-=(const Handler& h) {
    RemoveListener(h);
    return *this;
  }
  size_t listenerCount() const { return listeners_.size(); }
  int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

  // The persistent calls receive none of the arguments. Listeners get them as named values, not
  // moved, since several listeners may read the same ones.
  void Invoke(Args... args) const {
    if (!persistentCalls.empty()) persistentCalls.Invoke();
    listeners_.Invoke(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  Event<Args...> listeners_;
};

template <typename... Args>
struct JsonCodec<UIEvent<Args...>> {
  // Only the persistent calls are written. Reading leaves listeners added in code as they were.
  static Json Write(const UIEvent<Args...>& v, WriteContext& ctx) { return JsonCodec<CallList>::Write(v.persistentCalls, ctx); }
  static void Read(const Json& j, UIEvent<Args...>& v, ReadContext& ctx) {
    JsonCodec<CallList>::Read(j, v.persistentCalls, ctx);
  }
};

}  // namespace engine
