/*
 * Builds the world that NPC tests run in. SetUp opens a test profile and lets the base fixture
 * build the scene, for which BuildScene installs the modules, creates the managers, the relations
 * and the player, and ends with the shared templates. MakeNpc then assembles a template for one
 * NPC from those shared parts and returns the status of a pooled copy. The managers depend on each
 * other, so the order in BuildScene matters, and objects that read their fields on waking are
 * built inactive.
 */
#pragma once

#include <filesystem>
#include <string>

#include "character/install.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "character/player_manager.h"
#include "combat/base_npc.h"
#include "combat/entity_manager.h"
#include "combat/factions_manager.h"
#include "combat/humanoid_npc.h"
#include "combat/humanoid_status_npc.h"
#include "quests/install.h"
#include "combat/install.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/simple_humanoid_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/specific_npc_links.h"
#include "core/pool_manager.h"
#include "engine/content/engine_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/transform.h"
#include "quests/game_event_manager.h"
#include "tests/character/character_fixture.h"
#include "world/install.h"
#include "tests/support/test_profile.h"

// A status that counts the alarms it hears before handling them.
class CountingStatus : public HumanoidStatusNPC {
 public:
  int alarms = 0;
  // Counts first and then passes the alarm on, so the NPC reacts as it would with the plain
  // status. Use it as the type argument of MakeNpc.
  void OnStatusAlarm(HitEntity* disturber) override {
    ++alarms;
    HumanoidStatusNPC::OnStatusAlarm(disturber);
  }
};

// A fixture scene on real physics with the services NPCs reach (pool, factions with a relations
// table, player, quest sink, pickups) and pooled NPC templates built in code: a body with a
// model skeleton, a simple quiet controller, a smart controller with its two layers and a ragdoll
// with hips, chest and head bodies.
class NpcTest : public CharacterTest {
 protected:
  void SetUp() override {
    // The profile opens before the base builds the scene and closes after the base has torn it
    // down, so whatever is saved or loaded in between stays inside the test's own directory.
    dir_ = test_support::OpenTestProfile("npc_test");
    CharacterTest::SetUp();
  }
  void TearDown() override {
    CharacterTest::TearDown();
    test_support::CloseTestProfile(dir_);
  }

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
  // The layers of the fixed world. The fixture uses them for ground checks, for the player's sight
  // line and for the rays of the wake-up.
  static int StaticMask() { return engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"}); }

  void BuildScene() override {
    // Types and modules are registered before any component is made from them.
    engine::RegisterEngineTypes();
    character::Install();
    combat::Install();
    world::Install();
    quests::Install();
    pool = Make<PoolManager>("PoolManager");
    // Fetched through its instance, while the managers around it are made as objects of the scene.
    registry = EntityManager::Instance();
    quests = Make<GameEventManager>("GameEventManager");
    pickups = Make<PickUpManager>("PickUpManager");
    // The relation manager and its tables are plain objects owned by the fixture. The scene holds
    // bare pointers to them, so they must live until it is torn down.
    relations = std::make_unique<RelationManager>();
    defaults = std::make_unique<NpcRelationsList>();
    playerDefaults = std::make_unique<PlayerRelationsList>();
    // Police and civilians are friends, gangs are hostile to both; police-police is Friendly so
    // that hurting an officer is a crime.
    for (auto [a, b, r] : {std::tuple{Faction::Police, Faction::Civilian, Relations::Friendly},
                           std::tuple{Faction::Police, Faction::Police, Relations::Friendly},
                           std::tuple{Faction::Gang, Faction::Police, Relations::Hostile},
                           std::tuple{Faction::Gang, Faction::Civilian, Relations::Hostile}})
      defaults->Add(NpcRelations{a, b, r});
    // The two values have opposite signs, so tests have one faction that starts out against the
    // player and one that leans towards him.
    playerDefaults->Add(PlayerRelations{Faction::Gang, -10});
    playerDefaults->Add(PlayerRelations{Faction::Mafia, 3});
    relations->m_DefaultNPCRelations = defaults.get();
    relations->m_DefaultPlayerRaltions = playerDefaults.get();
    // The manager sits on no game object, so nothing calls this for it. It comes after both tables
    // are assigned and before the factions manager wakes.
    relations->OnEnable();
    auto* fgo = engine::GameObject::Create("FactionsManager");
    // Inactive until the relation manager is assigned, since the component would otherwise wake
    // without one.
    fgo->SetActive(false);
    factions = fgo->AddComponent<FactionsManager>();
    factions->m_RelationManager = relations.get();
    fgo->SetActive(true);
    auto* pgo = engine::GameObject::Create("Player");
    pgo->set_layer(Layer("Character"));
    pgo->set_tag("Player");
    // 10 m behind the origin, clear of NPCs that tests place near it.
    pgo->transform()->set_position({0, 1, -10});
    player = pgo->AddComponent<Player>();
    player->Faction = Faction::Player;
    // Sets the maximum and the current health together, so the player starts at full health.
    player->Health.Max = player->Health.Current = 100;
    interactions = Make<PlayerInteractionsManager>("PlayerInteractionsManager");
    interactions->Player = player;
    auto* pmgo = engine::GameObject::Create("PlayerManager");
    // Woken last of the managers, when the player and the interactions manager already exist and
    // the mask is set.
    pmgo->SetActive(false);
    players = pmgo->AddComponent<PlayerManager>();
    players->PlayerSignlineMask = StaticMask();
    pmgo->SetActive(true);
    BuildTemplates();
  }

  // Adds one joint at a local offset under its parent. With body set it also gets the Ragdoll
  // layer, a small sphere and a mass of 10, and without it the joint is a bare transform for the
  // animated model.
  static engine::GameObject* Bone(engine::GameObject* parent, const char* name, engine::Vector3 local, bool body) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->set_localPosition(local);
    if (body) {
      go->set_layer(Layer("Ragdoll"));
      go->AddComponent<engine::SphereCollider>()->set_radius(0.12f);
      go->AddComponent<engine::Rigidbody>()->set_mass(10);
    }
    return go;
  }
  // metarig/hips/chest/head under root.
  static engine::GameObject* Skeleton(engine::GameObject* root, bool bodies) {
    auto* metarig = Bone(root, "metarig", {}, false);
    auto* hips = Bone(metarig, "hips", {0, 1, 0}, bodies);
    auto* chest = Bone(hips, "chest", {0, 0.35f, 0}, bodies);
    Bone(chest, "head", {0, 0.35f, 0}, bodies);
    return hips;
  }

  // Makes the parts that all NPC templates of the fixture point to. They are shared, so a change
  // to one of them affects NPCs taken afterwards whatever their faction.
  void BuildTemplates() {
    ragdollTpl = engine::GameObject::CreateTemplate("NpcRagdoll");
    Skeleton(ragdollTpl, true);
    wakeTpl = engine::GameObject::CreateTemplate("WakeUper")->AddComponent<RagdollWakeUper>();
    wakeTpl->RayLayerMask = StaticMask();
    wakeTpl->WakeUpFromBackAnimationLength = 2.5f;
    wakeTpl->WakeUpFromChestAnimLength = 1.5f;
    simpleTpl = engine::GameObject::CreateTemplate("SimpleCtl")->AddComponent<SimpleHumanoidController>();
    pedestrianTpl = engine::GameObject::CreateTemplate("PedestrianCtl")->AddComponent<PedestrianHumanoidController>();
    auto* smartGo = engine::GameObject::CreateTemplate("SmartCtl");
    smartTpl = smartGo->AddComponent<SmartHumanoidController>();
    // Both layers sit on the same object as the controller and are linked to it by hand, so that a
    // copy of this template brings them along.
    smartTpl->AnimationController = smartGo->AddComponent<SmartHumanoidAnimationController>();
    smartTpl->AnimationController->GroundLayerMask = StaticMask();
    smartTpl->WeaponController = smartGo->AddComponent<SmartHumanoidWeaponController>();
  }

  // A pooled NPC of a faction at pos, facing +z, taken from a template made for it.
  template <typename S = HumanoidStatusNPC>
  S* MakeNpc(engine::Vector3 pos, Faction faction = Faction::Gang, ActionType kind = ActionType::Agressive,
             BaseNPC::NPCControllerType quiet = BaseNPC::NPCControllerType::Simple) {
    // The counter gives each call a template with its own name, so NPCs with different factions or
    // statuses never share one.
    auto* tpl = engine::GameObject::CreateTemplate("Npc" + std::to_string(++made_));
    tpl->set_layer(Layer("Character"));
    tpl->AddComponent<engine::CapsuleCollider>();
    auto* rb = tpl->AddComponent<engine::Rigidbody>();
    rb->set_mass(70);
    // Without gravity and with rotation frozen the NPC keeps its height and stays upright, so
    // tests need no floor under it.
    rb->set_useGravity(false);
    rb->set_constraints(engine::RigidbodyConstraints_FreezeRotation);
    auto* model = engine::GameObject::Create("Model");
    model->transform()->SetParent(tpl->transform(), false);
    // The model gets bare joints. The physical ones belong to the ragdoll template.
    Skeleton(model, false);
    auto* npc = tpl->AddComponent<HumanoidNPC>();
    auto* links = tpl->AddComponent<SpecificNPCLinks>();
    links->SmartActionType = kind;
    S* status = tpl->template AddComponent<S>();
    status->Faction = faction;
    status->Ragdoll = ragdollTpl;
    status->RagdollWakeUper = wakeTpl;
    npc->RootModel = model;
    npc->StatusNpc = status;
    npc->SpecificNpcLinks = links;
    npc->QuietControllerType = quiet;
    // All three controllers are offered whatever the quiet type is, so an NPC can change over to
    // the smart one during a test.
    npc->Controllers = {{BaseNPC::NPCControllerType::Simple, simpleTpl},
                        {BaseNPC::NPCControllerType::Smart, smartTpl},
                        {BaseNPC::NPCControllerType::Pedestrian, pedestrianTpl}};
    engine::GameObject* go = pool->GetFromPool(tpl, pos, engine::Quaternion::identity());
    // A failed take from the pool comes back as null, so tests can assert on it before they go on.
    return go ? go->template GetComponent<S>() : nullptr;
  }

  // Gives the smart controller while it is the current one. The result is null when the NPC runs a
  // quiet controller or none, or has no BaseNPC, so check it before use.
  static SmartHumanoidController* Smart(HitEntity* status) {
    auto* npc = status->GetComponent<BaseNPC>();
    return npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
  }

  // Returned by the profile helper in SetUp and handed back to it in TearDown.
  std::filesystem::path dir_;
  // The bare pointers here are borrowed from the scene, which owns the objects, and are not to be
  // deleted or used after TearDown.
  PoolManager* pool = nullptr;
  EntityManager* registry = nullptr;
  GameEventManager* quests = nullptr;
  PickUpManager* pickups = nullptr;
  std::unique_ptr<RelationManager> relations;
  std::unique_ptr<NpcRelationsList> defaults;
  std::unique_ptr<PlayerRelationsList> playerDefaults;
  FactionsManager* factions = nullptr;
  Player* player = nullptr;
  PlayerInteractionsManager* interactions = nullptr;
  PlayerManager* players = nullptr;
  engine::GameObject* ragdollTpl = nullptr;
  RagdollWakeUper* wakeTpl = nullptr;
  SimpleHumanoidController* simpleTpl = nullptr;
  PedestrianHumanoidController* pedestrianTpl = nullptr;
  SmartHumanoidController* smartTpl = nullptr;
  // Number of templates that MakeNpc has made, which is the suffix of the latest name.
  int made_ = 0;
};
