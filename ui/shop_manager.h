#pragma once
// The shop's bought-item counts (the progress reset's part of it so far).
class ShopManager {
 public:
  static constexpr const char* BoughtItemsKeys = "BoughtItemsKeys";
  static constexpr const char* GemsBoughtItemsKeys = "GemsBoughtItemsKeys";
  // Clears the bought-item key array and, unless coinsOnly, the gem-bought one.
  static void ClearBI(bool coinsOnly);
};
