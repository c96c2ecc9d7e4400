// Explosions on NPCs and their ragdolls, and respawn points that spawn NPCs.
#include <gtest/gtest.h>

#include "combat/explosion.h"
#include "combat/explosion_sfx.h"
#include "contracts/ragdoll_mark.h"
#include "core/props/object_respawner.h"
#include "engine/scene/time.h"
#include "tests/combat/npc_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Adds a blast template to the NPC fixture. Its blasts have no owner, reach 10 m and may turn NPCs
// into ragdolls.
class NpcExplosionTest : public NpcTest {
 protected:
  void BuildScene() override {
    NpcTest::BuildScene();
    Make<ExplosionSFX>("ExplosionSFX");
    blastTemplate = GameObject::CreateTemplate("Explosion")->AddComponent<Explosion>();
    // Ragdoll is needed beside Character: once an NPC is thrown, its bones on that layer are what
    // the next blast can find.
    blastTemplate->AffectedLayerMask = engine::LayerMask::GetMask({"Character", "Ragdoll", "SmallDynamic"});
  }
  void Blast(Vector3 at, float damage) {
    GameObject* go = pool->GetFromPool(blastTemplate->gameObject(), at, engine::Quaternion::identity());
    auto* e = go->GetComponent<Explosion>();
    e->ChangeHumanOnRagdoll = true;
    e->Init(nullptr, damage, 10);
  }
  // A gang member's template, built like the fixture's pooled NPCs.
  GameObject* NpcTemplate(BaseNPC::NPCControllerType quiet) {
    auto* tpl = GameObject::CreateTemplate("Npc" + std::string(engine::EnumName(quiet)));
    tpl->set_layer(Layer("Character"));
    tpl->AddComponent<engine::CapsuleCollider>();
    auto* rb = tpl->AddComponent<engine::Rigidbody>();
    rb->set_useGravity(false);
    auto* model = GameObject::Create("Model");
    model->transform()->SetParent(tpl->transform(), false);
    Skeleton(model, false);
    auto* npc = tpl->AddComponent<HumanoidNPC>();
    auto* links = tpl->AddComponent<SpecificNPCLinks>();
    links->SmartActionType = ActionType::Agressive;
    auto* status = tpl->AddComponent<HumanoidStatusNPC>();
    status->Faction = Faction::Gang;
    status->Ragdoll = ragdollTpl;
    status->RagdollWakeUper = wakeTpl;
    npc->RootModel = model;
    npc->StatusNpc = status;
    npc->SpecificNpcLinks = links;
    // The respawn point may change this on the copy it spawns, which the cases below compare with
    // the value given here.
    npc->QuietControllerType = quiet;
    npc->Controllers = {{BaseNPC::NPCControllerType::Simple, simpleTpl},
                        {BaseNPC::NPCControllerType::Smart, smartTpl},
                        {BaseNPC::NPCControllerType::Pedestrian, pedestrianTpl}};
    return tpl;
  }
  Explosion* blastTemplate = nullptr;
};

TEST_F(NpcExplosionTest, AnNpcIsHurtOnceAndThrownAndItsRagdollIsHurtOnceThroughItsBones) {
  HumanoidStatusNPC* npc = MakeNpc({3, 1, 0});
  ASSERT_NE(npc, nullptr);
  Steps(2);
  Blast({0, 1, 0}, 20);
  // A single hit costs 20 x 0.74 = 14.8. Two would cost about 29.6 and fall outside the window.
  const float first = 100 - npc->Health.Current;
  EXPECT_GT(first, 12);
  EXPECT_LT(first, 17) << "one hit of about 20 x (1 - 2.6 / 10)";
  GameObject* ragdoll = npc->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr) << "knocked over";
  // The search includes inactive children, so the status is found whatever the state of its
  // object.
  auto* status = ragdoll->GetComponentInChildren<RagdollStatus>(true);
  ASSERT_NE(status, nullptr);
  Steps(2);
  auto* hips = ragdoll->transform()->Find("metarig/hips");
  ASSERT_NE(hips, nullptr);
  const float before = status->Health.Current;
  // The blast is 1 m from the centre of the hips, whose sphere has a radius of 0.12 m. That leaves
  // 0.88 m and a damage of about 9.1. Separate hits through hips, chest and head would add up to
  // far more than 10.
  Blast(hips->position() + Vector3(-1, 0, 0), 10);
  const float second = before - status->Health.Current;
  EXPECT_GT(second, 8) << "hurt through a bone";
  EXPECT_LE(second, 10.01f) << "once, not once per bone";
}

TEST_F(NpcExplosionTest, ABlastStopsTheGetUpOfTheDeadBodyItThrows) {
  auto* body = GameObject::Create("Body");
  // A bare body with one physical bone and no status component, so the blast has to recognise it
  // by the ragdoll mark.
  auto* hips = Bone(body, "hips", {2, 0.2f, 0}, true);
  hips->AddComponent<RagdollMark>();
  auto* wakeGo = GameObject::Create("WakeUper");
  wakeGo->transform()->SetParent(hips->transform(), false);
  auto* wake = wakeGo->AddComponent<RagdollWakeUper>();
  // Puts the body in the middle of getting up, the state that the blast must break off.
  wake->CurrentState = RagdollState::Animated;
  Steps(1);
  Blast({0, 0.2f, 0}, 10);
  // The state changes within the blast itself, while the push needs the step below to show as
  // speed.
  EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled);
  Steps(1);
  EXPECT_GT(hips->GetComponent<engine::Rigidbody>()->velocity().x, 1) << "pushed away";
}

// A guard wakes with the smart controller, set to fight anyone, and falls back to the simple one
// when quiet. A smart NPC that is no guard starts simple, and a pedestrian keeps its own
// controller.
TEST_F(NpcExplosionTest, ARespawnPointSetsUpItsNpcAsAGuardOrAQuietWalker) {
  using Type = BaseNPC::NPCControllerType;
  struct Case {
    Type quiet;
    bool guard;
    Type controller;
    Type quietAfter;
    bool maniac;
  } cases[] = {{Type::Smart, true, Type::Smart, Type::Simple, true},
               {Type::Smart, false, Type::Simple, Type::Simple, false},
               // Pedestrians keep walking the sidewalks.
               {Type::Pedestrian, false, Type::Pedestrian, Type::Pedestrian, false}};
  for (const Case& c : cases) {
    // Packs the case into one number: the controller type times 10, plus 1 for a guard.
    SCOPED_TRACE(static_cast<int>(c.quiet) * 10 + c.guard);
    GameObject* tpl = NpcTemplate(c.quiet);
    auto* go = GameObject::Create("NpcPoint");
    // The point spawns as it turns on, so the prefab, the type and the guard flag must be set
    // before that.
    go->SetActive(false);
    go->transform()->set_position({0, 1, 20});
    auto* r = go->AddComponent<ObjectRespawner>();
    r->ObjectPrefab = tpl;
    r->ObjectType = RespawnedObjectType::Entity;
    r->SpawnGuardNpc = c.guard;
    go->SetActive(true);
    GameObject* copy = r->ControlledObject();
    ASSERT_NE(copy, nullptr);
    auto* npc = copy->GetComponent<BaseNPC>();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->QuietControllerType, c.quietAfter);
    EXPECT_EQ(npc->CurrentControllerType(), c.controller);
    // The flag exists on the smart controller alone, so for the other controllers the cast gives
    // null and the check is passed over.
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) {
      EXPECT_EQ(smart->IsFCKingManiac, c.maniac);
    }
    // Killed: the next copy waits for the respawn time.
    auto* status = copy->GetComponent<HitEntity>();
    status->OnHit(DamageType::Bullet, player, 1000, {}, {}, 0);
    // Returned by hand, which makes the point let go of its object at once, without a step.
    pool->ReturnToPool(copy);
    EXPECT_EQ(r->ControlledObject(), nullptr);
    // The field holds the time at which the next copy is due, not the moment of the loss.
    EXPECT_FLOAT_EQ(r->lostControllTime, engine::Time::time() + r->RespawnTime);
  }
}

}  // namespace
