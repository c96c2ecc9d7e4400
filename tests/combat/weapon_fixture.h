#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "contracts/hit_entity.h"
#include "character/install.h"
#include "combat/ammo_manager.h"
#include "combat/ranged_weapon.h"
#include "combat/entity_manager.h"
#include "combat/install.h"
#include "combat/target_manager.h"
#include "vehicles/vehicle_status.h"
#include "engine/physics/physics.h"
#include "combat/trace_sfx.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_manager.h"
#include "contracts/i_stats_manager.h"
#include "core/pool_manager.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "tests/character/character_fixture.h"
#include "ui/shop_manager.h"
#include "tests/support/test_profile.h"

// A fixture scene on real physics: a camera looking along +z from the shooter's eyes, the
// targeting and weapon services, a shooter with a weapon controller and target bodies.
// The player's statistics and stamina as a test sets them, connected while it lives. Without a
// statistic function the upgrade list holds nothing.
class TestPlayerStats final : public contracts::IStatsManager {
 public:
  std::function<float(StatsList)> stat;
  CharacterStat* stamina = nullptr;

  TestPlayerStats() { core::Seam<contracts::IStatsManager>::Connect(this); }
  ~TestPlayerStats() override { core::Seam<contracts::IStatsManager>::Disconnect(this); }
  bool HoldsStat(StatsList) const override { return static_cast<bool>(stat); }
  float GetPlayerStat(StatsList s) const override { return stat ? stat(s) : 0.0f; }
  CharacterStat* Stamina() override { return stamina; }
};

class WeaponTest : public CharacterTest {
 protected:
  // Each test saves into a profile of its own.
  void SetUp() override {
    dir_ = test_support::OpenTestProfile("weapon_test");
    CharacterTest::SetUp();
  }
  void TearDown() override {
    CharacterTest::TearDown();
    test_support::CloseTestProfile(dir_);
  }
  std::filesystem::path dir_;

  static inline const engine::Vector3 kTargetPos{0, 1, 10};

  void BuildScene() override {
    engine::RegisterEngineTypes();
    character::Install();
    combat::Install();
    Make<PoolManager>("PoolManager");
    registry = EntityManager::Instance();
    shop = Make<ShopManager>("ShopManager");
    ammo = Make<AmmoManager>("AmmoManager");
    weapons = Make<WeaponManager>("WeaponManager");
    trace = Make<TraceSFX>("Trace");
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    // Over the shooter's right shoulder, looking at the first target's body.
    cam->transform()->set_position({1, 1.5f, -2});
    cam->transform()->set_rotation(engine::Quaternion::LookRotation(kTargetPos - engine::Vector3(1, 1.5f, -2)));
    camera = cam->AddComponent<engine::Camera>();
    targets = Make<TargetManager>("TargetManager");
    targets->ShootingLayerMask = engine::LayerMask::GetMask({"Character", "Terrain"});
    targets->AimingLayerMask = engine::LayerMask::GetMask({"Character"});
  }

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

  // A 1 x 2 x 1 body standing on nothing (no gravity), 100 health, of a faction.
  template <typename T = HitEntity>
  T* MakeTarget(engine::Vector3 pos, Faction faction = Faction::Gang, const char* name = "Target",
                engine::Vector3 size = {1, 2, 1}, const char* layer = "Character") {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(Layer(layer));
    go->transform()->set_position(pos);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->set_mass(70);
    rb->set_useGravity(false);
    rb->set_constraints(engine::RigidbodyConstraints_FreezeAll);
    T* e = go->AddComponent<T>();
    e->Faction = faction;
    e->Initialization(true, true);
    return e;
  }

  // The shooter at the origin facing +z, its controller in list mode.
  template <typename T = HitEntity>
  T* MakeShooter(engine::Vector3 pos = {0, 1, 0}) {
    T* e = MakeTarget<T>(pos, Faction::Player, "Shooter", {0.8f, 1.8f, 0.8f});
    controller = e->gameObject()->template AddComponent<WeaponController>();
    controller->Initialization();
    return e;
  }

  // A copy of a weapon template from data/, held in the shooter's hand and made current.
  template <typename W>
  W* Hold(const std::string& name, int reserve = 100) {
    engine::GameObject* tpl = engine::Resources::Load<engine::GameObject>("Prefabs/Weapons/" + name);
    EXPECT_NE(tpl, nullptr) << name;
    if (!tpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tpl, controller->transform(), false);
    copy->transform()->set_localPosition({0, 0.3f, 0.2f});
    W* w = copy->GetComponent<W>();
    EXPECT_NE(w, nullptr) << name;
    if (!w) return nullptr;
    if (auto* r = dynamic_cast<RangedWeapon*>(static_cast<Weapon*>(w))) r->AmmoOutOfCartridgeCount = reserve;
    controller->AddWeaponInList(w);
    controller->InitWeapon(static_cast<int>(controller->Weapons.size()) - 1);
    return w;
  }

  EntityManager* registry = nullptr;
  ShopManager* shop = nullptr;
  AmmoManager* ammo = nullptr;
  WeaponManager* weapons = nullptr;
  TraceSFX* trace = nullptr;
  engine::Camera* camera = nullptr;
  TargetManager* targets = nullptr;
  WeaponController* controller = nullptr;
};
