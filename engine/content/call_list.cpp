/*
 * Stores calls as an object, an optional component type name and a method name, runs them, and
 * converts them to and from JSON. The component is searched for by name at each Invoke, so no
 * component pointer is kept between runs. FindTarget serves both Invoke and the reader, so a
 * binding is checked on loading by the same rule that later picks its receiver.
 */
#include "engine/content/call_list.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"

namespace engine {
namespace {

// With a component name, a component must both match that type and have the method, and there is
// no fallback to other types. Without one, the first component that has the method wins. Null
// means that nothing matched or the type name is unknown.
Component* FindTarget(GameObject& go, const std::string& component, const std::string& method) {
  if (!component.empty()) {
    const TypeInfo* type = TypeRegistry::Find(std::string_view(component));
    if (!type) return nullptr;
    for (const auto& c : go.components())
      if (type->FromObject(c.get()) && TypeRegistry::FindMethod(typeid(*c), method)) return c.get();
    return nullptr;
  }
  for (const auto& c : go.components())
    if (TypeRegistry::FindMethod(typeid(*c), method)) return c.get();
  return nullptr;
}

}  // namespace

void CallList::Add(GameObject* target, std::string method, std::string component) {
  // The initializer follows the member order of Call, component before method, which is the
  // reverse of the parameters; both are strings, so a swap would still compile.
  calls_.push_back({target, std::move(component), std::move(method)});
}

void CallList::Invoke() const {
  // A call may change the list (a listener removing itself): run over a copy.
  auto calls = calls_;
  for (const Call& call : calls) {
    GameObject* go = call.target.get();
    if (!go) {
      Log::Error("Call of '" + call.method + "' skipped: its object was destroyed");
      continue;
    }
    Component* c = FindTarget(*go, call.component, call.method);
    if (!c) {
      Log::Error("No method '" + call.method + "' on " + (call.component.empty() ? "a component" : call.component) +
                     " of '" + go->name() + "'",
                 go);
      continue;
    }
    c->InvokeMethod(call.method);
  }
}

Json JsonCodec<CallList>::Write(const CallList& v, WriteContext& ctx) {
  Json out = Json::array();
  for (const auto& call : v.calls()) {
    GameObject* go = call.target.get();
    Json item = go ? ctx.WriteObjectRef(*go, detail::RefTargetFor<GameObject>()) : Json::object();
    // A destroyed or empty target is saved as a null object, which Read accepts and turns back
    // into a call without a target.
    if (!go) item["object"] = nullptr;
    if (!call.component.empty()) item["component"] = call.component;
    item["method"] = call.method;
    out.push_back(std::move(item));
  }
  return out;
}

void JsonCodec<CallList>::Read(const Json& j, CallList& v, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected an array of calls, got " + JsonKindText(j));
  // The calls are gathered in a local list, and v is replaced only after the whole array has been
  // read.
  CallList out;
  for (size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(ctx, i);
    const Json& item = j[i];
    if (!item.is_object()) ctx.Fail("expected a call {\"object\": path, \"method\": name}, got " + JsonKindText(item));
    // Only the reference members are copied here, because the document resolver rejects a
    // reference that carries extra ones such as "method".
    Json ref = Json::object();
    CallList::Call call;
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& k = it.key();
      if (k == "object" || k == "resource") {
        ref[k] = it.value();
      } else if (k == "component" || k == "method") {
        if (!it->is_string()) ctx.Fail("\"" + k + "\" must be a string");
        (k == "component" ? call.component : call.method) = it->get<std::string>();
      } else {
        ctx.Fail("unknown member \"" + k + "\" of a call");
      }
    }
    if (call.method.empty()) ctx.Fail("a call needs a \"method\"");
    if (!call.component.empty()) {
      const TypeInfo* type = TypeRegistry::Find(std::string_view(call.component));
      if (!type || type->kind() != TypeKind::Component) ctx.Fail("unknown component type '" + call.component + "'");
    }
    // Only an explicit null skips resolving. An item without "object" still goes to the resolver,
    // so leaving the member out is not the same as writing null.
    if (!ref.contains("object") || !ref["object"].is_null()) {
      Object* o = ctx.ResolveObjectRef(ref, detail::RefTargetFor<GameObject>());
      auto* go = static_cast<GameObject*>(o);
      if (!FindTarget(*go, call.component, call.method))
        ctx.Fail("'" + go->name() + "' has no " + (call.component.empty() ? "component" : call.component) +
                 " with the method '" + call.method + "'");
      call.target = go;
    }
    out.calls().push_back(std::move(call));
  }
  v = std::move(out);
}

}  // namespace engine
