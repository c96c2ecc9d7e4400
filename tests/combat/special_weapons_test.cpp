#include "character/player.h"
#include "combat/energy_ammo_ranged_weapon.h"
#include "combat/minigun_ranged_weapon.h"
#include "combat/player_stats.h"
#include "tests/combat/weapon_fixture.h"

namespace {
// A gun of the given kind made in code under the shooter, set up by the controller.
template <typename W>
W* Gun(WeaponController* controller) {
  auto* go = engine::GameObject::Create("Gun");
  go->transform()->SetParent(controller->transform(), false);
  auto* muzzle = engine::GameObject::Create("Muzzle");
  muzzle->transform()->SetParent(go->transform(), false);
  W* w = go->AddComponent<W>();
  w->AttackDelay = 0.1f;
  w->AmmoCartridgeCapacity = 10;
  controller->AddWeaponInList(w);
  controller->InitWeapon(static_cast<int>(controller->Weapons.size()) - 1);
  return w;
}
}  // namespace

TEST_F(WeaponTest, EnergyCostsComeOutOfThePlayersStamina) {
  CharacterStat stamina{"Stamina", 100, 0};
  stamina.Current = 59;
  TestPlayerStats stats;
  stats.stamina = &stamina;
  MakeShooter<Player>();
  auto* gun = Gun<RangedWeapon>(controller);
  gun->EnergyCost = 20;
  EXPECT_EQ(gun->AmmoInCartridgeCount(), 2);
  int cartridgeField = gun->ammoInCartridgeCount;
  ASSERT_TRUE(gun->PrepareAttack());
  EXPECT_FLOAT_EQ(stamina.Current, 39);
  EXPECT_EQ(gun->ammoInCartridgeCount, cartridgeField);

  // The energy gun: ⌊stamina / EnergyPerShot⌋ for the player, Idle (never Recharge) when spent.
  auto* energy = Gun<EnergyAmmoRangedWeapon>(controller);
  energy->EnergyPerShot = 10;
  EXPECT_EQ(energy->AmmoInCartridgeCount(), 3);
  EXPECT_EQ(energy->AmmoCountText(), "3");
  stamina.Current = 5;
  energy->lastAttackTime = -100;
  EXPECT_EQ(energy->GetRangedAttackState(), RangedAttackState::Idle);
  EXPECT_FALSE(energy->IsRecharging);
}

TEST_F(WeaponTest, AnNpcsEnergyGunNeverRunsDry) {
  MakeShooter();
  auto* energy = Gun<EnergyAmmoRangedWeapon>(controller);
  energy->ammoInCartridgeCount = 1;
  for (int i = 0; i < 5; ++i) {
    energy->lastAttackTime = -100;
    ASSERT_TRUE(energy->PrepareAttack()) << i;
  }
  EXPECT_EQ(energy->AmmoInCartridgeCount(), 1);
}

TEST_F(WeaponTest, AMinigunSpinsUpBeforeItsFirstShotAndSpinsDownAfterItsLast) {
  MakeShooter();
  auto* minigun = Gun<MinigunRangedWeapon>(controller);
  minigun->AmmoOutOfCartridgeCount = 100;
  minigun->RechargeFinish();
  int idle = 0;
  // Asked every 0.02 s frame: Idle until the spin passes RotateToShooting (10 s at 1 a second).
  for (int i = 0; i < 500; ++i) {
    if (minigun->GetRangedAttackState() == RangedAttackState::Idle) ++idle;
    Steps(1);
  }
  EXPECT_EQ(idle, 500);
  EXPECT_NEAR(minigun->currentRotateSpeed, 10, 0.05f);
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    minigun->GetRangedAttackState();
  }
  EXPECT_EQ(minigun->GetRangedAttackState(), RangedAttackState::Shoot);
  ASSERT_TRUE(minigun->PrepareAttack());
  float spin = minigun->currentRotateSpeed;
  // It keeps turning for AttackDelay + 1 s before it starts to slow.
  Steps(50);
  EXPECT_FLOAT_EQ(minigun->currentRotateSpeed, spin);
  Steps(20);
  EXPECT_LT(minigun->currentRotateSpeed, spin);
}
