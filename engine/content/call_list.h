#pragma once
// Designer-bound call lists: no-argument calls to named methods of components, set in documents
// (buttons, listeners). A method name is one registered for the component's type (TypeBuilder::
// Method). In a document:
//   "onClick": [{"object": "Canvas/Shop", "component": "Game.UI.ShopScreen", "method": "Open"}]
// "object" is a path in the same document; "component" may be left out, and the call then goes to
// the first component of the object that has the method.
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/serialization/codec.h"

namespace engine {

class Component;
class GameObject;

class CallList {
 public:
  struct Call {
    Handle<GameObject> target;
    std::string component;  // registered type name; empty: any component with the method
    std::string method;
  };

  void Add(GameObject* target, std::string method, std::string component = {});
  void Clear() { calls_.clear(); }
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call>& calls() { return calls_; }
  bool empty() const { return calls_.empty(); }
  size_t size() const { return calls_.size(); }

  // Runs the calls in order. A call whose object is gone or which finds no such method logs an
  // error; an exception in a method is logged and the next call runs.
  void Invoke() const;

 private:
  std::vector<Call> calls_;
};

template <>
struct JsonCodec<CallList> {
  static Json Write(const CallList& v, WriteContext& ctx);
  static void Read(const Json& j, CallList& v, ReadContext& ctx);
};

}  // namespace engine
