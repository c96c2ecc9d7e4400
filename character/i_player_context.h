#pragma once
// What the player's actions are given: the player's equipment holder.
class StuffHelper;

class IPlayerContext {
 public:
  virtual ~IPlayerContext() = default;
  virtual StuffHelper* GetStuffHelper() = 0;
};
