/*
 * Tests a disk cache of downloaded bundles, keyed by URL and version, against an HTTP server on
 * the local machine. BundleServer counts the downloads, which is how the tests tell a cache hit
 * from a second fetch. RequestAndWait turns the asynchronous request into a blocking one by
 * draining the main thread until the callback has run. Each test sets the cache path to its own
 * temporary folder first, so no earlier result can satisfy a request.
 */
#include "engine/platform/content_bundle_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>

#include "engine/platform/platform.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/temp_folder.h"

using engine::ContentBundleCache;
using platform_test::DrainUntil;

namespace {
struct BundleServer {
  platform_test::LoopbackServer server;
  // Atomic because the server's handlers run on other threads than the test that reads it.
  std::atomic<int> downloads{0};
  // The explicit length of 9 keeps the zero byte, which would otherwise end the literal. With zero
  // and non-text bytes and 70,009 bytes in all, it shows that content is stored unaltered.
  std::string bytes = std::string("BUNDLE\0\x01\xff", 9) + std::string(70000, 'z');
  BundleServer() {
    server.routes().Get("/airport.bundle", [this](const httplib::Request&, httplib::Response& res) {
      ++downloads;
      res.set_content(bytes, "application/octet-stream");
    });
    server.routes().Get("/missing.bundle", [this](const httplib::Request&, httplib::Response& res) {
      ++downloads;
      res.status = 404;
    });
    server.Start();
  }
};

// An empty optional means that no answer came in time; a failed download still yields a Result,
// with its error set.
std::optional<ContentBundleCache::Result> RequestAndWait(const std::string& url, int version) {
  std::optional<ContentBundleCache::Result> out;
  ContentBundleCache::Request(url, version, [&](const ContentBundleCache::Result& r) { out = r; });
  if (!DrainUntil([&] { return out.has_value(); })) return std::nullopt;
  return out;
}
}  // namespace

TEST(ContentBundleCache, DownloadsEachVersionOnceAndServesItFromDisk) {
  platform_test::TempFolder dir;
  engine::Platform::SetTemporaryCachePath(dir.path());
  BundleServer bs;
  ASSERT_TRUE(ContentBundleCache::IsReady());
  const std::string url = bs.server.Url("/airport.bundle");

  auto first = RequestAndWait(url, 3);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->Succeeded()) << first->error;
  EXPECT_FALSE(first->fromCache);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both 70 kB strings.
  EXPECT_TRUE(platform_test::ReadAll(first->file) == bs.bytes);
  EXPECT_TRUE(ContentBundleCache::IsCached(url, 3));

  auto again = RequestAndWait(url, 3);
  ASSERT_TRUE(again && again->Succeeded());
  EXPECT_TRUE(again->fromCache);
  EXPECT_EQ(again->file, first->file);
  EXPECT_EQ(bs.downloads, 1);

  // The server sends the same bytes again, so the version number alone makes this a miss with a
  // file of its own.
  auto next = RequestAndWait(url, 4);
  ASSERT_TRUE(next && next->Succeeded());
  EXPECT_FALSE(next->fromCache);
  EXPECT_NE(next->file, first->file);
  EXPECT_EQ(bs.downloads, 2);
}

TEST(ContentBundleCache, RequestsDuringADownloadShareIt) {
  platform_test::TempFolder dir;
  engine::Platform::SetTemporaryCachePath(dir.path());
  BundleServer bs;
  const std::string url = bs.server.Url("/airport.bundle");
  int done = 0;
  // Both requests go out before anything is drained, so the second finds the first unfinished.
  // Each callback must still run.
  for (int i = 0; i < 2; ++i)
    ContentBundleCache::Request(url, 1, [&](const ContentBundleCache::Result& r) {
      EXPECT_TRUE(r.Succeeded()) << r.error;
      ++done;
    });
  ASSERT_TRUE(DrainUntil([&] { return done == 2; }));
  EXPECT_EQ(bs.downloads, 1);
}

TEST(ContentBundleCache, FailedDownloadReportsTheErrorCachesNothingAndCanBeRetried) {
  platform_test::TempFolder dir;
  engine::Platform::SetTemporaryCachePath(dir.path());
  BundleServer bs;
  const std::string url = bs.server.Url("/missing.bundle");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    auto r = RequestAndWait(url, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, "HTTP 404");
    EXPECT_TRUE(r->file.empty());
    EXPECT_FALSE(ContentBundleCache::IsCached(url, 1));
    // The count rises with each attempt, so a failure is not remembered and the retry really
    // reaches the server.
    EXPECT_EQ(bs.downloads, attempt);
  }
  // Folders may remain, but no partial download or error page.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    EXPECT_FALSE(e.is_regular_file()) << e.path();
}

TEST(ContentBundleCache, ChecksumsOfFilesAndDroppingACachedVersion) {
  platform_test::TempFolder dir;
  engine::Platform::SetTemporaryCachePath(dir.path());
  {
    // The inner scope closes the stream, so the bytes are on disk before they are hashed.
    std::ofstream out(dir.path() / "abc.bin", std::ios::binary);
    out << "abc";
  }
  // The published SHA-256 test value for "abc", in lowercase hex.
  EXPECT_EQ(ContentBundleCache::FileSha256(dir.path() / "abc.bin"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ContentBundleCache::FileSha256(dir.path() / "none.bin"), "");
  BundleServer bs;
  const std::string url = bs.server.Url("/airport.bundle");
  auto first = RequestAndWait(url, 2);
  ASSERT_TRUE(first && first->Succeeded());
  ContentBundleCache::Remove(url, 2);
  EXPECT_FALSE(ContentBundleCache::IsCached(url, 2));
  auto again = RequestAndWait(url, 2);
  ASSERT_TRUE(again && again->Succeeded());
  EXPECT_FALSE(again->fromCache);
  // The removed version had to be fetched a second time.
  EXPECT_EQ(bs.downloads, 2);
}
