#include "services/max_script.h"
#include "engine/serialization/type_registry.h"

void MAXScript::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
  instance_ = this;
  core::Seam<core::IBannerAds>::Connect(this);
}

void MAXScript::OnDestroy() {
  if (instance_.get() != this) return;
  core::Seam<core::IBannerAds>::Disconnect(this);
  instance_ = nullptr;
}

void MAXScript::Bind() {
  engine::RegisterType<MAXScript>("MAXScript");
}
