/*
 * Walks an object's registered type and its bases, turning each field into a name and JSON text.
 */
#include "engine/content/field_listing.h"

#include "engine/serialization/type_registry.h"

namespace engine {

std::vector<InspectedField> InspectFields(const Object& object) {
  std::vector<InspectedField> out;
  const TypeInfo* type = TypeRegistry::Of(object);
  if (!type) return out;
  const void* p = type->FromObject(const_cast<Object*>(&object));
  WriteContext ctx;
  ctx.objectRef = [](const Object& o, const ObjectRefTarget&) { return Json(o.name()); };
  for (const TypeInfo* t = type; t; t = t->base()) {
    // Each type's fields expect a pointer to their own part of the object, hence the upcast for
    // every base.
    const void* owner = type->Upcast(p, *t);
    for (const auto& f : t->fields()) {
      std::string text;
      try {
        text = WriteJson(f->Write(owner, ctx));
      } catch (const std::exception& e) {
        // A field that cannot be written shows its error in angle brackets, and the listing
        // continues.
        text = std::string("<") + e.what() + ">";
      }
      out.push_back({f->name(), std::move(text)});
    }
  }
  return out;
}

}  // namespace engine
