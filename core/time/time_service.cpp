/*
 * Measures time from two sources: the network time service for named stamps and a running server
 * clock, and the device clock for cooldowns, day changes and the first-game date. DataMaster saves
 * the server time under a name as packed decimal text in the profile. DateMaster reads that text
 * back and subtracts it from its own server time, which it advances every frame between replies. A
 * difference or balance therefore needs both a stored stamp and a server time that was fetched or
 * set beforehand.
 */
#include <algorithm>
#include <charconv>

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
// These are raw pointers, so each OnDestroy has to clear its own; Instance would otherwise hand
// out a destroyed object.
DataMaster* g_dataMaster = nullptr;
DateMaster* g_dateMaster = nullptr;

// Bit 63 marks a local time in the packed form. With it set the value is negative as int64, so the
// saved text begins with a minus sign.
constexpr uint64_t kPackedLocal = 1ull << 63;

// The packed form of an instant as a local time: the UTC ticks with the local bit, taken from
// the instant itself so that an hour repeated by a clock change is packed exactly.
int64_t PackedLocal(DateTime utc) {
  return static_cast<int64_t>(static_cast<uint64_t>(utc.ToUniversalTime().Ticks()) | kPackedLocal);
}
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

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine DataMaster::SaveRoutine(std::string name) {
  auto req = TimeRequest::Send();
  co_await *req;
  if (!req->reply()) co_return;  // logged by the request; nothing stored
  const DateTime t = DateTime::FromUnixMilliseconds(req->reply()->message);
  BaseProfile::StoreValue<std::string>(std::to_string(PackedLocal(t)), name);
  // A name is listed once however often it is stamped. DeleteAllPropertys walks the saved list, so
  // a stamp missing from it would survive the deletion.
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
  // The live copy must be emptied too. Otherwise a deleted name stamped again would count as
  // already listed and not be saved, and the next new name would write the deleted ones back.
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

std::optional<DateTime> DateMaster::NowInstant() const {
  if (!DateTimeNow) return std::nullopt;
  // While DateTimeNow still equals the value last published, the kept UTC instant is exact.
  // Different ticks or a different kind show that someone else assigned DateTimeNow, and then that
  // value is converted.
  if (nowUtc_ && published_ && published_->Ticks() == DateTimeNow->Ticks() && published_->Kind() == DateTimeNow->Kind())
    return nowUtc_;
  return DateTimeNow->ToUniversalTime();  // set from outside
}

void DateMaster::SetNow(DateTime utc) {
  nowUtc_ = utc;
  DateTimeNow = utc.ToLocalTime();
  published_ = DateTimeNow;
}

void DateMaster::Update() {
  // Uses the unscaled frame time, so slowing or pausing the game's time scale does not hold back
  // the server clock. Until a first time is known there is nothing to advance.
  if (auto now = NowInstant()) SetNow(now->AddSeconds(engine::Time::unscaledDeltaTime()));
}

void DateMaster::GetTimeNow() { StartCoroutine(NowRoutine()); }

engine::Routine DateMaster::NowRoutine() {
  auto req = TimeRequest::Send();
  co_await *req;
  if (!req->reply()) co_return;  // the previous server time stays
  SetNow(DateTime::FromUnixMilliseconds(req->reply()->message));
}

namespace {
// The UTC instant of a stamp's packed form. A local stamp carries its instant as UTC ticks, read
// directly so that an hour repeated by a clock change is not misread.
std::optional<DateTime> StampInstant(int64_t packed) {
  constexpr int64_t kTicksMask = (int64_t{1} << 62) - 1;
  constexpr int64_t kCeiling = int64_t{1} << 62;
  try {
    DateTime stamp = DateTime::FromBinary(packed);  // refuses what is no date
    // Without bit 63 the stamp is not a packed local time, and the ordinary conversion applies.
    if (!(static_cast<uint64_t>(packed) & kPackedLocal)) return stamp.ToUniversalTime();
    int64_t ticks = packed & kTicksMask;
    // A UTC value slightly before year 1 is packed wrapped around, just under 2^62. A field of
    // 2^62 - 5 becomes -5 here, and the range test below then refuses it.
    if (ticks > kCeiling - TimeSpan::TicksPerDay) ticks -= kCeiling;
    if (ticks < 0 || ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks, engine::DateTimeKind::Utc);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
}  // namespace

std::optional<TimeSpan> DateMaster::GetDifferenceTime(const std::string& name) const {
  std::string text = BaseProfile::ResolveValue<std::string>(name, "");
  if (text.empty()) return std::nullopt;
  std::optional<DateTime> now = NowInstant();
  if (!now) return std::nullopt;  // no server time yet
  int64_t packed = 0;
  // The number must fill the whole text: "12abc" parses as 12 but stops at the "a", so it is
  // refused like any other bad stamp.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
  std::optional<DateTime> stamp;
  if (ec == std::errc() && end == text.data() + text.size()) stamp = StampInstant(packed);
  if (!stamp) {
    engine::Log::Error("DateMaster: the time stamp '" + text + "' under '" + name + "' is not a date", this);
    return std::nullopt;
  }
  // Negative when the stamp lies ahead of the server time; GetBalance treats that as nothing
  // elapsed.
  return *now - *stamp;
}

std::optional<TimeSpan> DateMaster::GetBalance(const std::string& name, const std::string& period) const {
  auto d = GetDifferenceTime(name);
  if (!d) return std::nullopt;
  TimeSpan whole;
  if (!TimeSpan::TryParse(period, whole)) {
    engine::Log::Error("DateMaster: the period '" + period + "' for '" + name + "' is not a time span", this);
    return std::nullopt;
  }
  // A stamp ahead of now has not started its period yet.
  TimeSpan elapsed = *d < TimeSpan::Zero() ? TimeSpan::Zero() : *d;
  // With a period of "01:00:00" and 20 minutes elapsed, 40 minutes are left; from 60 minutes on
  // the result is zero, never negative.
  if (whole <= elapsed) return TimeSpan::Zero();
  return whole - elapsed;
}

// ---- TimeManager ----

bool TimeManager::dateTimeOfTheFirstGameLoaded = false;
DateTime TimeManager::dateTimeOfTheFirstGame;

bool TimeManager::OnCoolDown(int64_t start, int64_t cooldown) {
  // The start is in file-time ticks of 100 ns and the cooldown in seconds, so 10 seconds add
  // 100,000,000 ticks. At exactly the end tick the cooldown is already over.
  return DateTime::UtcNow().ToFileTimeUtc() < start + cooldown * TimeSpan::TicksPerSecond;
}

int32_t TimeManager::RemainingCooldawn(int64_t start, int64_t cooldown) {
  int64_t left = start + cooldown * TimeSpan::TicksPerSecond - DateTime::UtcNow().ToFileTimeUtc();
  // The fraction is cut off: with 1.9 seconds left this gives 1, and in the last second it gives 0
  // while OnCoolDown is still true. After the end it goes negative, so five seconds past gives -5.
  return static_cast<int32_t>(left / TimeSpan::TicksPerSecond);
}

bool TimeManager::AnotherDay(int64_t start) {
  // Compares local calendar dates, not a span of 24 hours: a start at 23:59 is another day two
  // minutes later. A start in the future gives false.
  return DateTime::Today() > DateTime::FromFileTime(start).Date();
}

DateTime TimeManager::GetDateOfTheFirstGame() {
  // The key is checked on every call, so a cached date is not used once the profile has lost the
  // key. Without the key, this call itself records the first game.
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
  // Counts completed hours only; 90 minutes give 1.
  return static_cast<int32_t>(d.TotalHours());
}

void TimeManager::ResetCache() {
  // The saved date stays in the profile, so the next GetDateOfTheFirstGame reads it again.
  dateTimeOfTheFirstGameLoaded = false;
  dateTimeOfTheFirstGame = DateTime();
}

// ---- CheckInternet ----

bool CheckInternet::CheckInternetConnection() {
  return engine::DeviceInfo::InternetReachability() == engine::NetworkReachability::NotReachable;
}

void CheckInternet::ConnectInternet() {
  // The check is true when offline, so the negated branch is the connected one.
  if (!CheckInternetConnection()) {
    if (Another) Another->SetActive(false);
    if (Propertys) Propertys->SetActive(true);
  } else {
    if (Another) Another->SetActive(true);
    if (Propertys) Propertys->SetActive(false);
    if (InternetConnectionPanel) InternetConnectionPanel->SetActive(true);
  }
}
