#pragma once
// Translations of text keys into the current language. The first manager lives for the whole run.
#include <map>
#include <string>

#include "engine/scene/component.h"

class LocalizationManager : public engine::Behaviour {
 public:
  static LocalizationManager* Instance() { return instance_.get(); }

  // Off: every text is shown as it stands.
  bool LocalizationOn = false;
  // Key -> text in the current language.
  std::map<std::string, std::string> translations;

  // The translation of the key; the text itself when localization is off or (logged) when the key
  // has no translation.
  std::string Translate(const std::string& text) const;
  // Translate through the live manager; the text itself without one.
  static std::string Tr(const std::string& text) { return Instance() ? Instance()->Translate(text) : text; }

  LocalizationManager() = default;
  LocalizationManager(const LocalizationManager& o)
      : engine::Behaviour(o), LocalizationOn(o.LocalizationOn), translations(o.translations) {}

  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<LocalizationManager> instance_;
};
