// Ragdolls: bone damage, the rest check, getting up with the blend back to animation and the
// hand-back, interruptions, and drowning.
#include "combat/ragdoll_drowning.h"
#include "contracts/ragdoll_mark.h"
#include "tests/combat/npc_fixture.h"

using engine::Vector3;

namespace {
RagdollDamageReciever* Receiver(engine::GameObject* ragdoll, const std::string& bone) {
  for (auto* r : ragdoll->GetComponentsInChildren<RagdollDamageReciever>(true))
    if (r->gameObject()->name() == bone) return r;
  return nullptr;
}
}  // namespace

class RagdollTest : public NpcTest {
 protected:
  void BuildScene() override {
    NpcTest::BuildScene();
    auto* ground = engine::GameObject::Create("Ground");
    ground->set_layer(Layer("Terrain"));
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->set_size({100, 1, 100});
  }
  // A knocked-down gang member and its ragdoll.
  HumanoidStatusNPC* KnockDown(engine::GameObject*& rag) {
    HumanoidStatusNPC* npc = MakeNpc(Vector3(0, 0.05f, 0));
    npc->ReplaceOnRagdoll(true);
    rag = npc->CurrentRagdoll();
    return npc;
  }
  static void Still(engine::GameObject* rag) {
    for (auto* rb : rag->GetComponentsInChildren<engine::Rigidbody>(true)) {
      rb->set_isKinematic(true);
      rb->set_velocity(Vector3::zero());
    }
  }
};

TEST_F(RagdollTest, BonesPassScaledDamageAndACappedPushToTheRagdoll) {
  engine::GameObject* rag = nullptr;
  HumanoidStatusNPC* npc = KnockDown(rag);
  ASSERT_NE(rag, nullptr);
  ASSERT_FALSE(npc->gameObject()->activeSelf());
  auto* status = rag->GetComponent<RagdollStatus>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(registry->LivingRagdolls().size(), 1u);
  // Receivers on the damage bones only, with the head at 5 times.
  ASSERT_NE(Receiver(rag, "head"), nullptr);
  ASSERT_NE(Receiver(rag, "hips"), nullptr);
  EXPECT_FLOAT_EQ(Receiver(rag, "head")->DamageMultiplier, 5);
  EXPECT_FLOAT_EQ(Receiver(rag, "chest")->DamageMultiplier, 1);
  struct Case {
    const char* bone;
    float damage;
    float lost;
    float push;  // impulse along the hit per unit mass of the hit body, before the 1.5 factor
  } cases[] = {{"head", 4, 20, 4.0f / 20}, {"chest", 10, 10, 10.0f / 20}, {"hips", 30, 30, 15.0f / 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    RagdollDamageReciever* r = Receiver(rag, c.bone);
    for (auto* rb : rag->GetComponentsInChildren<engine::Rigidbody>(true)) rb->set_velocity(Vector3::zero());
    float before = status->Health.Current;
    r->OnHit(DamageType::Bullet, player, c.damage, r->transform()->position(), {0, 0, 2}, 0);
    EXPECT_NEAR(before - status->Health.Current, c.lost, 1e-3f);
    // An impulse of push (x 1.5 on the hit body) on a 10 kg body.
    EXPECT_NEAR(r->BodyPartRigidbody()->velocity().z, c.push * 1.5f / 10, 1e-3f);
  }
  EXPECT_EQ(status->LastHitOwner.get(), player);
}

TEST_F(RagdollTest, ARestingRagdollGetsUpBlendsAndHandsBackAtItsPlace) {
  engine::GameObject* rag = nullptr;
  HumanoidStatusNPC* npc = KnockDown(rag);
  auto* wake = rag->GetComponentInChildren<RagdollWakeUper>(true);
  ASSERT_NE(wake, nullptr);
  // Bodies moving at 0.11 keep it down; at 0.1 or less it starts getting up at the next check.
  for (auto* rb : rag->GetComponentsInChildren<engine::Rigidbody>(true)) {
    rb->set_useGravity(false);
    rb->set_velocity({0.11f, 0, 0});
  }
  Steps(120);
  EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled);
  for (auto* rb : rag->GetComponentsInChildren<engine::Rigidbody>(true)) rb->set_velocity({0.1f, 0, 0});
  Steps(55);
  EXPECT_EQ(wake->CurrentState, RagdollState::BlendToAnim);
  Vector3 lying = rag->transform()->Find("metarig/hips")->position();
  // The hips lie face down (forward not up): the chest animation's 1.5 s after the 0.5 s blend.
  EXPECT_FLOAT_EQ(wake->CurrentReplaceTime(), 1.5f);
  Steps(30);
  EXPECT_EQ(wake->CurrentState, RagdollState::Animated);
  Steps(70);
  // Handed back: the NPC stands where the ragdoll lay, with the ragdoll's health, registered,
  // and the ragdoll is back in the pool.
  EXPECT_TRUE(npc->gameObject()->activeSelf());
  EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(pool->IsInUse(rag));
  Vector3 at = npc->transform()->position();
  EXPECT_NEAR(at.x, lying.x, 0.3f);
  EXPECT_NEAR(at.z, lying.z, 0.3f);
  EXPECT_TRUE(registry->LivingRagdolls().empty() || !registry->LivingRagdolls()[0]);
}

TEST_F(RagdollTest, AHitDuringTheGetUpAnimationKnocksItDownAgainButNotDuringTheBlend) {
  engine::GameObject* rag = nullptr;
  HumanoidStatusNPC* npc = KnockDown(rag);
  auto* wake = rag->GetComponentInChildren<RagdollWakeUper>(true);
  Still(rag);
  Steps(60);
  ASSERT_EQ(wake->CurrentState, RagdollState::BlendToAnim);
  auto* status = rag->GetComponent<RagdollStatus>();
  status->OnHit(DamageType::Bullet, player, 5, {}, {0, 0, 1}, 0);
  EXPECT_EQ(wake->CurrentState, RagdollState::BlendToAnim);  // the blend goes on
  Steps(30);
  ASSERT_EQ(wake->CurrentState, RagdollState::Animated);
  status->OnHit(DamageType::Bullet, player, 5, {}, {0, 0, 1}, 0);
  EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled);
  // The pending hand-back is cancelled; the rest check starts over.
  Steps(120);
  EXPECT_FALSE(npc->gameObject()->activeSelf());
  EXPECT_NE(npc->CurrentRagdoll(), nullptr);
}

TEST_F(RagdollTest, AKillOnTheRagdollIsTheNpcsDeathAndLeavesAMarkedBody) {
  engine::GameObject* rag = nullptr;
  HumanoidStatusNPC* npc = KnockDown(rag);
  int kills = 0;
  auto h = registry->PlayerKillEvent.Add([&](HitEntity* e) { kills += e == npc; });
  Receiver(rag, "head")->OnHit(DamageType::Bullet, player, 30, {}, {0, 0, 1}, 0);  // 150
  registry->PlayerKillEvent.Remove(h);
  EXPECT_TRUE(npc->Dead);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(registry->EntityWasKilled(npc));
  EXPECT_FALSE(pool->IsInUse(npc->gameObject()));
  EXPECT_NE(rag->GetComponentInChildren<RagdollMark>(true), nullptr);
  EXPECT_TRUE(registry->LivingRagdolls().empty() || !registry->LivingRagdolls()[0]);
}

TEST_F(RagdollTest, ADrowningRagdollOutOfThePlayersSightGoesBackToThePool) {
  engine::GameObject* rag = nullptr;
  HumanoidStatusNPC* npc = KnockDown(rag);
  auto* status = rag->GetComponent<RagdollStatus>();
  status->Drowning(2.0f, 1);
  EXPECT_TRUE(npc->Dead);
  auto* floating = rag->GetComponentInChildren<RagdollDrowning>(true);
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->isInit);
  EXPECT_FLOAT_EQ(floating->waterHight, 2.0f);
  Steps(2);
  EXPECT_TRUE(pool->IsInUse(rag));  // in sight: it floats
  auto* wall = engine::GameObject::Create("Wall");
  wall->set_layer(Layer("ComplexStaticObject"));
  wall->transform()->set_position({0, 1, -5});
  wall->AddComponent<engine::BoxCollider>()->set_size({20, 10, 1});
  Steps(2);
  EXPECT_FALSE(pool->IsInUse(rag));
}

TEST_F(RagdollTest, TheKnockedDownHeroGetsUpAndIsThePlayerAgain) {
  // The hero's double as the body's ragdoll, with the wake-up template.
  auto* body = player->gameObject();
  body->SetActive(false);
  player->RagdollWakeUper = wakeTpl;
  auto* model = engine::GameObject::Create("Model");
  model->transform()->SetParent(body->transform(), false);
  Skeleton(model, false);
  player->rootModel = model;
  auto* dbl = engine::GameObject::Create("HeroRagdoll");
  Skeleton(dbl, true);
  dbl->SetActive(false);
  players->PlayerRagdoll = dbl;
  body->transform()->set_position({0, 0.05f, 0});
  body->SetActive(true);
  player->ReplaceOnRagdoll(true, false);
  ASSERT_FALSE(body->activeSelf());
  ASSERT_TRUE(dbl->activeSelf());
  auto* wake = dbl->GetComponentInChildren<RagdollWakeUper>(true);
  ASSERT_NE(wake, nullptr);
  EXPECT_TRUE(wake->IsPlayer());
  // A hit on the hero's ragdoll goes to the hero's own health.
  dbl->GetComponent<RagdollStatus>()->OnHit(DamageType::Bullet, nullptr, 10, {}, {0, 0, 1}, 0);
  EXPECT_FLOAT_EQ(player->Health.Current, 90);
  Still(dbl);
  Steps(60 * 4);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_FALSE(dbl->activeSelf());
  EXPECT_EQ(player->CurrentRagdoll(), nullptr);
}
