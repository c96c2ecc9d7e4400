#include "services/max_script.h"

void MAXScript::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
  instance_ = this;
  CoreServices::RegisterBannerAds(this);
}

void MAXScript::OnDestroy() {
  if (instance_.get() != this) return;
  CoreServices::UnregisterBannerAds(this);
  instance_ = nullptr;
}
