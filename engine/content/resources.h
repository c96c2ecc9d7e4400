#pragma once
// Resources by path: the path is relative to the content folder, uses "/" and has no extension
// ("Config/CarConfig", "Prefabs/Car"). What a path loads depends on the type asked for:
//   TextAsset            <path>.json / .txt / .csv / .bytes / .xml
//   GameObject, components  <path>.template.json (a template; a component type gives the root's)
//   registered asset types (DataAsset subclasses, materials)  <path>.asset.json
//   Texture(2D), Sprite  <path>.png / .jpg / .jpeg
//   AudioClip            <path>.wav
//   Font                 <path>.ttf / .otf
// Each path is loaded once and shared for the run (until UnloadAll or the world's reset).
// A missing resource gives null; a broken document gives null and an error in the log.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/assets.h"
#include "engine/scene/game_object.h"

namespace engine {

class Resources {
 public:
  // The content folder: GAME_DATA_DIR unless set (the app's --data option).
  static const std::string& dataRoot();
  static void SetDataRoot(std::string dir);
  // Full file path of a content-relative file path (with extension).
  static std::string FilePath(std::string_view relative);
  // A content-relative path without ".." or "." segments, a leading "/", "\\" or NUL.
  static bool IsContentPath(std::string_view relative);
  // True when file, after resolving links, lies inside the content folder.
  static bool InsideContent(const std::string& file);
  // The largest content file read (documents, scripts of content, media).
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;
  // Reads a regular file of at most maxBytes whole (not a folder, device or pipe); false with a
  // short reason otherwise.
  static bool ReadFile(const std::string& file, std::string& out, std::string& error, uintmax_t maxBytes = kMaxFileBytes);
  // Reads a content-relative file: the path must be a content path, and the file, after resolving
  // links, inside the content folder. The error says why (without the file name).
  static bool ReadContentFile(std::string_view relative, std::string& out, std::string& error);

  template <typename T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path, Target<T>()));
  }
  static TextAsset* LoadText(std::string_view path) { return Load<TextAsset>(path); }
  // Every resource of the type in the folder and below, in path order.
  template <typename T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Object* o : LoadAll(folder, Target<T>()))
      if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }

  // The resource path of a loaded resource object (a template's root or one of its components
  // counts as the template), or empty.
  static std::string PathOf(const Object& o);
  // Runs the data assets' OnDisable and drops every loaded resource.
  static void UnloadAll();

  // What a typed load asks for.
  struct Kind {
    std::type_index type = typeid(void);
    bool (*accepts)(Object*) = nullptr;
    bool component = false;
  };
  static Object* Load(std::string_view path, const Kind& kind);
  static std::vector<Object*> LoadAll(std::string_view folder, const Kind& kind);

 private:
  template <typename T>
  static Kind Target() {
    Kind k;
    k.type = typeid(T);
    k.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
    k.component = std::is_base_of_v<Component, T>;
    return k;
  }
};

}  // namespace engine
