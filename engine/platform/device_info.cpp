/*
 * Answers questions about the machine from system files, sysconf, uname and the environment, with
 * values set by a caller taking precedence. A getter hands Read() a member of Overrides and a
 * probe function; Read() returns the set value, or runs the probe when there is none. Setters
 * store through Write(), and both sides share one struct guarded by one mutex. The operating
 * system, model and device id texts are worked out once per run, while the other probes run again
 * at each call.
 */
#include "engine/platform/device_info.h"

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr const char* kDefaultVersion = "1.0";
// Also the salt of MachineDeviceId(), so changing it changes the derived device id on each
// machine. An identifier set through SetApplicationIdentifier() does not reach the salt.
constexpr const char* kDefaultAppId = "com.cityhero.game";

// An empty optional means "ask the machine". A set 0 or empty string is therefore a real override
// and is returned as it is.
struct Overrides {
  std::optional<int> memory, processors, apiLevel;
  std::optional<std::string> model, os, language, deviceId, advertisingId, version, appId;
  std::optional<NetworkReachability> reachability;
};
std::mutex& Mu() {
  static std::mutex mu;
  return mu;
}
// Hand out this reference only while Mu() is held; Read(), Write() and ResetOverrides() keep the
// lock for as long as they use it.
Overrides& O() {
  static Overrides o;
  return o;
}

// The override is copied out under the lock, since another thread may replace it right after. The
// probe runs once the lock is released, so slow file reads hold up no other caller.
template <typename T, typename F>
T Read(std::optional<T> Overrides::*member, F machine) {
  {
    std::lock_guard<std::mutex> lock(Mu());
    const auto& v = O().*member;
    if (v) return *v;
  }
  return machine();
}

template <typename T>
void Write(std::optional<T> Overrides::*member, T value) {
  std::lock_guard<std::mutex> lock(Mu());
  O().*member = std::move(value);
}

// A missing or unreadable file gives an empty string, which the callers take as "try the next
// source". Trailing white space is trimmed as well.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string v = line.substr(12);
      // A lone quote is both front and back, so the length check keeps size() - 2 from wrapping
      // around.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return {};
}

// The static is filled on the first call, and concurrent first callers wait for it. If uname fails
// the text starts with plain "Linux".
std::string MachineOs() {
  static const std::string text = [] {
    utsname u{};
    std::string s = "Linux";
    if (uname(&u) == 0) s = std::string(u.sysname) + " " + u.release;
    std::string dist = OsReleaseName();
    if (!dist.empty()) s += " " + dist;
    return s;
  }();
  return text;
}

// Either part can be missing: with no product and no vendor on an x86_64 machine the result is "PC
// (x86_64)".
std::string MachineModel() {
  static const std::string text = [] {
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    utsname u{};
    std::string arch = uname(&u) == 0 ? u.machine : "unknown";
    if (product.empty()) product = "PC";
    return product + " (" + (vendor.empty() ? arch : vendor) + ")";
  }();
  return text;
}

// 4194304 pages of 4096 bytes give 16384 MB. The product is formed in long long because it can
// exceed a 32-bit long; 0 means the size is unknown.
int MachineMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int MachineProcessors() {
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 for "unknown"; callers get at least 1.
  return n == 0 ? 1 : static_cast<int>(n);
}

// High half of the byte first: 0x4f becomes "4f", so n bytes give 2n digits.
std::string Hex(const unsigned char* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
  return Hex(md, len);
}

// The id is the first 32 of the hash's 64 hex digits. Being static, it stays the same for the
// whole run even when it comes from the random fallback.
std::string MachineDeviceId() {
  static const std::string id = [] {
    std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
      // No machine id: a random one for this run.
      unsigned char raw[16];
      std::ifstream rnd("/dev/urandom", std::ios::binary);
      rnd.read(reinterpret_cast<char*>(raw), sizeof raw);
      machine = Hex(raw, sizeof raw);
    }
    // Salted with the application so that the machine id itself never leaves the device.
    return Sha256Hex(std::string(kDefaultAppId) + ":" + machine).substr(0, 32);
  }();
  return id;
}

// The first variable that is not empty decides, even if its language is unknown: LC_ALL=C with
// LANG=ru_RU.UTF-8 gives "Unknown", not "Russian".
std::string MachineLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return DeviceInfo::LanguageFromLocale(v);
  }
  return "Unknown";
}

// A default route (destination 0) on an interface other than loopback.
NetworkReachability MachineReachability() {
  // Read afresh at each call, so a network change shows up. An unreadable table counts as not
  // reachable, and a route found here does not prove that any server answers.
  std::ifstream in("/proc/net/route");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, dest;
    if (!(fields >> iface >> dest)) continue;
    if (iface != "lo" && dest == "00000000") return NetworkReachability::ViaLocalArea;
  }
  return NetworkReachability::NotReachable;
}
}  // namespace

// Takes the leading letters in lower case and needs a whole match in the table: "ru_RU.UTF-8"
// stops at '_' and gives "ru", hence "Russian"; "C.UTF-8" gives "c", hence "Unknown". Codes added
// to the table must be lower case.
std::string DeviceInfo::LanguageFromLocale(const std::string& locale) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
      {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
      {"eu", "Basque"},    {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},
      {"he", "Hebrew"},    {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},
      {"lv", "Latvian"},   {"nl", "Dutch"},      {"nb", "Norwegian"},  {"no", "Norwegian"},
      {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
      {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"},
      {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
      {"zh", "Chinese"},
  };
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& [iso, name] : kNames)
    if (code == iso) return name;
  return "Unknown";
}

int DeviceInfo::SystemMemorySize() { return Read(&Overrides::memory, MachineMemory); }
int DeviceInfo::ProcessorCount() { return Read(&Overrides::processors, MachineProcessors); }
std::string DeviceInfo::DeviceModel() { return Read(&Overrides::model, MachineModel); }
std::string DeviceInfo::OperatingSystem() { return Read(&Overrides::os, MachineOs); }
int DeviceInfo::OperatingSystemApiLevel() { return Read(&Overrides::apiLevel, [] { return 0; }); }
std::string DeviceInfo::SystemLanguage() { return Read(&Overrides::language, MachineLanguage); }
std::string DeviceInfo::DeviceUniqueIdentifier() { return Read(&Overrides::deviceId, MachineDeviceId); }
std::string DeviceInfo::AdvertisingIdentifier() {
  return Read(&Overrides::advertisingId, [] { return std::string(); });
}
std::string DeviceInfo::ApplicationVersion() {
  return Read(&Overrides::version, [] { return std::string(kDefaultVersion); });
}
std::string DeviceInfo::ApplicationIdentifier() {
  return Read(&Overrides::appId, [] { return std::string(kDefaultAppId); });
}
NetworkReachability DeviceInfo::InternetReachability() {
  return Read(&Overrides::reachability, MachineReachability);
}

// The setters check nothing: a zero or negative number is stored and returned like any other.
void DeviceInfo::SetSystemMemorySize(int mb) { Write(&Overrides::memory, mb); }
void DeviceInfo::SetProcessorCount(int n) { Write(&Overrides::processors, n); }
void DeviceInfo::SetDeviceModel(const std::string& m) { Write(&Overrides::model, m); }
void DeviceInfo::SetOperatingSystem(const std::string& t) { Write(&Overrides::os, t); }
void DeviceInfo::SetOperatingSystemApiLevel(int l) { Write(&Overrides::apiLevel, l); }
void DeviceInfo::SetSystemLanguage(const std::string& l) { Write(&Overrides::language, l); }
void DeviceInfo::SetDeviceUniqueIdentifier(const std::string& id) { Write(&Overrides::deviceId, id); }
void DeviceInfo::SetAdvertisingIdentifier(const std::string& id) { Write(&Overrides::advertisingId, id); }
void DeviceInfo::SetApplicationVersion(const std::string& v) { Write(&Overrides::version, v); }
void DeviceInfo::SetApplicationIdentifier(const std::string& id) { Write(&Overrides::appId, id); }
void DeviceInfo::SetInternetReachability(NetworkReachability r) { Write(&Overrides::reachability, r); }

// Clears all overrides in one step under the lock. The texts cached by the probes stay, so a
// random device id survives a reset.
void DeviceInfo::ResetOverrides() {
  std::lock_guard<std::mutex> lock(Mu());
  O() = Overrides{};
}

}  // namespace engine
