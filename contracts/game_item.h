/*
 * Base record of the shop item kinds, which derive from it and add their own data.
 */
#pragma once
// One item of the item database.
#include <cstdint>
#include <string>

class GameItem {
 public:
  struct ShopVariablesData {
    bool gemPrice = false;
    std::string Name;
    int MaxAmount = 0;
    int PerStackAmount = 1;
    bool InstantEquip = false;
  };
  int32_t ID = 0;
  ShopVariablesData ShopVariables;
  // Lets derived items be deleted through a GameItem pointer.
  virtual ~GameItem() = default;
};
