/*
 * Runs the hub behind two seams, with its state kept in preferences so that it outlasts the
 * object. Awake connects the first hub and OnDestroy disconnects that one alone. Delayed work goes
 * through StartFuncWaitTime, whose coroutine runs on the hub, and the interstitial gate set by
 * SetInterAdsShow is what ShowIntertestial checks first.
 */
#include "services/public_modules.h"

#include "engine/content/scene_manager.h"
#include "engine/platform/prefs.h"
#include "services/max_script.h"
#include "engine/serialization/type_registry.h"

using engine::Prefs;

void PublicModules::Awake() {
  if (Find() && Find() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
  SceneSingleton::Awake();
  core::Seam<core::IAdsHub>::Connect(this);
  core::Seam<contracts::IPublicModules>::Connect(this);
}

void PublicModules::OnDestroy() {
  if (Find() != this) return;
  SceneSingleton::OnDestroy();
  core::Seam<core::IAdsHub>::Disconnect(this);
  core::Seam<contracts::IPublicModules>::Disconnect(this);
}

int PublicModules::GetGameDieCountAndIncree() {
  int count = Prefs::GetInt(KEY_COUNT_GAME_DIE, 0);
  Prefs::SetInt(KEY_COUNT_GAME_DIE, count + 1);
  return count;
}

void PublicModules::ResetTimeAutoAdsPopup() {
  Prefs::SetInt(TimeFirstGoToIngameKey, 0);
  Prefs::SetInt(TimeAutoShowPopupRewardKey, 0);
}

void PublicModules::StartFuncWaitTime(float wait, std::function<void()> callback) {
  StartCoroutine(WaitThen(wait, std::move(callback)));
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the wait.
engine::Routine PublicModules::WaitThen(float wait, std::function<void()> callback) {
  co_await engine::WaitForSeconds(wait);
  if (callback) callback();
}

bool PublicModules::GetInterAdsShow() const { return Prefs::GetInt(KEY_SET_INTER_ADS_SHOW, 0) == 1; }

void PublicModules::ShowIntertestial(const std::string& ui_name) {
  // A closed gate also leaves the recorded scene and placement names as they were.
  if (!GetInterAdsShow()) return;
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  Prefs::SetString(KEY_CURRENT_SCENCE_UI_NAME_CLICKED_REWARD_ADS, active ? active->name() : "");
  Prefs::SetString(KEY_CURRENT_UI_NAME_CLICKED_REWARD_ADS, ui_name);
  if (MAXScript* ads = MAXScript::instance()) ads->ShowInterstital();
}

void PublicModules::SetInterAdsShow(bool value) {
  uint64_t generation = ++interAllowGeneration_;
  if (!value) {
    Prefs::SetInt(KEY_SET_INTER_ADS_SHOW, 0);
    return;
  }
  // The captured number voids outdated requests: allow takes generation 1, a forbid 2 s later
  // makes it 2, and at 5 s the callback sees 1 against 2 and leaves the gate closed.
  StartFuncWaitTime(5.0f, [this, generation] {
    if (generation == interAllowGeneration_) Prefs::SetInt(KEY_SET_INTER_ADS_SHOW, 1);
  });
}

void PublicModules::Bind() {
  engine::RegisterType<PublicModules>("PublicModules").Field("selectedGameMode", &PublicModules::selectedGameMode);
}
