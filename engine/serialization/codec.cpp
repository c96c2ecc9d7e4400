/*
 * Writes registered records, math values and graphs of shared records as JSON, and reads them back
 * strictly. For compact ids the caller writes twice: once between SetCounting(true) and
 * SetCounting(false) to count how often and how deep each shared record is met, then for real, so
 * that WriteShared can pick where a body goes and use "$ref" elsewhere. Reading fills records as
 * they come and queues references to ids not yet seen. ReadContext::Finish must follow the last
 * read: it resolves the queue, refuses ownership cycles and runs the postponed steps. Failures are
 * thrown as SerializationError, on the reading side with the path of the field.
 */
#include "engine/serialization/codec.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene/game_object.h"
#include "engine/serialization/type_registry.h"

namespace engine {
namespace {
// Gives a type's name for messages: the registered one if there is one, else the demangled C++
// name, else the raw one. The demangler allocates its result with malloc, hence the free; on
// failure d is null, which free accepts.
std::string TypeText(std::type_index t) {
  if (const TypeInfo* info = TypeRegistry::Find(t)) return info->name();
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : t.name();
  std::free(d);
  return out;
}
}  // namespace

// The base class is built first, so the message is put together from field and reason before the
// member initialisers move them away. Field "pos.x" with reason "bad" gives "field 'pos.x': bad";
// an empty field gives the bare reason.
SerializationError::SerializationError(std::string field, std::string reason)
    : std::runtime_error(field.empty() ? reason : "field '" + field + "': " + reason),
      field_(std::move(field)),
      reason_(std::move(reason)) {}

// ---- writing ----

Json WriteContext::WriteObjectRef(const Object& target, const ObjectRefTarget& as) {
  // The writer keeps no path of its own, so errors thrown while writing carry an empty field.
  if (!objectRef)
    throw SerializationError("", "the reference to '" + target.name() + "' cannot be written here (no object context)");
  return objectRef(target, as);
}

// Switching counting off does the rest of the counting pass: it walks the records queued by
// WriteShared. The counts and levels stay in shared_ for the real write that follows.
void WriteContext::SetCounting(bool on) {
  if (counting_ && !on) {
    // Breadth first: a record's links are walked after every record found before it, so each
    // record's level is the shallowest one it is reached at.
    Json scratch;
    // WriteFields calls back into WriteShared, which appends newly met records to queue_ during
    // this loop. Hence the index, the size read afresh each round, and the copy of the entry.
    for (size_t i = 0; i < queue_.size(); ++i) {
      Queued q = queue_[i];
      // Links inside a record lie one level below it, matching the ++depth_ of the real write.
      depth_ = q.level + 1;
      scratch = Json::object();
      q.type->WriteFields(q.object, scratch, *this);
    }
    queue_.clear();
    // The real write must start at the same depth as the counting pass did, or its depths would
    // not match the stored levels.
    depth_ = 0;
  }
  // Set only after the walk: with counting_ already false, WriteShared would write bodies instead
  // of queueing records.
  counting_ = on;
}

// Writes one shared link, as a full body or as a "$ref". Records are told apart by address alone,
// and that address is handed to the WriteFields of dynamicType, so it must point to an object of
// exactly that type.
Json WriteContext::WriteShared(const void* object, std::type_index dynamicType, std::type_index declared) {
  const TypeInfo* type = TypeRegistry::Find(dynamicType);
  if (!type) throw SerializationError("", "type " + TypeText(dynamicType) + " is not registered");
  Shared& e = shared_[object];
  if (counting_) {
    // Only the first meeting queues the record, so a cycle ends here. The returned object is a
    // placeholder that the counting pass throws away.
    if (++e.count == 1) {
      e.level = depth_;
      queue_.push_back({object, type, depth_});
    }
    return Json::object();
  }
  if (e.count == 0) {
    // Without a counting pass every object gets an id, so sharing and cycles still come back.
    if (e.written) return Json{{"$ref", e.id}};
    e.id = std::to_string(nextId_++);
  } else {
    // Only records met more than once get an id; one met once is written without "$id".
    if (e.count > 1 && e.id.empty()) e.id = std::to_string(nextId_++);
    // The body goes to the shallowest level, which keeps nesting low. Say the root links B, then
    // C, and B also links C: C has level 0 but is first met at depth 1 inside B, so B gets
    // {"$ref":"1"}, and the later link at depth 0 gets the body with "$id" "1".
    if (e.written || (e.count > 1 && depth_ != e.level)) return Json{{"$ref", e.id}};
  }
  if (depth_ >= kMaxSharedDepth)
    throw SerializationError("", "records linked through shared pointers nest deeper than " +
                                     std::to_string(kMaxSharedDepth) + " levels, which could not be read back");
  // Marked before the fields are written, so that a link leading back here becomes a "$ref"
  // instead of endless recursion.
  e.written = true;
  std::string id = e.id;
  Json out = Json::object();
  if (!id.empty()) out["$id"] = id;
  ++depth_;
  type->WriteFields(object, out, *this);
  --depth_;
  // The type is named only where it differs from the declared one, which the reader takes when
  // "$type" is absent.
  if (dynamicType != declared) out["$type"] = type->name();
  return out;
}

// ---- reading ----

Object* ReadContext::ResolveObjectRef(const Json& ref, const ObjectRefTarget& as) {
  // Fail throws, so the code after each such check can rely on the condition.
  if (!resolveObject) Fail("references to engine objects cannot be read here");
  Object* o = resolveObject(ref, as);
  if (!o) Fail("the reference " + WriteJson(ref) + " was not found");
  return o;
}

// Each step is stored with its punctuation, so path() only has to join them: field "items", index
// 2, field "name" give "items[2].name". The first field gets no dot.
void ReadContext::PushField(std::string_view name) {
  path_.push_back(path_.empty() ? std::string(name) : std::string(".").append(name));
}
void ReadContext::PushIndex(size_t index) { path_.push_back(std::string("[").append(std::to_string(index)).append("]")); }
void ReadContext::PushKey(std::string_view key) { path_.push_back(std::string("[\"").append(key).append("\"]")); }

std::string ReadContext::path() const {
  std::string out;
  for (const auto& p : path_) out += p;
  return out;
}

void ReadContext::Fail(const std::string& reason) const { throw SerializationError(path(), reason); }

// Converts a known record to the type a link declares, failing if it is neither that type nor
// derived from it.
std::shared_ptr<void> ReadContext::AsDeclared(const Known& k, std::type_index declared, const std::string& id) const {
  if (k.type->type() == declared) return k.object;
  const TypeInfo* d = TypeRegistry::Find(declared);
  if (!d || !k.type->IsA(*d))
    Fail("\"$ref\" '" + id + "' names a " + k.type->name() + ", not a " + TypeText(declared));
  // The aliasing constructor points at the base part but shares ownership with k.object, so the
  // whole record lives as long as this pointer.
  return std::shared_ptr<void>(k.object, k.type->Upcast(k.object.get(), *d));
}

// Reads one shared link and hands the result to assign, either before returning or, for an id not
// seen yet, from Finish. So assign must stay callable until then. Null is refused here too: the
// caller has to deal with it first.
void ReadContext::ReadShared(const Json& j, std::type_index declared, std::function<void(std::shared_ptr<void>)> assign,
                             bool strong) {
  if (!j.is_object()) Fail("expected an object or null, got " + JsonKindText(j));
  if (auto r = j.find("$ref"); r != j.end()) {
    if (!r->is_string()) Fail("\"$ref\" must be a string");
    if (j.size() != 1) Fail("an object with \"$ref\" has no other members");
    const std::string& id = r->get_ref<const std::string&>();
    auto k = ids_.find(id);
    if (k != ids_.end()) {
      std::shared_ptr<void> target = AsDeclared(k->second, declared, id);
      if (strong) {
        // A known record still being read encloses this link: holding it would close a cycle.
        const void* t = k->second.object.get();
        if (std::find(owners_.begin(), owners_.end(), t) != owners_.end())
          Fail("\"$ref\" '" + id + "' closes a cycle of shared records, which could never be freed; hold one link of the cycle as a weak reference");
        // SIZE_MAX marks a link that was made at once; a forward link stores its index in the
        // pending list instead.
        links_.push_back({Owner(), t, SIZE_MAX});
      }
      assign(std::move(target));
    } else {
      // The path is saved now because path_ will have moved on by the time Finish reports an
      // error.
      pending_.push_back({id, declared, std::move(assign), path(), Owner(), strong});
    }
    return;
  }
  const TypeInfo* declaredInfo = TypeRegistry::Find(declared);
  const TypeInfo* type = declaredInfo;
  if (auto t = j.find("$type"); t != j.end()) {
    if (!t->is_string()) Fail("\"$type\" must be a string");
    const std::string& name = t->get_ref<const std::string&>();
    type = TypeRegistry::Find(std::string_view(name));
    if (!type) Fail("unknown type '" + name + "'");
    // Without a registered declared type only an exact match passes. This also ensures that
    // declaredInfo is not null when the Upcast below is reached.
    if (declaredInfo ? !type->IsA(*declaredInfo) : type->type() != declared)
      Fail("type '" + name + "' is not a " + TypeText(declared));
  }
  if (!type) Fail("type " + TypeText(declared) + " is not registered");
  std::shared_ptr<void> obj = type->MakeShared();
  if (!obj) {
    if (type->kind() != TypeKind::Record) Fail("type '" + type->name() + "' is not a plain record");
    Fail("type '" + type->name() + "' cannot be created (abstract or without a default constructor); a \"$type\" is needed");
  }
  if (auto idIt = j.find("$id"); idIt != j.end()) {
    if (!idIt->is_string()) Fail("\"$id\" must be a string");
    const std::string& id = idIt->get_ref<const std::string&>();
    if (ids_.count(id)) Fail("\"$id\" '" + id + "' appears twice");
    // Registered before its fields are read, so that a weak link inside the record can already
    // refer back to it. Such a link sees a record that is only partly filled.
    ids_[id] = Known{obj, type};
  }
  // Must come before the push: Owner() has to name the enclosing record, not this one.
  if (strong) links_.push_back({Owner(), obj.get(), SIZE_MAX});
  // owners_ holds the records being read, outermost first; the cycle check above searches it for
  // strong links back to an enclosing record.
  owners_.push_back(obj.get());
  type->ReadFields(j, obj.get(), *this);
  owners_.pop_back();
  if (type->type() == declared)
    assign(std::move(obj));
  else
    assign(std::shared_ptr<void>(obj, type->Upcast(obj.get(), *declaredInfo)));
}

// Queues a step that needs all references resolved. Finish runs the steps in the order they were
// added and reports their errors under the given path.
void ReadContext::AfterFinish(std::function<void()> step, std::string path) {
  afterFinish_.push_back({std::move(step), std::move(path)});
}

// Returns the index of a strong link that closes a cycle, or SIZE_MAX. With links 0: A to B, 1: B
// to C, 2: C to A and a start at A, link 2 meets A still on the path and is returned; another
// start would return another link of the same cycle. Keeping its own stack, it can follow long
// chains without deep recursion.
size_t ReadContext::FindCycle() const {
  std::unordered_map<const void*, std::vector<size_t>> out;
  for (size_t i = 0; i < links_.size(); ++i)
    if (links_[i].owner) out[links_[i].owner].push_back(i);
  // Iterative depth-first search; 1: on the current path, 2: done.
  std::unordered_map<const void*, int> state;
  for (const auto& [start, unused] : out) {
    if (state[start]) continue;
    std::vector<std::pair<const void*, size_t>> stack{{start, 0}};
    state[start] = 1;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      auto it = out.find(node);
      if (it == out.end() || next >= it->second.size()) {
        state[node] = 2;
        stack.pop_back();
        continue;
      }
      // Advance next before the emplace_back below, which may reallocate the stack and leave node
      // and next dangling.
      size_t link = it->second[next++];
      const void* target = links_[link].target;
      int& s = state[target];
      // Meeting a finished record (2) is harmless: it is shared, not part of a cycle through the
      // current path.
      if (s == 1) return link;
      if (s == 0) {
        s = 1;
        stack.emplace_back(target, 0);
      }
    }
  }
  return SIZE_MAX;
}

// Completes a read in a fixed order: check all forward references, assign them, look for cycles,
// then run the postponed steps. The steps therefore see a fully linked graph.
void ReadContext::Finish() {
  auto pending = std::move(pending_);
  pending_.clear();
  // Every forward reference is checked before any is assigned: a failure leaves no link behind
  // that could hold records in a cycle.
  std::vector<std::shared_ptr<void>> targets;
  targets.reserve(pending.size());
  for (auto& p : pending) {
    auto k = ids_.find(p.id);
    if (k == ids_.end()) throw SerializationError(p.path, "\"$ref\" '" + p.id + "' names no object");
    try {
      targets.push_back(AsDeclared(k->second, p.declared, p.id));
    } catch (const SerializationError& e) {
      // Rethrown with the path saved for the reference, since path() now no longer points at it.
      throw SerializationError(p.path, e.reason());
    }
    // Weak references are left out, so they may close a cycle freely. The index, found from the
    // entry's position in pending, lets the code below undo this link.
    if (p.strong) links_.push_back({p.owner, k->second.object.get(), static_cast<size_t>(&p - pending.data())});
  }
  for (size_t i = 0; i < pending.size(); ++i) pending[i].assign(std::move(targets[i]));
  // Links found while reading never close a cycle (that is refused at once); forward ones may.
  if (size_t c = FindCycle(); c != SIZE_MAX) {
    // Let go of every forward link, so that the records read so far are freed again.
    for (const Link& l : links_)
      if (l.pending != SIZE_MAX) pending[l.pending].assign(nullptr);
    // The postponed steps were meant for a complete graph, so they are dropped along with the
    // links.
    afterFinish_.clear();
    const Link& l = links_[c];
    std::string where = l.pending != SIZE_MAX ? pending[l.pending].path : path();
    std::string id = l.pending != SIZE_MAX ? pending[l.pending].id : "";
    throw SerializationError(where, "\"$ref\" '" + id + "' closes a cycle of shared records, which could never be freed; hold one link of the cycle as a weak reference");
  }
  // Moved out first, so that a step which calls AfterFinish cannot disturb the loop over the list.
  auto steps = std::move(afterFinish_);
  afterFinish_.clear();
  for (auto& s : steps) {
    try {
      s.run();
    } catch (const SerializationError& e) {
      throw SerializationError(s.path, e.reason());
    }
  }
}

// ---- scalars and records ----

namespace detail {

// Writes a record held by value: just its fields, with no "$id" or "$type" and no change of depth.
// Shared links inside it are still counted and written through ctx.
Json WriteRecord(const void* object, std::type_index type, WriteContext& ctx) {
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) throw SerializationError("", "type " + TypeText(type) + " is not registered");
  Json out = Json::object();
  info->WriteFields(object, out, ctx);
  return out;
}

// Fills an existing object in place, as the counterpart of WriteRecord.
void ReadRecord(const Json& value, void* object, std::type_index type, ReadContext& ctx) {
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) ctx.Fail("type " + TypeText(type) + " is not registered");
  if (!value.is_object()) ctx.Fail("expected an object (" + info->name() + "), got " + JsonKindText(value));
  info->ReadFields(value, object, ctx);
}

void ExpectObject(const Json& v, ReadContext& ctx, std::string_view what) {
  if (!v.is_object()) ctx.Fail("expected " + std::string(what) + ", got " + JsonKindText(v));
}

// The reference points into obj, so it must not outlive it.
const Json& Member(const Json& obj, std::string_view name, ReadContext& ctx) {
  auto it = obj.find(name);
  if (it == obj.end()) ctx.Fail("missing member \"" + std::string(name) + "\"");
  return *it;
}

// Demands exactly the given members, in any order. For {"x", "y"}, an object lacking y fails, and
// so does one with an extra z.
void ExpectMembers(const Json& v, std::initializer_list<std::string_view> names, ReadContext& ctx) {
  if (!v.is_object()) {
    std::string list;
    for (auto n : names) {
      if (!list.empty()) list += ',';
      list += n;
    }
    ctx.Fail("expected an object {" + list + "}, got " + JsonKindText(v));
  }
  for (auto n : names)
    if (!v.contains(n)) ctx.Fail("missing member \"" + std::string(n) + "\"");
  for (auto it = v.begin(); it != v.end(); ++it)
    if (std::find(names.begin(), names.end(), it.key()) == names.end())
      ctx.Fail("unknown member \"" + it.key() + "\"");
}

// Accepts numbers and the three strings WriteFloat uses for values JSON numbers cannot express;
// other strings fail as "expected a number".
float ReadFloat(const Json& v, ReadContext& ctx) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  if (!v.is_number()) ctx.Fail("expected a number, got " + JsonKindText(v));
  double d = v.get<double>();
  float f = static_cast<float>(d);
  // A finite double that turns infinite as a float was too large: 1e39 is refused. Values too
  // small for a float are let through and become 0.
  if (std::isinf(f) && std::isfinite(d)) ctx.Fail("number " + WriteJson(v) + " is out of the float range");
  return f;
}

Json WriteFloat(float v, const WriteContext& ctx) {
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  return FloatToJsonNumber(v, ctx.options().floatDigits);
}

// Reads a whole number within [lo, hi]. The bounds differ in signedness so that one function can
// serve both signed and unsigned 64-bit fields.
int64_t ReadInteger(const Json& v, int64_t lo, uint64_t hi, ReadContext& ctx) {
  // is_number_integer is also true for unsigned values, so these are excluded here and handled
  // below.
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    int64_t n = v.get<int64_t>();
    // The n > 0 test keeps negatives away from the unsigned comparison, where -5 would become a
    // huge number and fail against hi.
    if (n < lo || (n > 0 && static_cast<uint64_t>(n) > hi)) ctx.Fail("number " + WriteJson(v) + " is out of range");
    return n;
  }
  if (v.is_number_unsigned()) {
    uint64_t n = v.get<uint64_t>();
    if (n > hi) ctx.Fail("number " + WriteJson(v) + " is out of range");
    // Values above INT64_MAX come back as the same bits in signed form: 18446744073709551615
    // returns as -1, and the caller must cast it back to uint64_t.
    return static_cast<int64_t>(n);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Numbers written with a fraction or exponent pass if they are whole: 3.0 gives 3, while 3.5
    // fails.
    if (std::floor(d) != d) ctx.Fail("expected a whole number, got " + WriteJson(v));
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) ctx.Fail("number " + WriteJson(v) + " is out of range");
    return static_cast<int64_t>(d);
  }
  ctx.Fail("expected a whole number, got " + JsonKindText(v));
}

// The pointers are borrowed and keep the order of the components; they are valid only while the
// object keeps those components.
std::vector<Object*> ComponentsOf(GameObject& go) {
  std::vector<Object*> out;
  out.reserve(go.components().size());
  for (const auto& c : go.components()) out.push_back(c.get());
  return out;
}

}  // namespace detail

// Takes the same three strings as detail::ReadFloat but needs no narrowing check. On failure v
// keeps its old value.
void JsonCodec<double>::Read(const Json& j, double& v, ReadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN") {
      v = std::numeric_limits<double>::quiet_NaN();
      return;
    }
    if (s == "Infinity" || s == "-Infinity") {
      v = s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      return;
    }
  }
  if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKindText(j));
  v = j.get<double>();
}

// ---- math records ----

#define FLOAT_MEMBER_W(m) out[#m] = detail::WriteFloat(v.m, ctx);
// The member's name doubles as its JSON key, so renaming a member changes the format. The braces
// end one FieldScope before the next begins and let the name s be used again.
#define FLOAT_MEMBER_R(m)                          \
  {                                                \
    FieldScope s(ctx, #m);                         \
    v.m = detail::ReadFloat(j[#m], ctx);           \
  }

Json JsonCodec<Vector2>::Write(const Vector2& v, WriteContext& ctx) {
  Json out = Json::object();
  FLOAT_MEMBER_W(x) FLOAT_MEMBER_W(y) return out;
}
void JsonCodec<Vector2>::Read(const Json& j, Vector2& v, ReadContext& ctx) {
  // Has to run before the members are read: j is const, and operator[] on a const Json does not
  // check that the key exists.
  detail::ExpectMembers(j, {"x", "y"}, ctx);
  FLOAT_MEMBER_R(x) FLOAT_MEMBER_R(y)
}
Json JsonCodec<Vector3>::Write(const Vector3& v, WriteContext& ctx) {
  Json out = Json::object();
  FLOAT_MEMBER_W(x) FLOAT_MEMBER_W(y) FLOAT_MEMBER_W(z) return out;
}
void JsonCodec<Vector3>::Read(const Json& j, Vector3& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"x", "y", "z"}, ctx);
  FLOAT_MEMBER_R(x) FLOAT_MEMBER_R(y) FLOAT_MEMBER_R(z)
}
Json JsonCodec<Vector4>::Write(const Vector4& v, WriteContext& ctx) {
  Json out = Json::object();
  FLOAT_MEMBER_W(x) FLOAT_MEMBER_W(y) FLOAT_MEMBER_W(z) FLOAT_MEMBER_W(w) return out;
}
void JsonCodec<Vector4>::Read(const Json& j, Vector4& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"x", "y", "z", "w"}, ctx);
  FLOAT_MEMBER_R(x) FLOAT_MEMBER_R(y) FLOAT_MEMBER_R(z) FLOAT_MEMBER_R(w)
}
Json JsonCodec<Quaternion>::Write(const Quaternion& v, WriteContext& ctx) {
  Json out = Json::object();
  FLOAT_MEMBER_W(x) FLOAT_MEMBER_W(y) FLOAT_MEMBER_W(z) FLOAT_MEMBER_W(w) return out;
}
// The four components are taken as they are; nothing here normalises the rotation.
void JsonCodec<Quaternion>::Read(const Json& j, Quaternion& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"x", "y", "z", "w"}, ctx);
  FLOAT_MEMBER_R(x) FLOAT_MEMBER_R(y) FLOAT_MEMBER_R(z) FLOAT_MEMBER_R(w)
}
Json JsonCodec<Color>::Write(const Color& v, WriteContext& ctx) {
  Json out = Json::object();
  FLOAT_MEMBER_W(r) FLOAT_MEMBER_W(g) FLOAT_MEMBER_W(b) FLOAT_MEMBER_W(a) return out;
}
void JsonCodec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"r", "g", "b", "a"}, ctx);
  FLOAT_MEMBER_R(r) FLOAT_MEMBER_R(g) FLOAT_MEMBER_R(b) FLOAT_MEMBER_R(a)
}
Json JsonCodec<Rect>::Write(const Rect& v, WriteContext& ctx) {
  Json out = Json::object();
  FLOAT_MEMBER_W(x) FLOAT_MEMBER_W(y) FLOAT_MEMBER_W(width) FLOAT_MEMBER_W(height) return out;
}
// Only the form is checked: a negative width or height is accepted.
void JsonCodec<Rect>::Read(const Json& j, Rect& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"x", "y", "width", "height"}, ctx);
  FLOAT_MEMBER_R(x) FLOAT_MEMBER_R(y) FLOAT_MEMBER_R(width) FLOAT_MEMBER_R(height)
}
#undef FLOAT_MEMBER_W
#undef FLOAT_MEMBER_R

#define INT_MEMBER_W(m) out[#m] = JsonCodec<decltype(v.m)>::Write(v.m, ctx);
// decltype selects the codec by the member's own type, so changing that type changes the codec
// used. Values go straight into v: if b of a Color32 fails, r and g have already been overwritten.
#define INT_MEMBER_R(m)                                  \
  {                                                      \
    FieldScope s(ctx, #m);                               \
    JsonCodec<decltype(v.m)>::Read(j[#m], v.m, ctx);     \
  }
// Has the same keys as Color, but its channels go through the codec of their own type instead of
// WriteFloat.
Json JsonCodec<Color32>::Write(const Color32& v, WriteContext& ctx) {
  Json out = Json::object();
  INT_MEMBER_W(r) INT_MEMBER_W(g) INT_MEMBER_W(b) INT_MEMBER_W(a) return out;
}
void JsonCodec<Color32>::Read(const Json& j, Color32& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"r", "g", "b", "a"}, ctx);
  INT_MEMBER_R(r) INT_MEMBER_R(g) INT_MEMBER_R(b) INT_MEMBER_R(a)
}
Json JsonCodec<Vector2Int>::Write(const Vector2Int& v, WriteContext& ctx) {
  Json out = Json::object();
  INT_MEMBER_W(x) INT_MEMBER_W(y) return out;
}
void JsonCodec<Vector2Int>::Read(const Json& j, Vector2Int& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"x", "y"}, ctx);
  INT_MEMBER_R(x) INT_MEMBER_R(y)
}
Json JsonCodec<Vector3Int>::Write(const Vector3Int& v, WriteContext& ctx) {
  Json out = Json::object();
  INT_MEMBER_W(x) INT_MEMBER_W(y) INT_MEMBER_W(z) return out;
}
void JsonCodec<Vector3Int>::Read(const Json& j, Vector3Int& v, ReadContext& ctx) {
  detail::ExpectMembers(j, {"x", "y", "z"}, ctx);
  INT_MEMBER_R(x) INT_MEMBER_R(y) INT_MEMBER_R(z)
}
#undef INT_MEMBER_W
#undef INT_MEMBER_R

}  // namespace engine
