#include "character/player.h"

#include "engine/serialization/type_registry.h"

void Player::Bind() {
  engine::RegisterType<Player>("Player").Base<Human>();
}
