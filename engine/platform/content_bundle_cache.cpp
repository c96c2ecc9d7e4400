/*
 * Downloads bundles into a cache folder, one file per URL and version, and reports through
 * callbacks. Request answers from disk when it can; otherwise callers wanting the same file share
 * one download. When that ends, Store writes the file and Finish calls everyone waiting.
 */
#include "engine/platform/content_bundle_cache.h"

#include <openssl/evp.h>

#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/base/main_thread.h"
#include "engine/platform/http_client.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string Sha256Hex(const std::string& text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out += digits[md[i] >> 4];
    out += digits[md[i] & 15];
  }
  return out;
}

fs::path FileFor(const std::string& url, int version) {
  // Hashing the URL gives a name of fixed length with no characters a file system would refuse. A
  // new version gets its own file and leaves the old one in place.
  return ContentBundleCache::Folder() /
         (Sha256Hex(url).substr(0, 32) + "-v" + std::to_string(version) + ".bundle");
}

// Downloads in progress by file, with everyone waiting for them.
std::map<fs::path, std::vector<ContentBundleCache::Callback>>& Pending() {
  static std::map<fs::path, std::vector<ContentBundleCache::Callback>> pending;
  return pending;
}

// Writes next to the target and renames, so a cached file is always complete.
std::string Store(const fs::path& file, const std::string& bytes) {
  fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check brings out write errors, such as a full disk, that buffering would
    // hide until the stream closes.
    out.flush();
    if (!out) return "Cannot write the bundle to " + part.string();
  }
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    return "Cannot store the bundle as " + file.string();
  }
  return {};
}

void Finish(const fs::path& file, const ContentBundleCache::Result& result) {
  // The waiting list is taken out before the callbacks run, so one of them can request the same
  // file again without disturbing this loop.
  auto node = Pending().extract(file);
  if (node.empty()) return;
  for (auto& cb : node.mapped())
    if (cb) cb(result);
}
}  // namespace

fs::path ContentBundleCache::Folder() { return Platform::TemporaryCachePath() / "bundles"; }

bool ContentBundleCache::IsReady() {
  std::error_code ec;
  fs::path dir = Folder();
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

bool ContentBundleCache::IsCached(const std::string& url, int version) {
  std::error_code ec;
  return fs::is_regular_file(FileFor(url, version), ec);
}

void ContentBundleCache::Remove(const std::string& url, int version) {
  std::error_code ec;
  fs::remove(FileFor(url, version), ec);
}

// Hashes in 64 KB blocks, so a large bundle is never held in memory whole. Returns an empty string
// on failure, while an empty file still gets a hash.
std::string ContentBundleCache::FileSha256(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) return {};
  bool ok = EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
  std::vector<char> buf(64 * 1024);
  while (ok && in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // The last block is usually short and ends the loop, yet its bytes still count.
    if (in.gcount() > 0) ok = EVP_DigestUpdate(ctx, buf.data(), static_cast<size_t>(in.gcount())) == 1;
  }
  if (in.bad()) ok = false;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, md, &len) == 1;
  EVP_MD_CTX_free(ctx);
  if (!ok) return {};
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out += digits[md[i] >> 4];
    out += digits[md[i] & 15];
  }
  return out;
}

void ContentBundleCache::Request(const std::string& url, int version, Callback done) {
  fs::path file = FileFor(url, version);
  if (IsCached(url, version)) {
    // Posted rather than called directly, so done does not run inside Request even on a cache hit.
    MainThread::Post([done = std::move(done), file] {
      if (done) done(Result{{}, file, true});
    });
    return;
  }
  auto [it, first] = Pending().try_emplace(file);
  it->second.push_back(std::move(done));
  // A download for this file is already under way, and its Finish will also call the callback just
  // added.
  if (!first) return;
  if (!IsReady()) {
    MainThread::Post([file] { Finish(file, Result{"The bundle cache folder cannot be used", {}, false}); });
    return;
  }
  HttpClient::Get(
      url, {},
      [file](const HttpResponse& response) {
        Result result;
        // A failed response is never stored, so the next request tries the download again.
        if (!response.Succeeded()) result.error = response.error;
        else result.error = Store(file, response.body);
        if (result.Succeeded()) result.file = file;
        Finish(file, result);
      },
      kDownloadTimeoutSeconds);
}

}  // namespace engine
