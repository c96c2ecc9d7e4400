/*
 * Provides the data and cache folders and stands in for system actions by recording opened links
 * and moves to the background. All of it lives in one shared state behind a mutex. Folders are
 * worked out and created when asked for, not when set. Messages are logged outside the lock,
 * because a log listener may call back into these functions and the mutex cannot be locked twice
 * by one thread.
 */
#include "engine/platform/platform.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct PlatformState {
  std::mutex mu;
  fs::path dataPath;     // empty: default
  fs::path cachePath;    // empty: default
  fs::path ensuredData;  // last folder created
  fs::path ensuredCache;
  std::vector<std::string> openedUrls;
  int backgroundCount = 0;
};
// Built on first use, so it also works when called while other static objects are being
// initialised.
PlatformState& S() {
  static PlatformState s;
  return s;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The first variable that is set and not empty wins. GAME_USER_DIR is used as it stands, while the
// data and home folders get the application's folder appended; with none of them set, the working
// directory is used.
fs::path DefaultDataPath() {
  if (auto dir = Env("GAME_USER_DIR"); !dir.empty()) return dir;
  if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / Platform::kAppFolderName;
  if (auto home = Env("HOME"); !home.empty())
    return fs::path(home) / ".local" / "share" / Platform::kAppFolderName;
  return fs::current_path() / "user_data";
}

fs::path DefaultCachePath() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return tmp / Platform::kAppFolderName;
}

// Creates dir once per distinct value; returns the error text of a failure (logged by the
// caller outside the lock, since log listeners may ask for paths).
std::string Ensure(const fs::path& dir, fs::path& ensured) {
  // Only the last created folder is remembered, and one deleted afterwards is not created again
  // while the path stays the same.
  if (dir == ensured) return {};
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The remembered folder is not updated on failure, so the next request tries again.
  if (ec) return "Platform: cannot create folder " + dir.string() + ": " + ec.message();
  ensured = dir;
  return {};
}

// The link without query and fragment, for the log.
std::string WithoutQuery(std::string_view url) {
  size_t cut = url.find_first_of("?#");
  // "page?id=5#top" is logged as "page?..."; without a mark, cut is npos and substr takes the
  // whole link.
  std::string out(url.substr(0, cut));
  if (cut != std::string_view::npos) out += "?...";
  return out;
}
}  // namespace

fs::path Platform::PersistentDataPath() {
  auto& s = S();
  fs::path dir;
  std::string error;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    dir = s.dataPath.empty() ? DefaultDataPath() : s.dataPath;
    error = Ensure(dir, s.ensuredData);
  }
  if (!error.empty()) Log::Error(error);
  // Returned even when the folder could not be created, so callers must expect file operations in
  // it to fail.
  return dir;
}

void Platform::SetPersistentDataPath(const fs::path& dir) {
  std::lock_guard<std::mutex> lock(S().mu);
  // An empty path brings back the default.
  S().dataPath = dir;
}

fs::path Platform::TemporaryCachePath() {
  auto& s = S();
  fs::path dir;
  std::string error;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    dir = s.cachePath.empty() ? DefaultCachePath() : s.cachePath;
    error = Ensure(dir, s.ensuredCache);
  }
  if (!error.empty()) Log::Error(error);
  return dir;
}

void Platform::SetTemporaryCachePath(const fs::path& dir) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().cachePath = dir;
}

void Platform::OpenURL(std::string_view url) {
  Log::Info("Platform: open link " + WithoutQuery(url));
  std::lock_guard<std::mutex> lock(S().mu);
  // The full link is kept here, including the query left out of the log.
  S().openedUrls.emplace_back(url);
}

std::vector<std::string> Platform::OpenedUrls() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().openedUrls;
}

void Platform::ClearOpenedUrls() {
  std::lock_guard<std::mutex> lock(S().mu);
  S().openedUrls.clear();
}

void Platform::MoveToBackground() {
  Log::Info("Platform: application moved to the background");
  std::lock_guard<std::mutex> lock(S().mu);
  ++S().backgroundCount;
}

int Platform::MoveToBackgroundCount() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().backgroundCount;
}

}  // namespace engine
