/*
 * Builds game objects from JSON, and saves objects and assets back to it. Building takes two
 * phases: AddRoot creates the objects and components and queues each component's JSON, then
 * ApplyFields fills in the fields. Add all roots before applying fields, so that references can
 * find every object. The build destroys its objects on failure or destruction unless Release has
 * handed them over. Saving runs twice over the same data, first to count shared records and then
 * to write. References become paths inside the document or resource paths.
 */
#include "engine/content/object_document.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// For "/Canvas/Shop/Buy" the leading slash is dropped, "Canvas" is compared with the root names
// and "Shop/Buy" is searched for below the match. If several roots share the name, the next one is
// tried when the rest is not found.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (!r || r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

// Climbs to the real top of the hierarchy, even above a saved root, so the result suits messages
// and not references in a document.
std::string PathInTree(const GameObject& go) {
  std::string path = go.name();
  for (Transform* p = go.transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

Resources::Kind KindOf(const ObjectRefTarget& as) {
  Resources::Kind k;
  k.type = as.type;
  k.accepts = as.accepts;
  k.component = as.pickComponent != nullptr && !as.isGameObject;
  return k;
}

std::string TargetName(const ObjectRefTarget& as) {
  if (const TypeInfo* t = TypeRegistry::Find(as.type)) return t->name();
  if (as.isGameObject) return "GameObject";
  return "object";
}

}  // namespace

// Turns a reference into an object of the wanted type. Resource paths are loaded through
// Resources; object paths are looked up in the given roots, and for a component target the index
// then picks among the matching components.
Object* ResolveDocumentRef(const Json& ref, const ObjectRefTarget& as, const std::vector<GameObject*>& roots,
                           ReadContext& ctx) {
  if (!ref.is_object()) ctx.Fail("expected a reference {\"object\": path} or {\"resource\": path}, got " + JsonKindText(ref));
  auto obj = ref.find("object");
  auto res = ref.find("resource");
  auto idx = ref.find("index");
  size_t allowed = 1 + (idx != ref.end() ? 1 : 0);
  // The comparison is true when both members are present or both are missing. The size check then
  // catches strays: {"object": "A", "index": 1} has the 2 members allowed, while {"object": "A",
  // "x": 1} has 2 where 1 is allowed.
  if ((obj == ref.end()) == (res == ref.end()) || ref.size() != allowed)
    ctx.Fail("a reference has either \"object\" (and \"index\") or \"resource\"");
  if (res != ref.end()) {
    if (!res->is_string()) ctx.Fail("\"resource\" must be a path string");
    if (idx != ref.end()) ctx.Fail("\"index\" belongs to object references");
    const std::string& path = res->get_ref<const std::string&>();
    Object* o = Resources::Load(path, KindOf(as));
    if (!o) ctx.Fail("no resource " + Quote(path) + " of type " + TargetName(as));
    return o;
  }
  if (!obj->is_string()) ctx.Fail("\"object\" must be a path string");
  const std::string& path = obj->get_ref<const std::string&>();
  GameObject* go = FindByPath(roots, path);
  if (!go) ctx.Fail("no object at path " + Quote(path) + " in this document");
  int index = 0;
  if (idx != ref.end()) {
    // The range is checked on the 64-bit value, before the cast to int could cut it down.
    if (!idx->is_number_integer() || idx->get<int64_t>() < 0 || idx->get<int64_t>() > 1000)
      ctx.Fail("\"index\" must be a small whole number");
    index = static_cast<int>(idx->get<int64_t>());
  }
  if (as.isGameObject) {
    // An explicit index of 0 is accepted here, since it equals the default.
    if (index != 0) ctx.Fail("\"index\" belongs to component references");
    return go;
  }
  if (!as.pickComponent) ctx.Fail("a field of type " + TargetName(as) + " cannot point to a scene object");
  Object* c = as.pickComponent(*go, index);
  if (!c) ctx.Fail("object " + Quote(path) + " has no " + TargetName(as) + " component" + (index ? " at index " + std::to_string(index) : ""));
  return c;
}

// ---- building ----

ObjectDocumentBuild::ObjectDocumentBuild(std::string file) : file_(std::move(file)) {}

ObjectDocumentBuild::~ObjectDocumentBuild() { DestroyBuilt(); }

// Destroys whatever has been built and not released. The lists are emptied before the first object
// is destroyed, so nothing here still points to a dead root or component, and a second call finds
// nothing to do.
void ObjectDocumentBuild::DestroyBuilt() {
  auto built = std::move(built_);
  built_.clear();
  roots_.clear();
  pending_.clear();
  for (auto& r : built)
    if (GameObject* g = r.get()) Object::DestroyImmediate(g);
}

// Hands the roots that still exist to the caller. The lists are cleared, so the destructor
// destroys nothing, and no fields can be applied afterwards.
std::vector<GameObject*> ObjectDocumentBuild::Release() {
  std::vector<GameObject*> out;
  for (auto& r : built_)
    if (GameObject* g = r.get()) out.push_back(g);
  built_.clear();
  roots_.clear();
  pending_.clear();
  docs_.clear();
  return out;
}

void ObjectDocumentBuild::Fail(const std::string& objectPath, const std::string& text) {
  // Only the first error is kept; later ones are usually its consequences.
  if (error_.empty()) error_ = file_ + ": object " + Quote(objectPath) + ": " + text;
}

bool ObjectDocumentBuild::AddRoot(Json object) {
  if (!error_.empty()) return false;
  // Queued components point into this JSON, so it is stored in docs_ until Release instead of
  // ending with the call.
  docs_.push_back(std::move(object));
  GameObject* root = Build(docs_.back(), nullptr, "");
  if (!root) {
    DestroyBuilt();
    return false;
  }
  return true;
}

// Creates one object with its components and then, recursively, its children. Null means that Fail
// has recorded an error; a partly built tree is left for AddRoot to destroy.
GameObject* ObjectDocumentBuild::Build(const Json& doc, GameObject* parent, const std::string& parentPath) {
  auto fieldError = [&](const std::string& path, const std::string& field, const std::string& what) {
    Fail(path, "field " + Quote(field) + ": " + what);
    return nullptr;
  };
  // Stands in for the path while the name is not known: the third root is "(root 2)", and a child
  // of "Canvas" is "Canvas/?".
  std::string unnamed = parentPath.empty() ? "(root " + std::to_string(roots_.size()) + ")" : parentPath + "/?";
  if (!doc.is_object()) return fieldError(unnamed, "", "expected an object, got " + JsonKindText(doc));
  std::string name = "GameObject";
  if (auto n = doc.find("name"); n != doc.end()) {
    if (!n->is_string()) return fieldError(unnamed, "name", "expected a string, got " + JsonKindText(*n));
    name = n->get<std::string>();
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Member names are checked before the object is created, so a misspelled one fails early instead
  // of being ignored.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "name" && k != "tag" && k != "layer" && k != "active" && k != "components" && k != "children")
      return fieldError(path, k, "unknown member of an object");
  }

  GameObject* go = GameObject::CreateTemplate(name);
  if (parent) {
    // The child is attached at once because only roots are listed in built_; after a failure
    // further down, it is reached through its parent.
    go->transform()->SetParent(parent->transform(), false);
  } else {
    roots_.push_back(go);
    built_.push_back(go);
  }

  if (auto t = doc.find("tag"); t != doc.end()) {
    if (!t->is_string()) return fieldError(path, "tag", "expected a string, got " + JsonKindText(*t));
    go->set_tag(t->get<std::string>());
  }
  if (auto l = doc.find("layer"); l != doc.end()) {
    // The value is compared as a 64-bit number, so a huge one cannot wrap into the range 0..31.
    if (!l->is_number_integer() || l->get<int64_t>() < 0 || l->get<int64_t>() > 31)
      return fieldError(path, "layer", "expected a layer number 0..31, got " + WriteJson(*l));
    go->set_layer(static_cast<int>(l->get<int64_t>()));
  }
  if (auto a = doc.find("active"); a != doc.end()) {
    if (!a->is_boolean()) return fieldError(path, "active", "expected true or false, got " + JsonKindText(*a));
    go->SetActive(a->get<bool>());
  }
  if (auto cs = doc.find("components"); cs != doc.end()) {
    if (!cs->is_array()) return fieldError(path, "components", "expected an array, got " + JsonKindText(*cs));
    for (size_t i = 0; i < cs->size(); ++i) {
      const Json& c = (*cs)[i];
      std::string where = "components[" + std::to_string(i) + "]";
      if (!c.is_object()) return fieldError(path, where, "expected an object, got " + JsonKindText(c));
      auto t = c.find("$type");
      if (t == c.end() || !t->is_string()) return fieldError(path, where + ".$type", "a component needs its type name");
      const std::string& typeName = t->get_ref<const std::string&>();
      const TypeInfo* type = TypeRegistry::Find(std::string_view(typeName));
      if (!type) return fieldError(path, where + ".$type", "unknown type " + Quote(typeName));
      if (type->kind() != TypeKind::Component)
        return fieldError(path, where + ".$type", "type " + Quote(typeName) + " is not a component");
      Component* comp = type->AddTo(*go);
      if (!comp) return fieldError(path, where + ".$type", "type " + Quote(typeName) + " cannot be created");
      // The flag is applied here and is not one of the component's own fields, which is why
      // ApplyFields passes its name to ReadFields.
      if (auto e = c.find("enabled"); e != c.end()) {
        auto* b = dynamic_cast<Behaviour*>(comp);
        if (!b) return fieldError(path, typeName + ".enabled", "only behaviours have an enabled flag");
        if (!e->is_boolean()) return fieldError(path, typeName + ".enabled", "expected true or false, got " + JsonKindText(*e));
        b->set_enabled(e->get<bool>());
      }
      // Reading the fields waits until ApplyFields, since they may refer to objects or components
      // that do not exist yet.
      pending_.push_back({&c, comp, type, path});
    }
  }
  if (auto ch = doc.find("children"); ch != doc.end()) {
    if (!ch->is_array()) return fieldError(path, "children", "expected an array, got " + JsonKindText(*ch));
    // Children come after the object's own components, so the queue holds a parent's components
    // before those of its descendants.
    for (const Json& child : *ch)
      if (!Build(child, go, path)) return nullptr;
  }
  return go;
}

// Reads the fields of at most maxComponents queued components, so the work can be spread over
// several calls. True means that no error occurred, not that the queue is finished.
bool ObjectDocumentBuild::ApplyFields(size_t maxComponents) {
  if (!error_.empty()) return false;
  // With 10 queued, 8 applied and a limit of 5, min(5, 2) gives an end of 10. Limiting by the
  // remainder first also keeps a very large limit from overflowing the sum.
  size_t end = applied_ + std::min(maxComponents, pending_.size() - applied_);
  for (; applied_ < end; ++applied_) {
    PendingComponent& p = pending_[applied_];
    ReadContext ctx;
    // The resolver reports errors through the same context that stores it, so it captures a
    // pointer to that context.
    ReadContext* cp = &ctx;
    ctx.resolveObject = [this, cp](const Json& ref, const ObjectRefTarget& as) {
      return ResolveDocumentRef(ref, as, roots_, *cp);
    };
    std::string failure;
    try {
      p.type->ReadFields(*p.doc, p.type->FromObject(p.component), ctx, {"enabled"});
      ctx.Finish();
    } catch (const SerializationError& e) {
      // This exception carries its own field and reason; for others the field is taken from the
      // path the context has reached.
      failure = "component " + Quote(p.type->name()) + ": field " + Quote(e.field()) + ": " + e.reason();
    } catch (const std::exception& e) {
      failure = "component " + Quote(p.type->name()) + ": field " + Quote(ctx.path()) + ": " + e.what();
    }
    if (!failure.empty()) {
      // Fail must come before DestroyBuilt, which clears pending_ and with it the entry that p
      // refers to.
      Fail(p.objectPath, failure);
      DestroyBuilt();
      return false;
    }
  }
  return true;
}

// ---- saving ----

namespace {

// Writes the trees under a set of roots. It keeps a reference to the caller's list, which must
// outlive it, and its callback captures this, so a copy would still call into the original.
class Saver {
 public:
  explicit Saver(const std::vector<GameObject*>& roots) : roots_(roots) {
    for (GameObject* r : roots) inside_.insert(r);
    ctx_.objectRef = [this](const Object& o, const ObjectRefTarget& as) { return Ref(o, as); };
  }

  Json Objects() {
    // The first pass finds shared records, the second writes.
    ctx_.SetCounting(true);
    for (GameObject* r : roots_) (void)WriteObject(*r);
    ctx_.SetCounting(false);
    Json list = Json::array();
    for (GameObject* r : roots_) list.push_back(WriteObject(*r));
    return list;
  }

 private:
  // Prefers a path inside the document and falls back to a resource path. If neither exists it
  // throws, and SaveObjectsDocument turns that into its error text.
  Json Ref(const engine::Object& o, const ObjectRefTarget& as) {
    const GameObject* go = dynamic_cast<const GameObject*>(&o);
    const Component* comp = dynamic_cast<const Component*>(&o);
    if (comp) go = comp->gameObject();
    const GameObject* savedRoot = go ? SavedRootOf(*go) : nullptr;
    if (savedRoot) {
      Json ref{{"object", PathFrom(*savedRoot, *go)}};
      if (comp && as.pickComponent) {
        // Counts with the same pickComponent that the reader uses, so both agree on the numbering.
        // The third match gets index 2; the first gets none, because the reader assumes 0.
        for (int i = 0;; ++i) {
          engine::Object* c = as.pickComponent(*const_cast<GameObject*>(go), i);
          if (!c) break;
          if (c == &o) {
            if (i > 0) ref["index"] = i;
            break;
          }
        }
      }
      return ref;
    }
    std::string path = Resources::PathOf(o);
    if (path.empty()) throw SerializationError("", "the reference to " + Quote(o.name()) + " is neither in the document nor a resource");
    return Json{{"resource", path}};
  }

  // The saved root whose tree holds go, or null.
  const GameObject* SavedRootOf(const GameObject& go) const {
    // The search starts at go itself, so a saved root is its own root, and otherwise the nearest
    // saved ancestor is chosen.
    for (const Transform* t = go.transform(); t; t = t->parent())
      if (inside_.count(t->gameObject())) return t->gameObject();
    return nullptr;
  }
  // The path of go in the document: from its saved root's name down to its own.
  static std::string PathFrom(const GameObject& root, const GameObject& go) {
    std::string path = go.name();
    // For Buy under Shop under the root Canvas, the path grows from "Buy" to "Shop/Buy" to
    // "Canvas/Shop/Buy". Stopping at the root leaves out unsaved parents; root must be go or one
    // of its ancestors, or the walk would run past the top.
    for (const Transform* p = go.transform(); p->gameObject() != &root; p = p->parent())
      path = p->parent()->gameObject()->name() + "/" + path;
    return path;
  }

  // Values equal to the defaults (tag "Untagged", layer 0, active, enabled) are left out, while
  // "components" is written even when empty.
  Json WriteObject(const GameObject& go) {
    Json out = Json::object();
    out["name"] = go.name();
    if (go.tag() != "Untagged") out["tag"] = go.tag();
    if (go.layer() != 0) out["layer"] = go.layer();
    if (!go.activeSelf()) out["active"] = false;
    Json comps = Json::array();
    for (const auto& c : go.components()) {
      const TypeInfo* type = TypeRegistry::Of(*c);
      if (!type) {
        // Both passes come through here, so warning only in the writing pass reports each such
        // component once.
        if (!ctx_.counting())
          Log::Warning("Component of unregistered type on '" + PathInTree(go) + "' is not written to the document");
        continue;
      }
      Json cj = Json::object();
      cj["$type"] = type->name();
      if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
      type->WriteFields(type->FromObject(c.get()), cj, ctx_);
      comps.push_back(std::move(cj));
    }
    out["components"] = std::move(comps);
    if (go.transform()->childCount() > 0) {
      Json children = Json::array();
      for (Transform* ch : go.transform()->children()) children.push_back(WriteObject(*ch->gameObject()));
      out["children"] = std::move(children);
    }
    return out;
  }

  const std::vector<GameObject*>& roots_;
  std::unordered_set<const GameObject*> inside_;
  WriteContext ctx_;
};

}  // namespace

// Returns a null document and fills error when a reference cannot be written or the nesting is too
// deep; on success error is empty.
Json SaveObjectsDocument(const std::vector<GameObject*>& roots, std::string& error) {
  error.clear();
  try {
    Saver s(roots);
    Json doc{{"objects", s.Objects()}};
    // Each level of the hierarchy takes two levels of the document ("children" and its list).
    if (int depth = JsonDepth(doc); depth > kJsonMaxDepth) {
      error = "the objects nest " + std::to_string(depth) + " levels deep in the document, more than the " +
              std::to_string(kJsonMaxDepth) + " a reader accepts (a hierarchy of at most about " +
              std::to_string(kJsonMaxDepth / 2 - 2) + " levels can be saved)";
      return Json();
    }
    return doc;
  } catch (const SerializationError& e) {
    error = e.what();
    return Json();
  }
}

Json SaveObjectDocument(const GameObject& root, std::string& error) {
  Json doc = SaveObjectsDocument({const_cast<GameObject*>(&root)}, error);
  // The error is checked first because a failed document is null and has no list to index.
  return error.empty() ? doc["objects"][0] : Json();
}

Json SaveAssetDocument(const Object& asset, std::string& error) {
  error.clear();
  const TypeInfo* type = TypeRegistry::Of(asset);
  if (!type) {
    error = "the type of " + Quote(asset.name()) + " is not registered";
    return Json();
  }
  try {
    WriteContext ctx;
    ctx.objectRef = [](const engine::Object& o, const ObjectRefTarget&) {
      std::string path = Resources::PathOf(o);
      // An asset has no objects around it that a path could name, so only resource references can
      // be written.
      if (path.empty()) throw SerializationError("", "an asset can only refer to resources, not to " + Quote(o.name()));
      return Json{{"resource", path}};
    };
    const void* p = type->FromObject(const_cast<Object*>(&asset));
    Json out{{"$type", type->name()}};
    ctx.SetCounting(true);
    // The counting pass needs somewhere to write; its output is dropped, and out receives only the
    // second pass.
    Json scratch = Json::object();
    type->WriteFields(p, scratch, ctx);
    ctx.SetCounting(false);
    type->WriteFields(p, out, ctx);
    return out;
  } catch (const SerializationError& e) {
    error = e.what();
    return Json();
  }
}

// Fills in an asset's fields from its document. Unlike the save functions it catches nothing, so
// the caller must handle reading errors.
void ReadAssetFields(const Json& doc, Object& asset, const TypeInfo& type) {
  ReadContext ctx;
  ReadContext* cp = &ctx;
  // With no roots to search, a reference by "object" path finds nothing and fails, while
  // "resource" references work as usual.
  static const std::vector<GameObject*> none;
  ctx.resolveObject = [cp](const Json& ref, const ObjectRefTarget& as) { return ResolveDocumentRef(ref, as, none, *cp); };
  type.ReadFields(doc, type.FromObject(&asset), ctx);
  ctx.Finish();
}

}  // namespace engine
