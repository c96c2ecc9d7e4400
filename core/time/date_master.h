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
  // Server now minus the stamp, between instants (a clock change does not count); empty when no
  // stamp is stored under the name, before the first server time, and (logged) when the stamp is
  // not a packed date.
  std::optional<engine::TimeSpan> GetDifferenceTime(const std::string& name) const;
  // The time left of a period ("[d.]hh:mm:ss") that began at the stamp: zero once over, the whole
  // period for a stamp ahead of now; empty as above and (logged) for a period that is no span.
  std::optional<engine::TimeSpan> GetBalance(const std::string& name, const std::string& period) const;

  // The server "now" in local time; may be set from outside.
  std::optional<engine::DateTime> DateTimeNow;

 private:
  engine::Routine NowRoutine();
  // The instant of DateTimeNow, kept as UTC so that it runs on across clock changes.
  std::optional<engine::DateTime> NowInstant() const;
  void SetNow(engine::DateTime utc);
  std::optional<engine::DateTime> nowUtc_;
  std::optional<engine::DateTime> published_;  // DateTimeNow as last set from nowUtc_
};
