#pragma once
// Connects the core's development test buttons to the player's damageable entity.
namespace character {
void ConnectPlayerTestTarget();
}
