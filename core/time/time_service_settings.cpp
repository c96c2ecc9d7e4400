#include "core/time/time_service_settings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace {
std::mutex g_mu;
bool g_loaded = false;
TimeServiceSettings g_settings;

TimeServiceSettings Load() {
  TimeServiceSettings s;
  auto path = engine::Platform::PersistentDataPath() / TimeServiceSettings::kFileName;
  std::ifstream in(path);
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    try {
      auto j = nlohmann::json::parse(ss.str());
      if (j.contains("baseUrl") && j["baseUrl"].is_string()) s.baseUrl = j["baseUrl"].get<std::string>();
      if (j.contains("token") && j["token"].is_string()) s.token = j["token"].get<std::string>();
      if (j.contains("timeoutSeconds") && j["timeoutSeconds"].is_number())
        s.timeoutSeconds = j["timeoutSeconds"].get<double>();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Time service settings in ") + path.string() + " are unreadable: " + e.what());
    }
  }
  if (const char* u = std::getenv("GAME_TIME_SERVICE_URL"); u && *u) s.baseUrl = u;
  if (const char* t = std::getenv("GAME_TIME_SERVICE_TOKEN"); t && *t) s.token = t;
  return s;
}
}  // namespace

const TimeServiceSettings& TimeServiceSettings::Get() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_loaded) {
    g_settings = Load();
    g_loaded = true;
  }
  return g_settings;
}

void TimeServiceSettings::Reload() {
  std::lock_guard<std::mutex> lock(g_mu);
  g_settings = Load();
  g_loaded = true;
}

std::string TimeServiceSettings::Url() const {
  if (baseUrl.empty()) return {};
  std::string u = baseUrl;
  if (u.back() != '/') u += '/';
  return u + kPath;
}
