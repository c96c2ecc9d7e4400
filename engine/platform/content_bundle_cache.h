#pragma once
// Downloadable content bundles kept in the temporary cache path, keyed by address and version:
// a version already cached is served from disk without a download. Main thread only; results
// arrive on the main thread.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class ContentBundleCache {
 public:
  struct Result {
    std::string error;             // empty on success
    std::filesystem::path file;    // the cached bundle on success
    bool fromCache = false;
    bool Succeeded() const { return error.empty(); }
  };
  using Callback = std::function<void(const Result&)>;
  static constexpr double kDownloadTimeoutSeconds = 600.0;

  // Whether the cache folder can be used.
  static bool IsReady();
  static bool IsCached(const std::string& url, int version);
  // Serves url at version, downloading it when that version is not cached. Requests for a bundle
  // that is being downloaded share that download.
  static void Request(const std::string& url, int version, Callback done);
  static std::filesystem::path Folder();
  // Drops the cached copy of url at version (a bundle found bad), so the next request fetches it.
  static void Remove(const std::string& url, int version);
  // The SHA-256 of a file as 64 lower-case hex digits; empty when the file cannot be read.
  static std::string FileSha256(const std::filesystem::path& file);
};

}  // namespace engine
