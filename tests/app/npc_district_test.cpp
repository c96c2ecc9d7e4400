// NPCs in the Game scene's district: the templates and relations as content, pedestrians walking
// the sidewalk graph, and a gang member that fights back when the hero hits it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/src/boot.h"
#include "character/player.h"
#include "combat/base_npc.h"
#include "combat/entity_manager.h"
#include "combat/factions_manager.h"
#include "combat/humanoid_status_npc.h"
#include "combat/simple_humanoid_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/specific_npc_links.h"
#include "combat/target_manager.h"
#include "engine/physics/layer_mask.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "core/physics_settings.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "world/traffic_manager.h"

namespace {

using engine::Vector3;

class NpcDistrictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lanes and the spread of shots come from the shared random source: a fixed start makes a run repeat.
    engine::Random::InitState(7);
    dir_ = std::filesystem::temp_directory_path() / ("npc_district_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath(dir_);
    engine::World::Reset();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    app::InstallLibraries();
    PhysicsSettings::Load();
    engine::SceneManager::LoadScene("Game");
    Steps(30);
  }
  void TearDown() override {
    engine::NavMesh::RemoveAllNavMeshData();
    engine::World::Reset();
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    std::filesystem::remove_all(dir_);
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::World::Current().Step(1.0f / 60.0f);
  }
  template <typename T>
  static std::vector<T*> Living() {
    std::vector<T*> out;
    for (const auto& h : EntityManager::Instance()->Enemies())
      if (auto* t = dynamic_cast<T*>(h.get()); t && t->gameObject()->activeInHierarchy()) out.push_back(t);
    return out;
  }
  static HumanoidStatusNPC* OfFaction(Faction f) {
    for (auto* npc : Living<HumanoidStatusNPC>())
      if (npc->Faction == f) return npc;
    return nullptr;
  }
  std::filesystem::path dir_;
};

TEST_F(NpcDistrictTest, TheTemplatesCarryTheirLayersWeaponsAndFactions) {
  struct Case {
    const char* name;
    Faction faction;
    ActionType kind;
    BaseNPC::NPCControllerType quiet;
    size_t weapons;
  } cases[] = {
      {"Pedestrian", Faction::Civilian, ActionType::Coward, BaseNPC::NPCControllerType::Pedestrian, 1},
      {"GangMember", Faction::Gang, ActionType::Agressive, BaseNPC::NPCControllerType::Simple, 2},
      {"PoliceOfficer", Faction::Police, ActionType::Neutral, BaseNPC::NPCControllerType::Simple, 2},
      {"HeavyFighter", Faction::Gang, ActionType::Agressive, BaseNPC::NPCControllerType::Simple, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tpl = engine::Resources::Load<engine::GameObject>(std::string("Prefabs/NPC/") + c.name);
    ASSERT_NE(tpl, nullptr);
    auto* npc = tpl->GetComponent<BaseNPC>();
    auto* status = tpl->GetComponent<HumanoidStatusNPC>();
    auto* links = tpl->GetComponent<SpecificNPCLinks>();
    ASSERT_TRUE(npc && status && links);
    EXPECT_EQ(status->Faction, c.faction);
    EXPECT_EQ(links->SmartActionType, c.kind);
    EXPECT_EQ(npc->QuietControllerType, c.quiet);
    EXPECT_EQ(npc->Controllers.size(), 3u);
    for (const auto& link : npc->Controllers) EXPECT_TRUE(link.Controller) << engine::EnumName(link.ControllerType);
    ASSERT_TRUE(links->UsingWeapons);
    EXPECT_EQ(links->UsingWeapons->GetComponentsInChildren<Weapon>(true).size(), c.weapons);
    EXPECT_TRUE(links->RightHand && links->LeftHand && links->Hips && links->Head);
    EXPECT_TRUE(status->Ragdoll && status->RagdollWakeUper);
  }
  // The smart controller's animation and weapon layers and its animator's attack states.
  auto* smart = engine::Resources::Load<engine::GameObject>("Prefabs/NPC/SmartController");
  ASSERT_NE(smart, nullptr);
  auto* c = smart->GetComponent<SmartHumanoidController>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->AnimationController && c->WeaponController && c->AutoAimTrigger && c->NavMeshAgent);
}

TEST_F(NpcDistrictTest, PedestriansWalkTheSidewalkLanes) {
  auto walkers = Living<HumanoidStatusNPC>();
  std::vector<std::pair<HumanoidStatusNPC*, Vector3>> start;
  for (auto* s : walkers)
    if (s->Faction == Faction::Civilian) start.emplace_back(s, s->transform()->position());
  ASSERT_GE(start.size(), 6u);
  Steps(60 * 12);
  auto& traffic = Game::Traffic::TrafficManager::Instance();
  const auto* map = traffic.m_RoadMapPedestrian.get();
  ASSERT_NE(map, nullptr);
  int walked = 0;
  for (auto& [s, from] : start) {
    if (!s->gameObject()->activeInHierarchy()) continue;
    auto* ped = dynamic_cast<PedestrianHumanoidController*>(s->GetComponent<BaseNPC>()->CurrentController());
    ASSERT_NE(ped, nullptr);
    Vector3 p = s->transform()->position();
    ASSERT_NE(ped->From(), nullptr);
    if ((p - from).magnitude() > 8) ++walked;
    // Along a street: within 10.5 m of a street's axis (the buildings start 11 m from it).
    float nearest = 1e9f;
    for (float x : {-150.0f, -50.0f, 50.0f, 150.0f}) nearest = std::min(nearest, std::fabs(p.x - x));
    for (float z : {-160.0f, -60.0f, 40.0f, 140.0f}) nearest = std::min(nearest, std::fabs(p.z - z));
    EXPECT_LT(nearest, 10.5f) << s->gameObject()->name();
    // The move point is the end of the lane segment, beside the road axis of its two points.
    Vector3 axis = ped->To()->Point - ped->From()->Point;
    axis.y = 0;
    Vector3 rel = ped->MovePoint - ped->To()->Point;
    rel.y = 0;
    float side = Vector3::Cross(axis.normalized(), rel).magnitude();
    EXPECT_TRUE(std::fabs(side - 7.25f) < 0.01f || std::fabs(side - 8.75f) < 0.01f) << side;
  }
  EXPECT_GE(walked, 4);
}

TEST_F(NpcDistrictTest, AGangMemberHitByTheHeroFightsBack) {
  HumanoidStatusNPC* gang = OfFaction(Faction::Gang);
  ASSERT_NE(gang, nullptr);
  auto* hero = engine::FindObjectOfType<Player>();
  ASSERT_NE(hero, nullptr);
  // Shots are cast by the targeting service; the scene has one once the hero's weapons are in it.
  if (!TargetManager::Instance()) {
    auto* go = engine::GameObject::Create("TargetManager");
    go->SetActive(false);
    auto* tm = go->AddComponent<TargetManager>();
    tm->ShootingLayerMask = engine::LayerMask::GetMask({"Character", "Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    go->SetActive(true);
  }
  // Police in earshot answer the alarm as well, and their shots alone can kill a hero of full health
  // within a second; a hero who outlasts the crossfire shows the gang member's own answer.
  hero->Health.Setup(2000, 2000);
  std::vector<HitEntity*> hitBy;
  auto record = hero->DamageEvent.Add([&hitBy](float, HitEntity* owner) { hitBy.push_back(owner); });
  gang->OnHit(DamageType::MeleeHit, hero, 10, gang->transform()->position() + Vector3(0, 1.4f, 0), {1, 0, 0}, 0);
  EXPECT_FLOAT_EQ(gang->Health.Current, gang->Health.Max - 10);
  auto* smart = dynamic_cast<SmartHumanoidController*>(gang->GetComponent<BaseNPC>()->CurrentController());
  ASSERT_NE(smart, nullptr);
  Steps(60);
  EXPECT_FALSE(hero->Dead);
  EXPECT_EQ(smart->EnemyTarget(), hero);
  Steps(60 * 7);
  hero->DamageEvent.Remove(record);
  EXPECT_NE(std::find(hitBy.begin(), hitBy.end(), gang), hitBy.end());  // shot or beaten by the gang member
}

}  // namespace
