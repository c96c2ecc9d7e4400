#pragma once
// Object documents: scene objects, their components and field values as JSON.
//
//   {"name": "Player", "tag": "Player", "layer": 8, "active": true,
//    "components": [
//      {"$type": "Transform", "localPosition": {"x": 0, "y": 1, "z": 0}},
//      {"$type": "Game.Mover", "enabled": false, "speed": 3.5,
//       "target": {"object": "Enemies/Boss"},          // an object of the same document, by path
//       "bullet": {"resource": "Prefabs/Bullet"}}],     // a template or asset, by resource path
//    "children": [ ... ]}
//
// A reference to a component names its object; "index" picks the n-th component of the field's
// type there (default 0). Objects are built as scene-less templates (no hooks run) and the whole
// document is checked before anything is handed over; a failed build destroys what it made.
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"

namespace engine {

class ObjectDocumentBuild {
 public:
  // file names the document in error texts.
  explicit ObjectDocumentBuild(std::string file);
  ~ObjectDocumentBuild();
  ObjectDocumentBuild(const ObjectDocumentBuild&) = delete;
  ObjectDocumentBuild& operator=(const ObjectDocumentBuild&) = delete;

  // Step 1, per root: creates the object tree with its components. False on an error.
  bool AddRoot(Json object);
  // Step 2: sets the fields of up to maxComponents further components (after all roots were
  // added, so references by path find their objects). False on an error.
  bool ApplyFields(size_t maxComponents = SIZE_MAX);
  bool fieldsDone() const { return applied_ == pending_.size(); }
  size_t componentCount() const { return pending_.size(); }
  size_t appliedCount() const { return applied_; }

  const std::string& error() const { return error_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Hands the built roots (those still alive) over; the build no longer destroys them.
  std::vector<GameObject*> Release();

 private:
  struct PendingComponent {
    const Json* doc;
    Component* component;
    const TypeInfo* type;
    std::string objectPath;
  };
  GameObject* Build(const Json& doc, GameObject* parent, const std::string& parentPath);
  void Fail(const std::string& objectPath, const std::string& text);
  void DestroyBuilt();

  std::string file_;
  std::string error_;
  std::vector<GameObject*> roots_;
  // The same roots as handles: the world may have dropped them (its reset) before the build ends.
  std::vector<Handle<GameObject>> built_;
  std::deque<Json> docs_;  // the root documents, which the pending components point into
  std::vector<PendingComponent> pending_;
  size_t applied_ = 0;
};

// Resolves a reference {"object": path, "index": n} against the given roots, or {"resource": path}
// through Resources; calls ctx.Fail when it names nothing suitable.
Object* ResolveDocumentRef(const Json& ref, const ObjectRefTarget& as, const std::vector<GameObject*>& roots,
                           ReadContext& ctx);

// Writes objects (with their children) as document JSON: {"objects": [...]} for a scene. A
// reference to an object outside the given roots is written by resource path when it is a loaded
// resource; otherwise it is an error (returned in error, with the result then empty).
Json SaveObjectsDocument(const std::vector<GameObject*>& roots, std::string& error);
Json SaveObjectDocument(const GameObject& root, std::string& error);
// A data asset (or other registered asset object) as {"$type": ..., fields}.
Json SaveAssetDocument(const Object& asset, std::string& error);
// Reads the fields of an asset document into an asset object (references by resource path).
// Throws SerializationError.
void ReadAssetFields(const Json& doc, Object& asset, const TypeInfo& type);

}  // namespace engine
