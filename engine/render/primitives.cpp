/*
 * Turns a primitive type into a complete scene object, using the type's number to check the range
 * and pick the name, and the type again to choose the collider. The renderer's material comes from
 * DefaultMaterial, which makes it on first use and keeps a handle in the render module, so that
 * later primitives share it.
 */
#include "engine/render/primitives.h"

#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"

namespace engine {

Material* DefaultMaterial() {
  auto& m = RenderModule::Get();
  if (!m.defaultMaterial) {
    Material* mat = m.Create<Material>(Shader::Find("Standard"));
    mat->set_name("Default-Material");
    mat->set_color(Color::white());
    m.defaultMaterial = mat;
  }
  return m.defaultMaterial.get();
}

GameObject* CreatePrimitive(PrimitiveType type) {
  static const char* const kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  int index = static_cast<int>(type);
  // kNames follows the enum's numeric order (3 gives "Cube"), so both must change together.
  // Checking first means a bad type creates no object.
  if (index < 0 || index > 5) return nullptr;
  Mesh* mesh = Mesh::Primitive(type);
  GameObject* go = GameObject::Create(kNames[index]);
  go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  go->AddComponent<MeshRenderer>()->set_sharedMaterial(DefaultMaterial());
  switch (type) {
    case PrimitiveType::Sphere:
      go->AddComponent<SphereCollider>()->set_radius(0.5f);
      break;
    // A cylinder shares the capsule's collider, so its collision ends are rounded, not flat.
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: {
      auto* c = go->AddComponent<CapsuleCollider>();
      c->set_radius(0.5f);
      c->set_height(2.0f);
      break;
    }
    case PrimitiveType::Cube:
      go->AddComponent<BoxCollider>()->set_size(Vector3::one());
      break;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad: {
      auto shape = std::make_shared<CollisionMesh>();
      shape->vertices = mesh->vertices();
      shape->triangles = mesh->triangles();
      go->AddComponent<MeshCollider>()->set_sharedMesh(std::move(shape));
      break;
    }
  }
  return go;
}

}  // namespace engine
