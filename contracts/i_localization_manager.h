#pragma once
// Translations of text keys (LocalizationManager).
#include <string>

#include "core/seam.h"

namespace contracts {

class ILocalizationManager {
 public:
  class Unconnected;
  virtual ~ILocalizationManager() = default;
  // The key's text in the current language.
  virtual std::string Translate(const std::string& text) const = 0;
};

// Without a manager every text is shown as it stands.
class ILocalizationManager::Unconnected final : public ILocalizationManager {
 public:
  std::string Translate(const std::string& text) const override { return text; }
};

}  // namespace contracts
