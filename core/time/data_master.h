#pragma once
// Named time stamps from the network time service, saved in the profile.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/time/date_time.h"

class DataMaster : public engine::Behaviour {
 public:
  static constexpr const char* key_array = "SavedPropertyArray";

  // The registered or first found instance; null when there is none.
  static DataMaster* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Stamps the time service's "now" under the name (when a good reply arrives).
  void SavePurchaseTime(const std::string& name);
  // 1970-01-01 UTC plus the milliseconds, as local time.
  static engine::DateTime UnixTimeStampToDateTime(int64_t milliseconds);
  // Deletes every stamp listed in "SavedPropertyArray" and clears that array.
  static void DeleteAllPropertys();

  const std::vector<std::string>& listOfProperty() const { return _listOfProperty; }

 private:
  engine::Routine SaveRoutine(std::string name);
  std::vector<std::string> _listOfProperty;
  std::string _propertyName;
};
