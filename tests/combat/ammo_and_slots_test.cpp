#include "character/player.h"
#include "combat/joint_ammo_container.h"
#include "combat/melee_weapon.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "tests/combat/weapon_fixture.h"
#include "contracts/game_item_ammo.h"
#include "contracts/game_item_weapon.h"
#include "contracts/player_store_profile.h"

using engine::Vector3;

namespace {
GameItemAmmo Mm9() {
  GameItemAmmo item;
  item.ID = 101;
  item.AmmoType = AmmoTypes::mm9;
  item.ShopVariables.PerStackAmount = 30;
  return item;
}
}  // namespace

// The player's reserve lives in the shop's owned-items table: loaded on refresh, stored after each
// reload, unloading and pickup, and read back after a restart.
TEST_F(WeaponTest, ThePlayersAmmunitionIsSpentRefilledAndSurvivesARestart) {
  GameItemAmmo item = Mm9();
  JointAmmoContainer* container = ammo->CreateContainer(&item);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->gameObject()->name(), "mm9");
  EXPECT_EQ(container->AmmoCount(), 30);  // one purchase's worth before the first refresh
  EXPECT_EQ(ammo->CreateContainer(&item), container);
  // 40 owned, 30 bought.
  shop->SetBIValue(item.ID, 70, false);
  ammo->UpdateAmmo(AmmoTypes::mm9);
  EXPECT_EQ(container->AmmoCount(), 70);

  Player* player = MakeShooter<Player>();
  auto* glock = Hold<RangedWeapon>("Glock");
  ASSERT_EQ(glock->AmmoContainer.get(), container);
  // Taken in hand, loaded at once from the stock, and the stock stored.
  EXPECT_EQ(glock->AmmoInCartridgeCount(), 15);
  EXPECT_EQ(shop->GetBIValue(item.ID, false), 55);
  EXPECT_EQ(glock->AmmoCountText(), "15 / 55");
  Steps(1);
  controller->Attack(Vector3(0, 0, 1));
  controller->AttackWithWeapon();
  EXPECT_EQ(glock->AmmoInCartridgeCount(), 14);
  // Switching to a melee weapon returns the cartridge to the stock and stores it.
  Hold<MeleeWeapon>("Bat");
  EXPECT_EQ(container->AmmoCount(), 69);
  EXPECT_EQ(shop->GetBIValue(item.ID, false), 69);
  // A pickup adds one purchase's worth and stores it at once; a refresh keeps it.
  ammo->AddAmmo(AmmoTypes::mm9);
  EXPECT_EQ(container->AmmoCount(), 99);
  EXPECT_EQ(shop->GetBIValue(item.ID, false), 99);
  ammo->UpdateAmmo(AmmoTypes::mm9);
  EXPECT_EQ(container->AmmoCount(), 99);
  ammo->AddAmmo(AmmoTypes::None);
  ammo->AddAmmo(AmmoTypes::Rocket);  // no container of that type
  EXPECT_EQ(container->AmmoCount(), 99);
  (void)player;

  // Restart: a new store, a new scene.
  engine::Prefs::Close();
  Restart();
  ASSERT_NE(ShopManager::Instance(), nullptr);
  EXPECT_EQ(ShopManager::Instance()->GetBIValue(item.ID, false), 99);
  JointAmmoContainer* again = AmmoManager::Instance()->CreateContainer(&item);
  again->UpdateAmmo();
  EXPECT_EQ(again->AmmoCount(), 99);
}

TEST_F(WeaponTest, AnNpcsGunKeepsItsOwnReserve) {
  GameItemAmmo item = Mm9();
  ammo->CreateContainer(&item);
  MakeShooter();
  auto* glock = Hold<RangedWeapon>("Glock", 20);
  EXPECT_EQ(glock->AmmoContainer.get(), nullptr);
  EXPECT_EQ(glock->AmmoInCartridgeCount(), 15);
  EXPECT_EQ(glock->AmmoOutOfCartridgeCount, 5);
  EXPECT_EQ(glock->AmmoCount(), 20);
  EXPECT_EQ(shop->GetBIValue(item.ID, false), 0);
}

namespace {
struct SlotScene {
  GameItemWeapon glock, shotgun, bat;
  GameItem heavyUnlock;
};
}  // namespace

TEST_F(WeaponTest, SlotsEquipChooseAndLock) {
  Player* player = MakeShooter<Player>();
  (void)player;
  auto load = [](const char* n) {
    return engine::Resources::Load<engine::GameObject>(std::string("Prefabs/Weapons/") + n)->GetComponent<Weapon>();
  };
  SlotScene items;
  items.glock.ID = 8;
  items.glock.Weapon = load("Glock");
  items.shotgun.ID = 14;
  items.shotgun.Weapon = load("Shotgun");
  items.bat.ID = 2;
  items.bat.Weapon = load("Bat");
  items.heavyUnlock.ID = 500;
  auto& set = controller->WeaponSet;
  for (WeaponSlotTypes t : {WeaponSlotTypes::None, WeaponSlotTypes::Melee, WeaponSlotTypes::Additional,
                            WeaponSlotTypes::Main, WeaponSlotTypes::Heavy, WeaponSlotTypes::Universal}) {
    WeaponSlot s;
    s.WeaponSlotType = t;
    s.Placeholder = engine::GameObject::Create(std::string("Slot") + std::string(engine::EnumName(t)));
    s.Placeholder->transform()->SetParent(controller->transform(), false);
    set.Slots.push_back(s);
  }
  set.Slots[4].BuyToUnlock = &items.heavyUnlock;
  GameItemWeapon fistsItem;
  fistsItem.ID = 1;
  fistsItem.Weapon = load("Fists");
  EXPECT_EQ(controller->EquipWeapon(&fistsItem, 0, false), 0);
  controller->ActivateFists();
  Weapon* fists = controller->GetCurrentWeapon();
  ASSERT_NE(fists, nullptr);
  EXPECT_EQ(fists->Name, "Fists");

  int saves = PlayerStoreProfile::SaveCount();
  EXPECT_EQ(controller->EquipWeapon(&items.glock, 2, false), 0);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons["WeaponSlot2"], 8);
  EXPECT_EQ(PlayerStoreProfile::SaveCount(), saves + 1);
  Weapon* glock = set.Slots[2].WeaponInstance.get();
  ASSERT_NE(glock, nullptr);
  EXPECT_FALSE(glock->gameObject()->activeSelf());
  EXPECT_EQ(glock->transform()->parent(), set.Slots[2].Placeholder->transform());
  controller->ChooseSlot(2);
  EXPECT_EQ(controller->GetCurrentWeapon(), glock);
  EXPECT_TRUE(glock->gameObject()->activeSelf());

  // Equipping into the current slot switches to the fists; the new weapon is not made current.
  EXPECT_EQ(controller->EquipWeapon(&items.shotgun, 2, true), 8);
  EXPECT_EQ(controller->GetCurrentWeapon(), fists);
  auto* shotgun = dynamic_cast<RangedWeapon*>(set.Slots[2].WeaponInstance.get());
  ASSERT_NE(shotgun, nullptr);
  // Temporary: infinite ammunition, loadout not saved.
  EXPECT_FALSE(shotgun->IsFiniteAmmo);
  EXPECT_EQ(PlayerStoreProfile::SaveCount(), saves + 1);
  controller->EquipWeapon(&items.shotgun, 2, false);
  EXPECT_TRUE(dynamic_cast<RangedWeapon*>(set.Slots[2].WeaponInstance.get())->IsFiniteAmmo);
  EXPECT_EQ(PlayerStoreProfile::SaveCount(), saves + 2);

  // Slot 7 of a 6-slot set.
  EXPECT_EQ(controller->EquipWeapon(&items.bat, 7, false), -1);
  EXPECT_EQ(controller->EquipWeapon(&items.bat, 1, false), 0);

  // Free slots: Main is taken, the locked Heavy slot is skipped, Universal is free.
  EXPECT_EQ(controller->EquipWeapon(&items.glock, 3, false), 0);
  EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Main), 5);
  EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Heavy), 5);
  shop->SetBIValue(500, 1, false);
  EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Heavy), 4);

  // Locked: no choosing, equipping or unequipping, and the fists keep the current weapon.
  controller->ChooseSlot(2);
  Weapon* current = controller->GetCurrentWeapon();
  controller->LockWeponSet();
  controller->ChooseSlot(1);
  EXPECT_EQ(controller->GetCurrentWeapon(), current);
  EXPECT_EQ(controller->EquipWeapon(&items.glock, 5, false), -1);
  controller->UnEquipWeapon(2);
  EXPECT_NE(set.Slots[2].WeaponPrefab.get(), nullptr);
  controller->ActivateFists();
  EXPECT_EQ(controller->GetCurrentWeapon(), current);
  controller->UnlockWeponSet();
  controller->UnEquipWeapon(2);
  EXPECT_EQ(set.Slots[2].WeaponPrefab.get(), nullptr);
  EXPECT_EQ(set.Slots[2].WeaponInstance.get(), nullptr);
  EXPECT_EQ(controller->GetCurrentWeapon(), fists);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons["WeaponSlot2"], 0);
}

TEST_F(WeaponTest, SlotKindsAndTheWeaponList) {
  struct Case {
    WeaponTypes type;
    WeaponSlotTypes slot;
  } cases[] = {{WeaponTypes::None, WeaponSlotTypes::None},       {WeaponTypes::Melee, WeaponSlotTypes::Melee},
               {WeaponTypes::Pistol, WeaponSlotTypes::Additional}, {WeaponTypes::Rifle, WeaponSlotTypes::Main},
               {WeaponTypes::Heavy, WeaponSlotTypes::Heavy},      {WeaponTypes::Shotgun, WeaponSlotTypes::Main},
               {WeaponTypes::SMG, WeaponSlotTypes::Additional}};
  MakeShooter();
  auto* glock = Hold<RangedWeapon>("Glock");
  auto* bat = Hold<MeleeWeapon>("Bat");
  auto* ak = Hold<RangedWeapon>("Ak74", 0);
  for (const auto& c : cases) {
    glock->Type = c.type;
    EXPECT_EQ(WeaponController::GetTargetSlot(glock), c.slot);
  }
  controller->InitWeapon(0);
  controller->SwitchWeapon(false);
  EXPECT_EQ(controller->GetCurrentWeapon(), ak);
  controller->SwitchWeapon(true);
  EXPECT_EQ(controller->GetCurrentWeapon(), glock);
  // By kind: a ranged weapon needs ammunition.
  controller->Weapons = {bat, ak};
  EXPECT_FALSE(controller->ActivateWeaponByType(WeaponArchetype::Ranged));
  EXPECT_TRUE(controller->ActivateWeaponByType(WeaponArchetype::Melee));
  EXPECT_EQ(controller->GetCurrentWeapon(), bat);
  // An attack with nothing requested is an error.
  controller->attackTargetParameters.AttackMethod = AttackMethod::None;
  controller->AttackWithWeapon();
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.back(), "Unsupported attack method!");
}

// Behind a third-person hero the centre ray crosses the hero's own body first: the search looks
// past it, and with nothing behind the hero there is no target at all.
TEST_F(WeaponTest, AutoAimNeverTakesThePlayerAsItsTarget) {
  auto* crosshair = engine::GameObject::Create("Crosshair");
  auto* image = crosshair->AddComponent<engine::Image>();
  auto* start = engine::GameObject::Create("CrosshairStart");
  start->transform()->set_position({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0});
  auto* tm = Make<TargetManager>("AimingManager");
  tm->AimingLayerMask = targets->AimingLayerMask;
  tm->CrosshairImage = image;
  tm->CrosshairStart = start->transform();
  // The hero stands on the camera's line of sight, 2 m in front of it; a part of its body too.
  engine::Vector3 cam{1, 1.5f, -2};
  Player* hero = MakeTarget<Player>(cam + (kTargetPos - cam).normalized() * 2, Faction::Player, "Hero");
  auto* part = engine::GameObject::Create("Hips");
  part->set_layer(Layer("Character"));
  part->transform()->SetParent(hero->transform(), false);
  part->transform()->set_localPosition({0, 0, -0.6f});
  part->AddComponent<engine::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
  part->AddComponent<HitEntity>();
  tm->player = hero;
  engine::Physics::SyncTransforms();
  Steps(1);
  EXPECT_FALSE(tm->AutoAimTarget);
  EXPECT_EQ(tm->crosshairImagePosition, start->transform()->position());
  EXPECT_EQ(tm->ropeAimPosition, start->transform()->position());  // the smoothed point starts at rest too
  // A living target behind the hero is found through it.
  HitEntity* target = MakeTarget(kTargetPos);
  Steps(31);
  ASSERT_TRUE(tm->AutoAimTarget);
  EXPECT_EQ(tm->AutoAimTarget.get(), target->transform());
}

TEST_F(WeaponTest, AutoAimFindsTheLivingTargetEveryHalfSecond) {
  auto* crosshair = engine::GameObject::Create("Crosshair");
  auto* image = crosshair->AddComponent<engine::Image>();
  auto* start = engine::GameObject::Create("CrosshairStart");
  start->transform()->set_position({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0});
  // A second manager set up with its crosshair (the first one woke without one).
  auto* tm = Make<TargetManager>("AimingManager");
  tm->ShootingLayerMask = targets->ShootingLayerMask;
  tm->AimingLayerMask = targets->AimingLayerMask;
  tm->CrosshairImage = image;
  tm->CrosshairStart = start->transform();
  HitEntity* target = MakeTarget(kTargetPos);
  Steps(1);
  EXPECT_TRUE(tm->UseAutoAim);  // the profile's default
  ASSERT_TRUE(tm->AutoAimTarget);
  EXPECT_EQ(tm->AutoAimTarget.get(), target->transform());
  EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 1));
  // The target goes away; it is forgotten at the next search, half a second later.
  target->transform()->set_position({50, 1, 10});
  engine::Physics::SyncTransforms();
  Steps(20);
  EXPECT_TRUE(tm->AutoAimTarget);
  Steps(10);
  EXPECT_FALSE(tm->AutoAimTarget);
  EXPECT_EQ(image->color(), tm->CrosshairColor);
  // The choice is stored.
  tm->ChangeAutoAim();
  EXPECT_FALSE(tm->UseAutoAim);
  tm->LoadAutoAim();
  EXPECT_FALSE(tm->UseAutoAim);
}
