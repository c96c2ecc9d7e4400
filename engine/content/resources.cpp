/*
 * Turns a content path and a requested type into a loaded object, and hands out the same object
 * again while it stays alive in the current world. A load checks the path, maps the type to a
 * category, asks the world's ResourceCache and, on a miss, finds the file and runs the loader for
 * that category. Templates and data assets enter the cache before their fields are read, so
 * documents that refer to each other, or to themselves, meet the object under construction instead
 * of loading without end. A reverse map from object to path answers PathOf.
 */
#include "engine/content/resources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/content/object_document.h"
#include "engine/scene/world.h"
#include "engine/serialization/json.h"
#include "game_paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A function-local static is set up on first use, so the root is ready even for calls made during
// static initialization. SetDataRoot assigns through the returned reference.
std::string& Root() {
  static std::string root = GAME_DATA_DIR;
  return root;
}

// The category is part of the cache key, so one path can hold a text, a texture and a sprite side
// by side as separate entries.
enum class Category { Text, Template, Asset, Texture, Sprite, Audio, Font };

// Compares exact types, except that the component flag sends every component type to Template.
// Texture and Texture2D share a category and therefore one cache entry. A type matched by no test
// lands in Asset, where kind.accepts later decides whether the loaded object fits.
Category CategoryOf(const Resources::Kind& k) {
  if (k.type == typeid(TextAsset)) return Category::Text;
  if (k.type == typeid(Texture) || k.type == typeid(Texture2D)) return Category::Texture;
  if (k.type == typeid(Sprite)) return Category::Sprite;
  if (k.type == typeid(AudioClip)) return Category::Audio;
  if (k.type == typeid(Font)) return Category::Font;
  if (k.type == typeid(GameObject) || k.component) return Category::Template;
  return Category::Asset;
}

// The order is a preference: FindFile takes the first extension whose file exists, so with both
// "a.json" and "a.txt" present a text load of "a" reads "a.json".
const std::vector<std::string>& Extensions(Category c) {
  static const std::vector<std::string> text{".json", ".txt", ".csv", ".bytes", ".xml"};
  static const std::vector<std::string> templ{".template.json"};
  static const std::vector<std::string> asset{".asset.json"};
  static const std::vector<std::string> image{".png", ".jpg", ".jpeg"};
  static const std::vector<std::string> audio{".wav"};
  static const std::vector<std::string> font{".ttf", ".otf"};
  switch (c) {
    case Category::Text: return text;
    case Category::Template: return templ;
    case Category::Asset: return asset;
    case Category::Texture:
    case Category::Sprite: return image;
    case Category::Audio: return audio;
    case Category::Font: return font;
  }
  return text;
}

// Content paths stay inside the content folder.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  // Only whole segments are compared: "a/../b" is refused at its second segment, while "a..b"
  // passes. The loop bound includes path.size() so that the empty segment after a trailing "/" is
  // still visited; substr accepts that position.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view seg = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (seg == ".." || seg == ".") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::string LastSegment(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ReadFile(const std::string& file, std::string& out) {
  std::string error;
  return Resources::ReadFile(file, out, error);
}

// Reads four bytes with the highest first, whatever the byte order of the machine: 0, 0, 1, 0
// gives 256.
uint32_t Be32(const unsigned char* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }

// Takes the size from the header alone, without decoding pixels. After the 8 signature bytes come
// a 4-byte chunk length and the "IHDR" tag at 12, then width at 16 and height at 20, hence the
// minimum of 24 bytes. Other content leaves the size in t as it was.
void ReadPngSize(const std::string& bytes, Texture& t) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return;
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  t.width = static_cast<int>(Be32(p + 16));
  t.height = static_cast<int>(Be32(p + 20));
}

// Loaded resources of the current world.
class ResourceCache final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Resources; }
  // An entry uses either owned or templ. The handle does not keep a template alive, so it can go
  // null while the entry remains. loading is true from registration until the fields have been
  // read.
  struct Entry {
    std::shared_ptr<Object> owned;  // text, assets, media
    Handle<GameObject> templ;       // templates live in the world
    bool loading = false;
  };

  // Null means either no entry or an entry whose object has been destroyed; Has tells the two
  // apart. An entry that is still loading is returned like a finished one, which is what lets
  // circular references resolve.
  Object* Get(const std::string& path, Category c) {
    auto it = entries_.find(Key(path, c));
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (e.owned) return e.owned->alive() ? e.owned.get() : nullptr;
    return e.templ.get();
  }
  bool Has(const std::string& path, Category c) const { return entries_.count(Key(path, c)) > 0; }

  // Creates an empty entry when there is none and otherwise returns the existing one unchanged, so
  // it also serves to update a flag later.
  Entry& Put(const std::string& path, Category c) { return entries_[Key(path, c)]; }
  void Named(const Object* o, const std::string& path) { paths_[o] = path; }
  // The path rows go first, because erasing the entry may release the last reference to the object
  // and the pointer is needed as the key.
  void Drop(const std::string& path, Category c) {
    auto it = entries_.find(Key(path, c));
    if (it == entries_.end()) return;
    if (it->second.owned) paths_.erase(it->second.owned.get());
    if (GameObject* g = it->second.templ.get()) paths_.erase(g);
    entries_.erase(it);
  }

  // A template is recorded under its root object only, so a component is looked up a second time
  // through its game object. Components on child objects of a template therefore give an empty
  // path.
  std::string PathOf(const Object& o) const {
    auto it = paths_.find(&o);
    if (it != paths_.end()) return it->second;
    if (auto* c = dynamic_cast<const Component*>(&o))
      if (GameObject* g = c->gameObject()) {
        it = paths_.find(g);
        if (it != paths_.end()) return it->second;
      }
    return {};
  }

  void UnloadAll() {
    // The entries move to a local map before any callback runs. A callback that loads something
    // then fills a fresh cache and cannot disturb the loops below.
    auto entries = std::move(entries_);
    entries_.clear();
    paths_.clear();
    // Data assets are told first, while the templates still exist. One that is still loading has
    // not had its OnEnable, so it gets no OnDisable either. The owned objects themselves are let
    // go when the local map ends.
    for (auto& [key, e] : entries)
      if (auto* a = dynamic_cast<DataAsset*>(e.owned.get()); a && !e.loading)
        World::Guard(a, [&] { a->OnDisable(); });
    for (auto& [key, e] : entries)
      if (GameObject* g = e.templ.get()) Object::DestroyImmediate(g);
  }

 private:
  // The category number comes first, so "Prefabs/Car" as a template has the key "1:Prefabs/Car".
  static std::string Key(const std::string& path, Category c) { return std::to_string(static_cast<int>(c)) + ":" + path; }
  std::map<std::string, Entry> entries_;
  std::unordered_map<const Object*, std::string> paths_;
};

ResourceCache& Cache() { return World::Current().Module<ResourceCache>(); }

// The file of a content path for a category, or empty.
std::string FindFile(const std::string& path, Category c, std::string* extOut = nullptr) {
  for (const std::string& ext : Extensions(c)) {
    std::string file = Resources::FilePath(path + ext);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
      // The caller has only checked the text of the path; a link in the folder can still point
      // elsewhere. Such a file ends the search with an empty result, without trying the remaining
      // extensions.
      if (!Resources::InsideContent(file)) {
        Log::Error("Resources: " + file + " leads out of the content folder and is not read");
        return {};
      }
      if (extOut) *extOut = ext;
      return file;
    }
  }
  return {};
}

// Logs both read and parse failures itself, so callers only need to pass the empty result on.
std::optional<Json> ParseDocument(const std::string& file) {
  std::string text, readError;
  if (!Resources::ReadFile(file, text, readError)) {
    Log::Error(file + ": " + readError);
    return std::nullopt;
  }
  std::string error;
  auto json = ParseJson(text, error);
  if (!json) Log::Error(file + ": " + error);
  return json;
}

Object* LoadTemplate(const std::string& path, const std::string& file) {
  auto json = ParseDocument(file);
  if (!json) return nullptr;
  ResourceCache& cache = Cache();
  // The build owns the new objects until Release, so the early returns below also destroy whatever
  // was created.
  ObjectDocumentBuild build(file);
  if (!build.AddRoot(std::move(*json))) {
    Log::Error(build.error());
    return nullptr;
  }
  GameObject* root = build.roots().front();
  // Must happen before ApplyFields: a field that names this same path then finds the root in the
  // cache.
  auto& e = cache.Put(path, Category::Template);
  e.templ = root;
  e.loading = true;
  cache.Named(root, path);
  // Fields may load other resources, or refer back to this template.
  bool ok = build.ApplyFields();
  if (!ok) {
    Log::Error(build.error());
    // Dropped while the root is still alive, since build destroys it only on return; the handle
    // still yields the pointer whose path row must go.
    cache.Drop(path, Category::Template);
    return nullptr;
  }
  build.Release();
  // Fetched again by key, because the loads run by ApplyFields can change the cache and e is not
  // relied on after them.
  cache.Put(path, Category::Template).loading = false;
  return root;
}

Object* LoadAsset(const std::string& path, const std::string& file, const Resources::Kind& kind) {
  auto json = ParseDocument(file);
  if (!json) return nullptr;
  std::string name = LastSegment(path);
  auto fail = [&](const std::string& field, const std::string& what) -> Object* {
    Log::Error(file + ": object '" + name + "': field '" + field + "': " + what);
    return nullptr;
  };
  if (!json->is_object()) return fail("", "expected an object, got " + JsonKindText(*json));
  auto t = json->find("$type");
  if (t == json->end() || !t->is_string()) return fail("$type", "an asset needs its type name");
  const std::string& typeName = t->get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Find(std::string_view(typeName));
  if (!type) return fail("$type", "unknown type '" + typeName + "'");
  // MakeAsset is called only for types of the asset kind; other kinds end up as null and share the
  // error below.
  std::unique_ptr<Object> obj = type->kind() == TypeKind::Asset ? type->MakeAsset() : nullptr;
  if (!obj) return fail("$type", "type '" + typeName + "' is not an asset type");
  // Checked before caching, so a request for the wrong type leaves no entry behind.
  if (!kind.accepts(obj.get())) return fail("$type", "type '" + typeName + "' is not the type asked for");
  obj->set_name(name);
  Object* raw = obj.get();
  ResourceCache& cache = Cache();
  // Registered before its fields are read. If A refers to B and B back to A, loading A starts B, B
  // finds A in the cache and finishes with its OnEnable, and only then does A finish. B can
  // therefore see A before A is enabled.
  auto& e = cache.Put(path, Category::Asset);
  e.owned = std::move(obj);
  e.loading = true;
  cache.Named(raw, path);
  try {
    ReadAssetFields(*json, *raw, *type);
  } catch (const SerializationError& err) {
    // Dropping the entry can free the asset, so the error text is built from the name and the
    // exception, not from raw.
    cache.Drop(path, Category::Asset);
    return fail(err.field(), err.reason());
  } catch (const std::exception& err) {
    cache.Drop(path, Category::Asset);
    return fail("", err.what());
  }
  cache.Put(path, Category::Asset).loading = false;
  // OnEnable waits until all fields are set and the loading mark is cleared, which pairs it with
  // the OnDisable in UnloadAll.
  if (auto* a = dynamic_cast<DataAsset*>(raw)) World::Guard(a, [&] { a->OnEnable(); });
  return raw;
}

Object* LoadNew(const std::string& path, Category c, const Resources::Kind& kind) {
  std::string file = FindFile(path, c);
  if (file.empty()) return nullptr;
  ResourceCache& cache = Cache();
  // Names the object, caches it and records its path. A null from a loader is not cached, so the
  // next request tries the file again.
  auto keep = [&](std::shared_ptr<Object> o) -> Object* {
    if (!o) return nullptr;
    o->set_name(LastSegment(path));
    Object* raw = o.get();
    cache.Put(path, c).owned = std::move(o);
    cache.Named(raw, path);
    return raw;
  };
  switch (c) {
    case Category::Template: return LoadTemplate(path, file);
    case Category::Asset: return LoadAsset(path, file, kind);
    case Category::Text: {
      std::string text;
      if (!ReadFile(file, text)) {
        Log::Error(file + ": the file cannot be read");
        return nullptr;
      }
      return keep(std::make_unique<TextAsset>(std::move(text)));
    }
    case Category::Texture: {
      std::string bytes;
      auto t = std::make_unique<Texture2D>();
      if (ReadFile(file, bytes)) ReadPngSize(bytes, *t);
      return keep(std::move(t));
    }
    case Category::Sprite: {
      // The texture is loaded under the same path but its own category, so sprite and texture
      // requests share it. The sprite's rectangle covers the whole image: a 64 by 32 texture gives
      // (0, 0, 64, 32).
      Texture* tex = Resources::Load<Texture>(path);
      auto s = std::make_unique<Sprite>();
      s->texture = tex;
      if (tex) s->rect = Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height));
      return keep(std::move(s));
    }
    case Category::Audio: return keep(AudioClip::Load(file));
    case Category::Font: return keep(std::make_unique<Font>());
  }
  return nullptr;
}

}  // namespace

const std::string& Resources::dataRoot() { return Root(); }
// FilePath adds the "/" itself, so trailing ones are removed: "data//" becomes "data". The size
// test keeps a root of "/" intact. Cached resources stay, as their keys do not contain the root.
void Resources::SetDataRoot(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  Root() = std::move(dir);
}
std::string Resources::FilePath(std::string_view relative) { return Root() + "/" + std::string(relative); }

bool Resources::IsContentPath(std::string_view relative) { return SafePath(relative); }

bool Resources::InsideContent(const std::string& file) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(Root(), ec), ec);
  if (ec) return false;
  fs::path real = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) return false;
  // Compares path elements, not characters, so "/data2/a" is not inside "/data". For
  // "/data/a.json" the root is used up and "a.json" remains, which gives true; the root folder
  // itself leaves nothing over and gives false.
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  // Inside: the whole root is a prefix, and something follows it (an empty last root element
  // comes from a trailing "/").
  return (r == root.end() || (std::next(r) == root.end() && r->empty())) && f != real.end();
}

// On failure out keeps its old content, since the text is moved into it only at the end. The file
// type is checked before opening because opening a pipe could block.
bool Resources::ReadFile(const std::string& file, std::string& out, std::string& error, uintmax_t maxBytes) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "the file cannot be read";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = "not a file";
    return false;
  }
  // A failed size query is not an error here; the read loop enforces the same limit.
  uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > maxBytes) {
    error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be read";
    return false;
  }
  // Read in pieces, so a file that grows while it is read is still bounded.
  std::string text;
  char buf[64 * 1024];
  // The last read usually comes up short and sets the fail state, so gcount tells how much
  // arrived: a 100 KiB file gives 65536 and then 36864 bytes. For the same reason only bad()
  // counts as an error afterwards.
  while (in) {
    in.read(buf, sizeof buf);
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
  }
  if (in.bad()) {
    error = "the file cannot be read";
    return false;
  }
  out = std::move(text);
  return true;
}

// The text of the path is checked first and the resolved location second; neither covers the
// other, as a plain-looking path can run through a link.
bool Resources::ReadContentFile(std::string_view relative, std::string& out, std::string& error) {
  std::string file = FilePath(relative);
  if (!SafePath(relative)) {
    error = "the path '" + std::string(relative) + "' is not a path inside the content folder";
    return false;
  }
  if (!InsideContent(file)) {
    error = "the path leads out of the content folder";
    return false;
  }
  return ReadFile(file, out, error);
}

Object* Resources::Load(std::string_view pathView, const Kind& kind) {
  std::string path(pathView);
  if (!SafePath(path)) {
    Log::Error("Resources: the path '" + path + "' is not a path inside the content folder");
    return nullptr;
  }
  Category c = CategoryOf(kind);
  ResourceCache& cache = Cache();
  Object* o = cache.Get(path, c);
  if (!o) {
    // An entry without a live object is removed before reloading, so the new object starts from an
    // empty entry.
    if (cache.Has(path, c)) cache.Drop(path, c);  // destroyed since
    o = LoadNew(path, c, kind);
  }
  if (!o) return nullptr;
  // Templates are cached as game objects, so a component request searches the root's own
  // components and takes the first that fits. Children are not searched.
  if (c == Category::Template && kind.type != typeid(GameObject)) {
    auto* go = static_cast<GameObject*>(o);
    for (const auto& comp : go->components())
      if (kind.accepts(comp.get())) return comp.get();
    return nullptr;
  }
  // A cached asset of another type gives null here, but its entry stays for requests that do
  // match.
  return kind.accepts(o) ? o : nullptr;
}

std::vector<Object*> Resources::LoadAll(std::string_view folderView, const Kind& kind) {
  std::vector<Object*> out;
  std::string folder(folderView);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // An empty folder means the whole content folder. It has to be let through here because SafePath
  // refuses empty paths.
  if (!folder.empty() && !SafePath(folder)) {
    Log::Error("Resources: the path '" + folder + "' is not a path inside the content folder");
    return out;
  }
  Category c = CategoryOf(kind);
  fs::path base = fs::path(Root());
  fs::path dir = folder.empty() ? base : base / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Made relative to the content root, not to the folder searched, so that the result can be
    // passed to Load.
    std::string rel = fs::relative(it->path(), base, ec).generic_string();
    for (const std::string& ext : Extensions(c)) {
      if (rel.size() > ext.size() && rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0) {
        // Cuts the extension off: "Prefabs/Car.template.json" becomes "Prefabs/Car". Files that
        // differ only in extension give one path, and Load then picks among them by extension
        // order.
        std::string p = rel.substr(0, rel.size() - ext.size());
        // A text load of "X.template.json" is the text "X.template"; other kinds need the exact file.
        if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
        break;
      }
    }
  }
  // Directory order is unspecified, so sorting makes the result repeatable. The scan is complete
  // before the first Load runs.
  std::sort(paths.begin(), paths.end());
  for (const std::string& p : paths)
    if (Object* o = Load(p, kind)) out.push_back(o);
  return out;
}

std::string Resources::PathOf(const Object& o) {
  if (ResourceCache* c = World::Current().FindModule<ResourceCache>()) return c->PathOf(o);
  return {};
}

void Resources::UnloadAll() {
  // Without a cache in this world nothing has been loaded, so there is nothing to drop.
  if (ResourceCache* c = World::Current().FindModule<ResourceCache>()) c->UnloadAll();
}

}  // namespace engine
