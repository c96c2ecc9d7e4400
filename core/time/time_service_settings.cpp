/*
 * Builds the time service settings in layers: built-in defaults, then the JSON file in the
 * persistent data folder, then the environment variables. One bad field discards the whole file,
 * but the environment is still applied on top of the defaults. The result is kept in one static
 * object that is loaded on first use and guarded by a mutex while it is loaded or replaced.
 */
#include "core/time/time_service_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/serialization/json.h"

namespace {
std::mutex g_mu;
bool g_loaded = false;
TimeServiceSettings g_settings;

// The position of a syntax error ("line L, column C"), without the reader's description, which
// may quote the text around it (the token).
std::string Position(const std::string& error) { return error.substr(0, error.find(':')); }

// The file's settings over the defaults, or the defaults alone when the file is not a good
// document. Error texts name the file and the place, never a value.
TimeServiceSettings ReadFile(const std::filesystem::path& path) {
  TimeServiceSettings s;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened is an ordinary case: the defaults apply and nothing is logged.
  if (!in) return s;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string where = "Time service settings in " + path.string();
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(ss.str(), error);
  if (!doc) {
    engine::Log::Error(where + " are not valid JSON at " + Position(error) + "; none of them is used");
    return s;
  }
  auto refuse = [&](const std::string& what) {
    engine::Log::Error(where + " are refused: " + what + "; none of them is used");
    return TimeServiceSettings{};
  };
  if (!doc->is_object()) return refuse("the document is not an object");
  // Values gather in a separate object, so a refusal halfway through cannot leave some fields from
  // the file in use.
  TimeServiceSettings read;
  for (const char* key : {"baseUrl", "token"}) {
    auto it = doc->find(key);
    if (it == doc->end()) continue;
    if (!it->is_string()) return refuse(std::string("\"") + key + "\" is not a string");
    (std::string_view(key) == "baseUrl" ? read.baseUrl : read.token) = it->get<std::string>();
  }
  if (auto it = doc->find("timeoutSeconds"); it != doc->end()) {
    if (!it->is_number()) return refuse("\"timeoutSeconds\" is not a number");
    double t = it->get<double>();
    // The negated form also refuses NaN, which fails both comparisons. 600 is accepted; 0 and 601
    // are not.
    if (!(t > 0 && t <= TimeServiceSettings::kMaxTimeoutSeconds))
      return refuse("\"timeoutSeconds\" is not above 0 and at most " +
                    std::to_string(static_cast<int>(TimeServiceSettings::kMaxTimeoutSeconds)));
    read.timeoutSeconds = t;
  }
  return read;
}

TimeServiceSettings Load() {
  TimeServiceSettings s = ReadFile(engine::Platform::PersistentDataPath() / TimeServiceSettings::kFileName);
  // A variable that is set but empty counts as unset and leaves the file's value in place.
  if (const char* u = std::getenv("GAME_TIME_SERVICE_URL"); u && *u) s.baseUrl = u;
  if (const char* t = std::getenv("GAME_TIME_SERVICE_TOKEN"); t && *t) s.token = t;
  return s;
}
}  // namespace

const TimeServiceSettings& TimeServiceSettings::Get() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_loaded) {
    g_settings = Load();
    // Set only after Load returns, so if it throws, the next call tries again.
    g_loaded = true;
  }
  return g_settings;
}

void TimeServiceSettings::Reload() {
  std::lock_guard<std::mutex> lock(g_mu);
  // Overwrites the object that Get returns by reference, so a reference kept from earlier shows
  // the new values.
  g_settings = Load();
  g_loaded = true;
}

std::string TimeServiceSettings::Url() const {
  if (baseUrl.empty()) return {};
  std::string u = baseUrl;
  // A base address with or without a final slash gives the same request address.
  if (u.back() != '/') u += '/';
  return u + kPath;
}
