// Materials, property blocks and the shared / own material semantics of renderers.
#include "engine/render/material.h"

#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::MeshRenderer;
using engine::Shader;
using engine::Vector2;
using engine::Vector4;

TEST_F(RenderTest, ShadersAreFoundByNameOnce) {
  Shader* d = Shader::Find("Diffuse");
  ASSERT_NE(d, nullptr);
  // Pointer equality matters, since materials are compared by their shader pointer further on.
  EXPECT_EQ(Shader::Find("Diffuse"), d);
  EXPECT_NE(Shader::Find("VertexLit"), d);
  EXPECT_EQ(d->name(), "Diffuse");
  EXPECT_TRUE(d->isSupported());
  EXPECT_EQ(Shader::Find(""), nullptr);
  EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::PropertyToID("_Color"));
  EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_MainTex"));
  EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_Progress")), "_Progress");
  // The particle shader shares the queue of 2000 that Diffuse materials report below, despite its
  // blended name, while the transparent one gets 3000.
  EXPECT_EQ(Shader::Find("Particles/Alpha Blended")->renderQueue(), 2000);
  EXPECT_EQ(Shader::Find("Legacy Shaders/Transparent/Diffuse")->renderQueue(), 3000);

  Shader::set_globalMaximumLOD(800);
  EXPECT_EQ(Shader::globalMaximumLOD(), 800);
  // The limit is global state, so a reset of the world must lift it again or it would leak into
  // later tests.
  world().Reset();
  EXPECT_GT(Shader::globalMaximumLOD(), 100000);
}

TEST_F(RenderTest, MaterialPropertiesByNameAndNumber) {
  Material m(Shader::Find("Diffuse"));
  EXPECT_EQ(m.name(), "Diffuse");
  EXPECT_EQ(m.shaderName(), "Diffuse");

  m.SetFloat("_Progress", 0.25f);
  m.SetInt("_Mode", 3);
  m.SetColor("_Color", {1, 0, 1, 1});
  m.SetVector("_Wind", {1, 2, 3, 4});
  engine::Texture2D tex(64, 32);
  m.SetTexture("_BumpMap", &tex);
  // A name and its number address the same slot, so a value written through one is read through
  // the other.
  int progress = Shader::PropertyToID("_Progress");
  EXPECT_EQ(m.GetFloat(progress), 0.25f);
  m.SetFloat(progress, 0.5f);
  EXPECT_EQ(m.GetFloat("_Progress"), 0.5f);
  EXPECT_EQ(m.GetInt("_Mode"), 3);
  // Integers and floats share their storage, so either getter can read the value.
  EXPECT_EQ(m.GetFloat("_Mode"), 3.0f);
  EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 1, 1));
  EXPECT_EQ(m.color(), Color(1, 0, 1, 1));
  // Colours and vectors are the same kind of value.
  EXPECT_EQ(m.GetVector("_Color"), Vector4(1, 0, 1, 1));
  EXPECT_EQ(m.GetColor("_Wind"), Color(1, 2, 3, 4));
  EXPECT_EQ(m.GetTexture("_BumpMap"), &tex);
  EXPECT_TRUE(m.HasProperty("_BumpMap"));
  // Unset: zero values, no error.
  EXPECT_FALSE(m.HasProperty("_Missing"));
  EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(m.GetColor("_Missing"), Color(0, 0, 0, 0));
  EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
  // The property exists but holds a float, and asking for a texture gives null instead of
  // misreading it.
  EXPECT_EQ(m.GetTexture("_Progress"), nullptr);

  // Texture offset and scale, with "_MainTex" behind mainTexture*.
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
  m.set_mainTextureOffset({0.25f, 0.5f});
  m.SetTextureScale("_MainTex", {0.5f, 0.25f});
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
  EXPECT_EQ(m.mainTextureScale(), Vector2(0.5f, 0.25f));
  // Scale and offset are packed into one vector as (scale x, scale y, offset x, offset y), here
  // (0.5, 0.25) followed by (0.25, 0.5).
  EXPECT_EQ(m.GetVector("_MainTex_ST"), Vector4(0.5f, 0.25f, 0.25f, 0.5f));
  m.set_mainTexture(&tex);
  EXPECT_EQ(m.mainTexture(), &tex);

  // A destroyed texture reads as none.
  {
    // The texture's life ends with this block while the material still refers to it, so the getter
    // has to notice the destruction rather than return a dangling pointer.
    engine::Texture2D gone(4, 4);
    m.SetTexture("_Detail", &gone);
  }
  EXPECT_EQ(m.GetTexture("_Detail"), nullptr);

  m.EnableKeyword("_EMISSION");
  // Enabling is not counted: the keyword is stored once, and a single disable removes it.
  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.shaderKeywords().size(), 1u);
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

  // Until a queue is set on the material, the shader's own value shows through.
  EXPECT_EQ(m.renderQueue(), 2000);
  m.set_renderQueue(2450);
  EXPECT_EQ(m.renderQueue(), 2450);

  // The copy has its own values but points to the same shader, so the later write to it must not
  // reach the source.
  Material copy(m);
  EXPECT_EQ(copy.GetFloat("_Progress"), 0.5f);
  EXPECT_EQ(copy.shader(), m.shader());
  copy.SetFloat("_Progress", 1.0f);
  EXPECT_EQ(m.GetFloat("_Progress"), 0.5f);
  Material other(Shader::Find("VertexLit"));
  // Only the property values move across, and the target keeps its own shader.
  other.CopyPropertiesFromMaterial(m);
  EXPECT_EQ(other.color(), Color(1, 0, 1, 1));
  EXPECT_EQ(other.shaderName(), "VertexLit");
  other.set_shaderName("Unlit/Color");
  EXPECT_EQ(other.shader(), Shader::Find("Unlit/Color"));
}

TEST_F(RenderTest, RendererMaterialIsCopiedOnFirstUseAndSharedMaterialIsNot) {
  auto* shared = engine::RenderModule::Get().Create<Material>(Shader::Find("Diffuse"));
  shared->set_name("Car");
  shared->set_color(Color::white());
  auto* go = engine::GameObject::Create("Car");
  auto* r = go->AddComponent<MeshRenderer>();
  // With no material assigned there is nothing to copy, so null comes back.
  EXPECT_EQ(r->material(), nullptr);
  r->set_sharedMaterial(shared);
  auto* r2 = engine::GameObject::Create("Other")->AddComponent<MeshRenderer>();
  r2->set_sharedMaterial(shared);

  EXPECT_EQ(r->sharedMaterial(), shared);
  // The first call to material() clones the shared material and puts the clone in the renderer's
  // slot. From then on sharedMaterial() returns the clone too, and edits no longer pass in either
  // direction between it and the original. The second renderer keeps the original throughout.
  Material* own = r->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->name(), "Car (Instance)");
  EXPECT_EQ(r->material(), own);        // only once
  EXPECT_EQ(r->sharedMaterial(), own);  // the renderer now draws with its copy
  own->set_color(Color::red());
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(r2->sharedMaterial()->color(), Color::white());
  shared->SetFloat("_Glossiness", 0.7f);
  EXPECT_EQ(own->GetFloat("_Glossiness"), 0.0f);

  // Setting a shared material again drops the copy from this renderer.
  r->set_sharedMaterial(shared);
  EXPECT_EQ(r->sharedMaterial(), shared);
  Material* again = r->material();
  EXPECT_NE(again, own);
  // The new copy is taken from the shared material as it is now, so it has the 0.7 that the first
  // copy missed.
  EXPECT_EQ(again->GetFloat("_Glossiness"), 0.7f);

  // Several materials.
  auto* glass = engine::RenderModule::Get().Create<Material>(Shader::Find("Transparent/Diffuse"));
  r->set_sharedMaterials({shared, glass});
  // Copies every slot, not just the first, and both lists then hold the same copies.
  auto mats = r->materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[0], shared);
  EXPECT_NE(mats[1], glass);
  EXPECT_EQ(r->sharedMaterials(), mats);
  EXPECT_EQ(r->materials(), mats);

  // A copied object shares the copies it was made from and makes its own on use.
  engine::GameObject* clone = engine::Instantiate(go);
  auto* rc = clone->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->sharedMaterials(), mats);
  EXPECT_NE(rc->material(), mats[0]);
  EXPECT_EQ(r->sharedMaterial(), mats[0]);

  // A destroyed material reads as none.
  engine::Object::Destroy(glass);
  r2->set_sharedMaterial(glass);
  // After the step the destruction has taken effect, even though the material was assigned after
  // Destroy was called.
  world().Step(0.02f);
  EXPECT_EQ(r2->sharedMaterial(), nullptr);
}

TEST_F(RenderTest, PropertyBlocksAreKeptPerRenderer) {
  auto* shared = engine::RenderModule::Get().Create<Material>(Shader::Find("Diffuse"));
  auto* a = engine::GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = engine::GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->set_sharedMaterial(shared);
  b->set_sharedMaterial(shared);

  MaterialPropertyBlock block;
  EXPECT_TRUE(block.isEmpty());
  a->GetPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_ColorTint", Color::red());
  block.SetFloat(Shader::PropertyToID("_Progress"), 0.3f);
  a->SetPropertyBlock(block);
  block.SetFloat("_Progress", 0.9f);  // the renderer keeps its own copy

  MaterialPropertyBlock read;
  // Reading a block replaces its former contents instead of merging into them, so this value must
  // be gone afterwards.
  read.SetFloat("_Stale", 1.0f);
  a->GetPropertyBlock(read);
  EXPECT_TRUE(a->HasPropertyBlock());
  EXPECT_FALSE(b->HasPropertyBlock());
  EXPECT_EQ(read.GetColor("_ColorTint"), Color::red());
  EXPECT_EQ(read.GetFloat("_Progress"), 0.3f);
  EXPECT_FALSE(read.HasProperty("_Stale"));
  // The shared material is untouched and no copy was made.
  EXPECT_FALSE(shared->HasProperty("_ColorTint"));
  EXPECT_EQ(a->sharedMaterial(), shared);
  read.Clear();
  // Setting an empty block is the way to remove one, so the renderer then reports having none.
  a->SetPropertyBlock(read);
  EXPECT_FALSE(a->HasPropertyBlock());
}

}  // namespace
}  // namespace render_test
