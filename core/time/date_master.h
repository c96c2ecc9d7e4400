#pragma once
// A running server "now" and time measured against saved stamps.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/time/date_time.h"

class DateMaster : public engine::Behaviour {
 public:
  static DateMaster* Instance();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Asks the time service; DateTimeNow is set when a good reply arrives.
  void GetTimeNow();
  // Server now minus the stamp; empty when no stamp is stored under the name. A stamp that is not
  // a number throws.
  std::optional<engine::TimeSpan> GetDifferenceTime(const std::string& name) const;
  // The time left of a period ("[d.]hh:mm:ss") that began at the stamp; zero once over.
  std::optional<engine::TimeSpan> GetBalance(const std::string& name, const std::string& period) const;

  std::optional<engine::DateTime> DateTimeNow;

 private:
  engine::Routine NowRoutine();
};
