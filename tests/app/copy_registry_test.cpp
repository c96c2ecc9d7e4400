// Copies against the registry: for every registered component type, a copy made by Instantiate
// reads every registered field equal to the original, after each field was given a value other
// than its default. A designer field added to a component cannot be forgotten by copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/boot.h"
#include "engine/base/log.h"
#include "engine/content/field_listing.h"
#include "engine/scene/world.h"
#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"

namespace {

using engine::Json;

// Another value of the same shape: numbers moved, flags flipped, members and elements changed
// in turn. Text and null (references) are kept: their valid values depend on the field.
Json Changed(const Json& v) {
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number_unsigned()) return v.get<uint64_t>() + 1;
  if (v.is_number_integer()) return v.get<int64_t>() + 1;
  if (v.is_number_float()) return v.get<double>() + 0.25;
  if (v.is_object() || v.is_array()) {
    Json out = v;
    for (auto it = out.begin(); it != out.end(); ++it) *it = Changed(*it);
    return out;
  }
  return v;
}

TEST(CopiesAndTheRegistry, ACopyReadsEveryRegisteredFieldOfEveryComponentEqualToTheOriginal) {
  engine::Log::SetConsoleOutput(false);
  app::InstallLibraries();
  int checkedTypes = 0, changedFields = 0;
  for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
    if (type->kind() != engine::TypeKind::Component || !type->constructible()) continue;
    engine::World::Reset();
    engine::GameObject* go = engine::GameObject::Create("Original");
    engine::Component* original = type->AddTo(*go);
    ASSERT_NE(original, nullptr) << type->name();
    void* obj = type->FromObject(original);
    engine::WriteContext wctx;
    wctx.objectRef = [](const engine::Object& o, const engine::ObjectRefTarget&) { return Json(o.name()); };
    for (const engine::TypeInfo* t = type; t; t = t->base()) {
      void* owner = type->Upcast(obj, *t);
      for (const auto& f : t->fields()) {
        try {
          Json before = f->Write(owner, wctx);
          Json after = Changed(before);
          if (after == before) continue;
          engine::ReadContext rctx;
          f->Read(after, owner, rctx);
          if (f->Write(owner, wctx) != before) ++changedFields;
        } catch (const std::exception&) {
          // A value the field refuses: it keeps its default.
        }
      }
    }
    size_t index = 0;
    while (go->components()[index].get() != original) ++index;
    engine::GameObject* copy = engine::Instantiate(go);
    ASSERT_NE(copy, nullptr) << type->name();
    ASSERT_GT(copy->components().size(), index) << type->name();
    engine::Component* copied = copy->components()[index].get();
    auto a = engine::InspectFields(*original);
    auto b = engine::InspectFields(*copied);
    ASSERT_EQ(a.size(), b.size()) << type->name();
    for (size_t i = 0; i < a.size(); ++i)
      EXPECT_EQ(a[i].value, b[i].value) << type->name() << "." << a[i].name;
    ++checkedTypes;
  }
  engine::World::Reset();
  engine::Log::SetConsoleOutput(true);
  EXPECT_GT(checkedTypes, 50);
  EXPECT_GT(changedFields, 100);
}

}  // namespace
