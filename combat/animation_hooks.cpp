/*
 * Turns animator states into weapon attacks and runs the weapon-choice panel over a paused game.
 * Each of the two state assistants finds the WeaponController on the animator's object, resets its
 * flag when the state is entered and uses that flag during updates to limit how often the attack
 * runs. The panel switches its object, logs the popup event and then pauses or resumes the game,
 * in that order both ways.
 */
#include "contracts/hit_entity.h"
#include "contracts/i_player.h"
#include "contracts/i_player_interactions_manager.h"
#include "combat/choose_weapon_panel.h"
#include "combat/melee_hit_assistant.h"
#include "combat/popup_log.h"
#include "combat/shooting_assistant.h"
#include "combat/shot_per_pass.h"
#include "combat/weapon_controller.h"
#include "core/game_manager.h"
#include "core/gameplay_utils.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/content/scene_manager.h"
#include "engine/platform/analytics_service.h"
#include "engine/scene/game_object.h"

namespace combat {
void LogPopup(bool shown, const std::string& uiName, bool isScenePrefix) {
  std::string name = uiName;
  // With the scene "City" active, a panel named "Weapons" is logged as "City_Weapons"; with no
  // active scene the plain name is used.
  if (isScenePrefix)
    if (engine::Scene* s = engine::SceneManager::GetActiveScene()) name = s->name() + "_" + uiName;
  engine::AnalyticsService::Instance().LogEvent(shown ? "popup_show" : "popup_close", {{"ui_name", name}});
}
}  // namespace combat

void ShootingAssistant::WeaponControllerInitialize(engine::Animator& animator) {
  if (!weaponController) weaponController = animator.gameObject()->GetComponent<WeaponController>();
}

void ShootingAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  WeaponControllerInitialize(animator);
  if (!weaponController) {
    engine::Log::Error("Can't find WeaponController");
    return;
  }
  // The animation is sped up to fit the weapon: a delay of 0.5 gives a ShootSpeed of 2. A zero
  // delay is skipped because it would divide by zero, leaving the parameter unchanged.
  if (Weapon* w = weaponController->GetCurrentWeapon(); w && w->AttackDelay > 0)
    animator.SetFloat("ShootSpeed", 1.0f / w->AttackDelay);
  shooted = false;
}

void ShootingAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& stateInfo, int) {
  combat::ShootOncePerPass(weaponController.get(), shooted, stateInfo.normalizedTime);
}

void MeleeHitAssistant::WeaponControllerInitialize(engine::Animator& animator) {
  if (!weaponController) weaponController = animator.gameObject()->GetComponent<WeaponController>();
}

void MeleeHitAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  previousInteger = 0;
  // Read once on entry, so a change of the "Melee" parameter during the state does not alter the
  // attack that is passed on.
  meleeAttackState = animator.GetInteger("Melee");
  WeaponControllerInitialize(animator);
  if (!weaponController && GameManager::ShowDebugs) engine::Log::Error("Can't find WeaponController");
}

void MeleeHitAssistant::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (previousInteger != 0) return;
  // Set before the lookup, so the state makes one attempt per entry even when no controller is
  // found.
  previousInteger = 1;
  WeaponControllerInitialize(animator);
  if (WeaponController* wc = weaponController.get()) wc->MeleeWeaponAttack(meleeAttackState);
}

void ChooseWeaponPanel::OpenPanel() {
  // With no current player the panel still opens.
  contracts::IPlayer* p = core::Seam<contracts::IPlayerInteractionsManager>::Get().CurrentPlayer();
  // A player lying as a ragdoll has its body object switched off.
  if (p && (!p->Entity()->gameObject()->activeInHierarchy() || p->CurrentRagdoll())) return;
  gameObject()->SetActive(true);
  combat::LogPopup(true, gameObject()->name(), true);
  GameplayUtils::PauseGame();
}

void ChooseWeaponPanel::ClosePanel() {
  gameObject()->SetActive(false);
  combat::LogPopup(false, gameObject()->name(), true);
  GameplayUtils::ResumeGame();
}
