#include <algorithm>

#include "core/profile/base_profile.h"
#include "core/time/check_internet.h"
#include "core/time/data_master.h"
#include "core/time/date_master.h"
#include "core/time/time_manager.h"
#include "core/time/time_request.h"
#include "engine/base/log.h"
#include "engine/platform/device_info.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {
DataMaster* g_dataMaster = nullptr;
DateMaster* g_dateMaster = nullptr;
}  // namespace

// ---- DataMaster ----

DataMaster* DataMaster::Instance() {
  if (!g_dataMaster) g_dataMaster = engine::FindObjectOfType<DataMaster>();
  return g_dataMaster;
}

void DataMaster::Awake() {
  if (!g_dataMaster) g_dataMaster = this;
  auto list = BaseProfile::ResolveArray<std::string>(key_array);
  _listOfProperty = list ? *list : std::vector<std::string>{};
}

void DataMaster::OnDestroy() {
  if (g_dataMaster == this) g_dataMaster = nullptr;
}

DateTime DataMaster::UnixTimeStampToDateTime(int64_t milliseconds) {
  return DateTime::FromUnixMilliseconds(milliseconds).ToLocalTime();
}

void DataMaster::SavePurchaseTime(const std::string& name) {
  _propertyName = name;
  StartCoroutine(SaveRoutine(name));
}

engine::Routine DataMaster::SaveRoutine(std::string name) {
  auto req = TimeRequest::Send();
  co_await *req;
  if (!req->reply()) co_return;  // logged by the request; nothing stored
  DateTime t = UnixTimeStampToDateTime(req->reply()->message);
  BaseProfile::StoreValue<std::string>(std::to_string(t.ToBinary()), name);
  if (std::find(_listOfProperty.begin(), _listOfProperty.end(), name) == _listOfProperty.end()) {
    _listOfProperty.push_back(name);
    BaseProfile::StoreArray(_listOfProperty, key_array);
  }
}

void DataMaster::DeleteAllPropertys() {
  auto list = BaseProfile::ResolveArray<std::string>(key_array);
  if (list)
    for (const auto& n : *list) BaseProfile::ClearValue(n);
  BaseProfile::ClearArray<std::string>(key_array);
  if (g_dataMaster) g_dataMaster->_listOfProperty.clear();
}

// ---- DateMaster ----

DateMaster* DateMaster::Instance() {
  if (!g_dateMaster) g_dateMaster = engine::FindObjectOfType<DateMaster>();
  return g_dateMaster;
}

void DateMaster::Awake() {
  if (!g_dateMaster) g_dateMaster = this;
}

void DateMaster::OnDestroy() {
  if (g_dateMaster == this) g_dateMaster = nullptr;
}

void DateMaster::Update() {
  if (DateTimeNow) *DateTimeNow = DateTimeNow->AddSeconds(engine::Time::unscaledDeltaTime());
}

void DateMaster::GetTimeNow() { StartCoroutine(NowRoutine()); }

engine::Routine DateMaster::NowRoutine() {
  auto req = TimeRequest::Send();
  co_await *req;
  if (!req->reply()) co_return;  // the previous server time stays
  DateTimeNow = DataMaster::UnixTimeStampToDateTime(req->reply()->message);
}

std::optional<TimeSpan> DateMaster::GetDifferenceTime(const std::string& name) const {
  std::string text = BaseProfile::ResolveValue<std::string>(name, "");
  if (text.empty()) return std::nullopt;
  size_t used = 0;
  long long packed = std::stoll(text, &used);
  if (used != text.size()) throw std::invalid_argument("time stamp '" + name + "' is not a number");
  DateTime stamp = DateTime::FromBinary(packed);
  DateTime now = DateTimeNow ? *DateTimeNow : DateTime::MinValue();
  return now - stamp;
}

std::optional<TimeSpan> DateMaster::GetBalance(const std::string& name, const std::string& period) const {
  auto d = GetDifferenceTime(name);
  if (!d) return std::nullopt;
  TimeSpan rest = TimeSpan::Parse(period) - *d;
  if (rest <= TimeSpan::Zero()) return TimeSpan::Zero();
  return rest;
}

// ---- TimeManager ----

bool TimeManager::dateTimeOfTheFirstGameLoaded = false;
DateTime TimeManager::dateTimeOfTheFirstGame;

bool TimeManager::OnCoolDown(int64_t start, int64_t cooldown) {
  return DateTime::UtcNow().ToFileTimeUtc() < start + cooldown * TimeSpan::TicksPerSecond;
}

int32_t TimeManager::RemainingCooldawn(int64_t start, int64_t cooldown) {
  int64_t left = start + cooldown * TimeSpan::TicksPerSecond - DateTime::UtcNow().ToFileTimeUtc();
  return static_cast<int32_t>(left / TimeSpan::TicksPerSecond);
}

bool TimeManager::AnotherDay(int64_t start) {
  return DateTime::Today() > DateTime::FromFileTime(start).Date();
}

DateTime TimeManager::GetDateOfTheFirstGame() {
  if (BaseProfile::HasKey(DateOfTheFirstGameKey)) {
    if (!dateTimeOfTheFirstGameLoaded) {
      dateTimeOfTheFirstGame = LoadDateOfTheFirstGame();
      dateTimeOfTheFirstGameLoaded = true;
    }
    return dateTimeOfTheFirstGame;
  }
  DateTime now = DateTime::Now();
  SaveDateOfTheFirstGame(now);
  return now;
}

void TimeManager::SaveDateOfTheFirstGame(DateTime date) {
  BaseProfile::StoreValue(date, DateOfTheFirstGameKey);
  dateTimeOfTheFirstGame = date;
  dateTimeOfTheFirstGameLoaded = true;
}

DateTime TimeManager::LoadDateOfTheFirstGame() {
  return BaseProfile::ResolveValue<DateTime>(DateOfTheFirstGameKey, DateTime::Now());
}

int32_t TimeManager::GetHoursFromFirstGame() {
  TimeSpan d = DateTime::Now() - GetDateOfTheFirstGame();
  return static_cast<int32_t>(d.TotalHours());
}

void TimeManager::ResetCache() {
  dateTimeOfTheFirstGameLoaded = false;
  dateTimeOfTheFirstGame = DateTime();
}

// ---- CheckInternet ----

bool CheckInternet::CheckInternetConnection() {
  return engine::DeviceInfo::InternetReachability() == engine::NetworkReachability::NotReachable;
}

void CheckInternet::ConnectInternet() {
  if (!CheckInternetConnection()) {
    if (Another) Another->SetActive(false);
    if (Propertys) Propertys->SetActive(true);
  } else {
    if (Another) Another->SetActive(true);
    if (Propertys) Propertys->SetActive(false);
    if (InternetConnectionPanel) InternetConnectionPanel->SetActive(true);
  }
}
