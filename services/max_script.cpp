/*
 * Keeps a single ad script alive across scenes as the implementation behind the banner-ads seam:
 * Awake claims the singleton and connects, and OnDestroy undoes both.
 */
#include "services/max_script.h"
#include "engine/serialization/type_registry.h"

void MAXScript::Awake() {
  if (Find() && Find() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
  SceneSingleton::Awake();
  core::Seam<core::IBannerAds>::Connect(this);
}

void MAXScript::OnDestroy() {
  // A duplicate destroyed by Awake ends up here too and must not disconnect the live script.
  if (Find() != this) return;
  SceneSingleton::OnDestroy();
  core::Seam<core::IBannerAds>::Disconnect(this);
}

void MAXScript::Bind() {
  engine::RegisterType<MAXScript>("MAXScript");
}
