/*
 * Assembles the scene and the bodies for tests of Human and the types derived from it. BuildScene
 * creates the managers, an inactive ragdoll and a wake-up template; MakeBody then builds a body
 * that refers to that template, so the scene has to exist first. Skeleton produces the bones for
 * both the model and the ragdoll, which keeps their names and offsets in step. The ground is not
 * part of the scene: a test that needs something to stand on calls Ground itself.
 */
#pragma once
#include "character/animation_controller.h"
#include "character/human.h"
#include "character/player.h"
#include "character/player_die_manager.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "character/surface_sensor.h"
#include "combat/entity_manager.h"
#include "combat/install.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "contracts/rope_drag_ability.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "quests/game_event_manager.h"
#include "tests/character/character_fixture.h"

// A small scene on real physics: ground, the scene services a body reaches, a body with a model
// skeleton and a ragdoll double with the same bone names.
class HumanTest : public CharacterTest {
 protected:
  void BuildScene() override {
    // A body reaches the registry and the pickups through combat's contracts.
    combat::Install();
    Make<PoolManager>("PoolManager");
    registry = EntityManager::Instance();
    quests = Make<GameEventManager>("GameEventManager");
    pickups = Make<PickUpManager>("PickUpManager");
    interactions = Make<PlayerInteractionsManager>("PlayerInteractionsManager");
    players = Make<PlayerManager>("PlayerManager");
    wakeUpTemplate = engine::GameObject::CreateTemplate("WakeUper")->AddComponent<RagdollWakeUper>();
    ragdoll = MakeRagdoll("PlayerRagdoll");
    // While inactive, the ragdoll's rigidbodies take no part in the simulation, so it does not
    // fall or collide before it is needed.
    ragdoll->SetActive(false);
    players->PlayerRagdoll = ragdoll;
  }

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

  static engine::GameObject* Ground() {
    auto* go = engine::GameObject::Create("Ground");
    go->set_layer(Layer("Terrain"));
    // The box is 1 thick, so a centre at -0.5 puts its upper face at exactly y = 0.
    go->transform()->set_position({0, -0.5f, 0});
    go->AddComponent<engine::BoxCollider>()->set_size({200, 1, 200});
    return go;
  }

  // Bones "metarig/hips/spine" under root; with bodies on each bone for a ragdoll.
  static engine::GameObject* Skeleton(engine::GameObject* root, bool bodies) {
    auto* metarig = engine::GameObject::Create("metarig");
    // With false the child keeps its local values under the new parent, so the whole skeleton
    // follows wherever the root is placed.
    metarig->transform()->SetParent(root->transform(), false);
    auto* hips = engine::GameObject::Create("hips");
    hips->transform()->SetParent(metarig->transform(), false);
    hips->transform()->set_localPosition({0, 1, 0});
    auto* spine = engine::GameObject::Create("spine");
    spine->transform()->SetParent(hips->transform(), false);
    // Offsets add up along the chain: hips at 1 and spine 0.4 above them, which is 1.4 over the
    // root.
    spine->transform()->set_localPosition({0, 0.4f, 0});
    // The model is built without these, so that its bones do not collide with the box of the body
    // carrying it.
    if (bodies)
      for (auto* bone : {hips, spine}) {
        bone->AddComponent<engine::SphereCollider>()->set_radius(0.15f);
        bone->AddComponent<engine::Rigidbody>()->set_mass(10);
      }
    return hips;
  }

  static engine::GameObject* MakeRagdoll(const std::string& name) {
    auto* root = engine::GameObject::Create(name);
    Skeleton(root, true);
    auto* extra = engine::GameObject::Create("cape");  // no bone of that name in the model
    extra->transform()->SetParent(root->transform(), false);
    return root;
  }

  // A standing body on the "Character" layer: box body, movement controller, surface sensor
  // and the model; woken only after the designer fields are set.
  template <typename T = Human>
  T* MakeBody(engine::Vector3 pos, bool wakeUp = true, bool gravity = true) {
    auto* go = engine::GameObject::Create("Body");
    // On an active object each component would wake as soon as it is added, before its masks,
    // model and wake-up template are assigned.
    go->SetActive(false);
    go->set_layer(Layer("Character"));
    // The position is the centre of a box 1.8 high, so a body meant to stand on Ground needs y =
    // 0.9.
    go->transform()->set_position(pos);
    go->AddComponent<engine::BoxCollider>()->set_size({0.6f, 1.8f, 0.6f});
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->set_mass(70);
    // Physics may move the body but not tip it over.
    rb->set_constraints(engine::RigidbodyConstraints_FreezeRotation);
    rb->set_useGravity(gravity);
    auto* sensor = go->AddComponent<SurfaceSensor>();
    // Terrain is the layer that Ground uses; without it in the mask the sensor would not detect
    // that floor.
    sensor->SurfaceLayerMask = engine::LayerMask::GetMask({"Terrain", "Water"});
    go->AddComponent<AnimationController>();
    go->AddComponent<WeaponController>();
    auto* model = engine::GameObject::Create("Model");
    model->transform()->SetParent(go->transform(), false);
    Skeleton(model, false);
    // T has to offer rootModel, RagdollWakeUper and Initialization, as Human does. It is added
    // after the components it works with, so they are present when the object wakes.
    T* body = go->AddComponent<T>();
    body->rootModel = model;
    // Passing false leaves the body without a wake-up template, for tests of a body that has none.
    if (wakeUp) body->RagdollWakeUper = wakeUpTemplate;
    go->SetActive(true);
    body->Initialization(true, true);
    return body;
  }

  // Both conditions are needed: an inactive body alone may simply have been switched off, and only
  // a current ragdoll shows that it was replaced by one.
  static bool KnockedDown(const Human* h) { return !h->gameObject()->activeSelf() && h->CurrentRagdoll(); }

  // These pointers are null until BuildScene has run.
  EntityManager* registry = nullptr;
  GameEventManager* quests = nullptr;
  PickUpManager* pickups = nullptr;
  PlayerInteractionsManager* interactions = nullptr;
  PlayerManager* players = nullptr;
  RagdollWakeUper* wakeUpTemplate = nullptr;
  engine::GameObject* ragdoll = nullptr;
};
