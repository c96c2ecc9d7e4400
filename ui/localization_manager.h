#pragma once
// Translations of text keys into the current language. The first manager lives for the whole run.
#include <map>
#include <string>

#include "contracts/i_localization_manager.h"
#include "core/scene_singleton.h"

class LocalizationManager : public core::SceneSingleton<LocalizationManager>, public contracts::ILocalizationManager {
 public:
  static LocalizationManager* Instance() { return Find(); }

  // Off: every text is shown as it stands.
  bool LocalizationOn = false;
  // Key -> text in the current language.
  std::map<std::string, std::string> translations;

  // The translation of the key; the text itself when localization is off or (logged) when the key
  // has no translation.
  std::string Translate(const std::string& text) const override;
  // Translate through the live manager; the text itself without one.
  static std::string Tr(const std::string& text) { return Instance() ? Instance()->Translate(text) : text; }

  LocalizationManager() = default;
  LocalizationManager(const LocalizationManager& o)
      : core::SceneSingleton<LocalizationManager>(o), LocalizationOn(o.LocalizationOn), translations(o.translations) {}

  // The first manager is kept across scene loads and offered to the other subsystems; a later
  // one destroys itself.
  void Awake() override;
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::ILocalizationManager>::Disconnect(this);
  }
};
