/*
 * Keeps the process-wide table of type descriptions and finds them by C++ type or full name. Begin
 * starts a description, which the type's builder then fills in. Field and method searches walk
 * from a type towards its bases, and reading and writing convert the object pointer along the same
 * chain.
 */
#include "engine/serialization/type_registry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/base/log.h"

namespace engine {
namespace {
// byType owns the descriptions and byName points into them, so the two must change together.
struct Registry {
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

const TypeInfo* TypeInfo::base() const {
  if (baseType_ == typeid(void)) return nullptr;
  // Looked up on each call, so a base may be registered after its derived type; until then the
  // chain ends here.
  return TypeRegistry::Find(baseType_);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

void* TypeInfo::Upcast(void* p, const TypeInfo& target) const {
  const TypeInfo* t = this;
  while (t && t != &target && p) {
    // Converts one step at a time, because a base part may lie at another address than the whole
    // object.
    p = t->upcast_ ? t->upcast_(p) : nullptr;
    t = t->base();
  }
  return t == &target ? p : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** declaring) const {
  // The nearest type wins, so a derived field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& f : t->fields_)
      if (f->name() == name) {
        if (declaring) *declaring = t;
        return f.get();
      }
  return nullptr;
}

const MethodFn* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    auto it = t->methods_.find(name);
    if (it != t->methods_.end()) return &it->second;
  }
  return nullptr;
}

void TypeInfo::WriteFields(const void* obj, Json& out, WriteContext& ctx) const {
  for (const auto& f : fields_) out[f->name()] = f->Write(obj, ctx);
  if (const TypeInfo* b = base()) b->WriteFields(upcast_(const_cast<void*>(obj)), out, ctx);
}

void TypeInfo::ReadFields(const Json& in, void* obj, ReadContext& ctx, std::initializer_list<std::string_view> skip) const {
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '$') {
      // Other names starting with '$' are errors, even when listed in skip.
      if (key == "$id" || key == "$type") continue;
      FieldScope s(ctx, key);
      ctx.Fail("unknown member");
    }
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    const TypeInfo* declaring = nullptr;
    const FieldInfo* f = FindField(key, &declaring);
    FieldScope s(ctx, key);
    // The next line dereferences f and declaring, so it depends on Fail not returning.
    if (!f) ctx.Fail(name_ + " has no such field");
    f->Read(it.value(), Upcast(obj, *declaring), ctx);
  }
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = R();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
  auto& r = R();
  auto it = r.byName.find(fullName);
  return it == r.byName.end() ? nullptr : it->second;
}

// Matches the exact dynamic type; a registered base does not stand in for an unregistered class.
const TypeInfo* TypeRegistry::Of(const Object& o) { return Find(typeid(o)); }

const MethodFn* TypeRegistry::FindMethod(std::type_index type, std::string_view name) {
  const TypeInfo* t = Find(type);
  return t ? t->FindMethod(name) : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : R().byName) out.push_back(t);
  return out;
}

TypeInfo& TypeRegistry::Begin(std::string fullName, std::type_index type, TypeKind kind) {
  auto& r = R();
  auto named = r.byName.find(fullName);
  if (named != r.byName.end() && named->second->type() != type)
    Log::Error("Type name '" + fullName + "' is registered for another type; the later registration is kept");
  auto it = r.byType.find(type);
  if (it != r.byType.end()) {
    // The old name is removed because the new one may differ. The description is then replaced in
    // place, so TypeInfo pointers held elsewhere stay valid, but its old FieldInfo objects are
    // destroyed.
    r.byName.erase(it->second->name());
    *it->second = TypeInfo(fullName, type, kind);
  } else {
    it = r.byType.emplace(type, std::make_unique<TypeInfo>(fullName, type, kind)).first;
  }
  r.byName[fullName] = it->second.get();
  return *it->second;
}

}  // namespace engine
