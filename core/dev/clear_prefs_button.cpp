/*
 * Hooks the button on its own object so that a click wipes the preference store, and unhooks it
 * when destroyed.
 */
#include "core/dev/clear_prefs_button.h"

#include "engine/platform/prefs.h"
#include "engine/serialization/type_registry.h"

void ClearPrefsButton::Awake() {
  // The click handler tests a handle, so it does nothing once this object is gone.
  engine::Handle<ClearPrefsButton> self(this);
  if (auto* button = GetComponent<engine::Button>())
    listener_ = button->onClick.Add([self] {
      if (self) self->ClearPrefs();
    });
}

void ClearPrefsButton::OnDestroy() {
  if (auto* button = GetComponent<engine::Button>()) button->onClick.Remove(listener_);
}

void ClearPrefsButton::ClearPrefs() {
  engine::Prefs::DeleteAll();
  engine::Prefs::Save();
}

void ClearPrefsButton::Bind() {
  engine::RegisterType<ClearPrefsButton>("ClearPrefsButton").Method("ClearPrefs", &ClearPrefsButton::ClearPrefs);
}
