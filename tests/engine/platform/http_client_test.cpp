#include "engine/platform/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/base/main_thread.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/temp_folder.h"

using engine::HttpClient;
using engine::HttpResponse;
using platform_test::DrainUntil;
using platform_test::LoopbackServer;

namespace {

// One request's outcome, filled by its callback.
struct Outcome {
  // Empty until the callback runs, which is how Arrived() tells an answered request from a pending
  // one.
  std::optional<HttpResponse> response;
  bool onMainThread = false;
  // The returned lambda captures this, so the Outcome must neither move nor be destroyed while its
  // request may still answer.
  HttpClient::Callback Callback() {
    return [this](const HttpResponse& r) {
      response = r;
      onMainThread = engine::MainThread::IsMainThread();
    };
  }
  bool Arrived() const { return response.has_value(); }
};

// A handler that holds its reply until released (or a time limit), for timeouts.
struct Gate {
  std::mutex mu;
  std::condition_variable cv;
  bool open = false;
  // Blocks a handler's thread until Release() or the time limit. The predicate absorbs spurious
  // wakeups and lets a Wait() that begins after Release() return at once.
  void Wait(double seconds) {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return open; });
  }
  void Release() {
    {
      // The flag changes under the mutex the waiter checks it with, so a release cannot slip in
      // between that check and the waiter's sleep.
      std::lock_guard<std::mutex> lock(mu);
      open = true;
    }
    // A GET and a POST handler may wait on the same gate; waking just one would leave the other
    // blocked until its limit.
    cv.notify_all();
  }
};

}  // namespace

TEST(HttpClient, GetSendsHeadersAndDeliversTheReplyOnTheMainThread) {
  // The callback records IsMainThread(), so some thread has to count as main: the one that runs
  // this test and later drains the queue.
  engine::MainThread::MarkCurrentAsMain();
  LoopbackServer server;
  std::atomic<int> served{0};
  std::string seenToken, seenAccept, seenQuery;
  server.routes().Get("/getTime_1_0", [&](const httplib::Request& req, httplib::Response& res) {
    seenToken = req.get_header_value("Auth-Token");
    seenAccept = req.get_header_value("X-Client");
    seenQuery = req.get_param_value("zone");
    res.set_content(R"({"code":0,"message":1700000000000})", "application/json");
    // Raised last, after the request's values are captured and the reply is filled in.
    ++served;
  });
  ASSERT_GT(server.Start(), 0);

  test_support::LogCapture log;
  const std::string token = "0123456789abcdef0123456789abcdef01234567";
  Outcome out;
  HttpClient::Get(server.Url("/getTime_1_0?zone=utc"), {{"Auth-Token", token}, {"X-Client", "game"}},
                  out.Callback());
  // The reply waits for the frame loop's drain.
  for (int i = 0; i < 2000 && served == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The handler has run, but its reply still has to travel back. The extra 50 ms gives it time, so
  // that a missing reply points to the undrained queue and not to a slow server.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(out.Arrived());
  ASSERT_TRUE(DrainUntil([&] { return out.Arrived(); }));

  EXPECT_TRUE(out.onMainThread);
  EXPECT_TRUE(out.response->Succeeded()) << out.response->error;
  EXPECT_EQ(out.response->status, 200);
  EXPECT_EQ(out.response->body, R"({"code":0,"message":1700000000000})");
  EXPECT_FALSE(out.response->timedOut);
  EXPECT_EQ(seenToken, token);
  EXPECT_EQ(seenAccept, "game");
  EXPECT_EQ(seenQuery, "utc");
  // The token is sent as a header value, and no line logged during the request may contain it.
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

TEST(HttpClient, PostFormSendsFieldsInOrderWithOneContentType) {
  LoopbackServer server;
  std::string body, contentType, advId, deviceId;
  size_t contentTypeCount = 0;
  server.routes().Post("/promo/city/offer_state", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    contentType = req.get_header_value("Content-Type");
    // Reading the value alone would not reveal a duplicated header, hence the count.
    contentTypeCount = req.get_header_value_count("Content-Type");
    advId = req.get_param_value("adv_id");
    deviceId = req.get_param_value("android_device_id");
    res.set_content(R"({"state":"open","store_url":"market://details?id=x"})", "application/json");
  });
  ASSERT_GT(server.Start(), 0);

  Outcome out;
  // The caller supplies the form's Content-Type itself; the request must still carry that header
  // once, not a second time from the client.
  HttpClient::PostForm(server.Url("/promo/city/offer_state"),
                       {{"adv_id", "a b&c=d/é"}, {"android_device_id", "0f1e"}},
                       {{"Content-Type", "application/x-www-form-urlencoded"}}, out.Callback());
  ASSERT_TRUE(DrainUntil([&] { return out.Arrived(); }));
  EXPECT_TRUE(out.response->Succeeded()) << out.response->error;
  EXPECT_EQ(out.response->body, R"({"state":"open","store_url":"market://details?id=x"})");
  // The body as sent: the space becomes +, while & = and / are escaped so that they cannot split
  // the field. The é goes out as its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(body, "adv_id=a+b%26c%3Dd%2F%C3%A9&android_device_id=0f1e");
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(contentTypeCount, 1u);
  EXPECT_EQ(advId, "a b&c=d/é");
  EXPECT_EQ(deviceId, "0f1e");
}

TEST(HttpClient, ErrorStatusesFailButKeepTheBody) {
  LoopbackServer server;
  // The path chooses the reply: /status/404 answers with status 404 and the body "reply 404".
  server.routes().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("reply " + std::string(req.matches[1]), "text/plain");
  });
  ASSERT_GT(server.Start(), 0);
  struct Case { int status; bool ok; };
  // A 302 counts as success. The route sends no Location header, so there is nothing to follow and
  // the status arrives as it is.
  for (Case c : {Case{200, true}, Case{204, true}, Case{302, true}, Case{404, false}, Case{500, false}}) {
    Outcome out;
    HttpClient::Get(server.Url("/status/" + std::to_string(c.status)), {}, out.Callback());
    ASSERT_TRUE(DrainUntil([&] { return out.Arrived(); }));
    EXPECT_EQ(out.response->status, c.status);
    EXPECT_EQ(out.response->Succeeded(), c.ok) << c.status;
    // The body is compared for failures alone, since a 204 reply has no body by definition and
    // "reply 204" could not be expected.
    if (!c.ok) {
      EXPECT_EQ(out.response->error, "HTTP " + std::to_string(c.status));
      EXPECT_EQ(out.response->body, "reply " + std::to_string(c.status));
    }
  }
}

// Both request kinds get 0.3 s against a handler that would hold its reply for 5 s. The result
// must be a timeout with status 0 and an empty body.
TEST(HttpClient, SlowReplyTimesOut) {
  LoopbackServer server;
  Gate gate;
  server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.Wait(5.0);
    res.set_content("late", "text/plain");
  });
  server.routes().Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.Wait(5.0);
    res.set_content("late", "text/plain");
  });
  ASSERT_GT(server.Start(), 0);

  Outcome get, post;
  auto start = std::chrono::steady_clock::now();
  HttpClient::Get(server.Url("/slow"), {}, get.Callback(), 0.3);
  HttpClient::PostForm(server.Url("/slow"), {{"a", "1"}}, {}, post.Callback(), 0.3);
  ASSERT_TRUE(DrainUntil([&] { return get.Arrived() && post.Arrived(); }));
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Lets the handlers finish now, so that stopping the server does not have to sit out the rest of
  // their 5 s.
  gate.Release();

  for (const auto* out : {&get, &post}) {
    EXPECT_TRUE(out->response->timedOut);
    EXPECT_FALSE(out->response->Succeeded());
    EXPECT_NE(out->response->error.find("timed out"), std::string::npos) << out->response->error;
    EXPECT_EQ(out->response->status, 0);
    EXPECT_EQ(out->response->body, "");
  }
  // The lower bound catches a timeout that fires too early, with some slack below 0.3 s. The upper
  // one shows that neither request waited for its handler.
  EXPECT_GE(elapsed, 0.25);
  EXPECT_LT(elapsed, 3.0);
}

TEST(HttpClient, ATricklingReplyStopsAtTheWholeReplyDeadline) {
  // Each byte comes well within the read timeout, but the whole reply would take 3 s.
  LoopbackServer server;
  // Cuts the stream short once the test has its results, so the server can stop without sending
  // the remaining bytes.
  std::atomic<bool> over{false};
  auto trickle = [&](const httplib::Request&, httplib::Response& res) {
    // Thirty bytes at 100 ms apart make up the 3 s. The counter lives in the lambda, so the GET
    // and the POST reply count separately.
    res.set_chunked_content_provider("text/plain", [&, sent = 0](size_t, httplib::DataSink& sink) mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (over || ++sent > 30) {
        sink.done();
        return true;
      }
      return sink.write("x", 1);
    });
  };
  server.routes().Get("/trickle", trickle);
  server.routes().Post("/trickle", trickle);
  ASSERT_GT(server.Start(), 0);

  Outcome get, post;
  auto start = std::chrono::steady_clock::now();
  // About five bytes fit into 0.5 s. A limit renewed by each byte would not expire here and would
  // let the reply run to its end.
  HttpClient::Get(server.Url("/trickle"), {}, get.Callback(), 0.5);
  HttpClient::PostForm(server.Url("/trickle"), {{"a", "1"}}, {}, post.Callback(), 0.5);
  ASSERT_TRUE(DrainUntil([&] { return get.Arrived() && post.Arrived(); }));
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  over = true;
  for (const auto* out : {&get, &post}) {
    EXPECT_TRUE(out->response->timedOut) << out->response->error;
    EXPECT_FALSE(out->response->Succeeded());
  }
  EXPECT_LT(elapsed, 2.0);
}

// Two components own one request each, and one of them is destroyed after the server has handled
// both but before the main thread drains. The survivor's callback must run and the other's must
// not.
TEST(HttpClient, ARequestOwnedByADestroyedComponentDropsItsCallback) {
  struct Receiver : engine::Behaviour {
    int replies = 0;
  };
  engine::World::Reset();
  LoopbackServer server;
  std::atomic<int> served{0};
  server.routes().Get("/ping", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("pong", "text/plain");
    ++served;
  });
  ASSERT_GT(server.Start(), 0);
  auto* kept = engine::GameObject::Create("Kept")->AddComponent<Receiver>();
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<Receiver>();
  int calls = 0;
  for (Receiver* r : {kept, gone})
    HttpClient::Get(*r, server.Url("/ping"), {}, [r, &calls](const HttpResponse&) {
      // Counted outside the receivers, so the test can detect a stray call without reading the
      // destroyed one.
      ++calls;
      ++r->replies;  // would touch freed memory if called for the destroyed owner
    });
  // Waits without draining, so neither callback has run when the owner is destroyed.
  for (int i = 0; i < 5000 && served < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Has to come before the first drain, because a callback that has already run can no longer be
  // dropped.
  engine::Object::DestroyImmediate(gone->gameObject());
  ASSERT_TRUE(DrainUntil([&] { return kept->replies == 1; }));
  // The kept reply says nothing about the other one. Another 100 ms and one more drain give a
  // stray callback its chance to run before the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  engine::MainThread::Drain();
  EXPECT_EQ(calls, 1);
  engine::World::Reset();
}

TEST(HttpClient, OversizedRepliesAreRefusedAndHugeTimeoutsHeld) {
  LoopbackServer server;
  // Taken from the client, so the bodies below stay at exactly the limit or one byte over it if
  // the constant changes.
  const size_t limit = HttpClient::kMaxReplyBytes;
  // Claims two billion bytes up front.
  server.routes().Get("/claims", [](const httplib::Request&, httplib::Response& res) {
    // Sends one byte and then breaks off. The expected error still speaks of size, so the client
    // has to judge by the declared length and not by what arrives.
    res.set_content_provider(2000000000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("x", 1);
      return false;
    });
  });
  // Sends one more byte than allowed, without saying so up front.
  server.routes().Get("/streams", [limit](const httplib::Request&, httplib::Response& res) {
    // Held through a shared pointer so that the count carries over from call to call, even if the
    // provider is copied.
    auto sent = std::make_shared<size_t>(0);
    res.set_chunked_content_provider("text/plain", [sent, limit](size_t, httplib::DataSink& sink) {
      std::string chunk(64 * 1024, 'y');
      // Trims the last chunk so the total is exactly limit + 1. With 10 bytes to go, n is 10
      // instead of 65536, and the check below then ends the body.
      size_t n = std::min(chunk.size(), limit + 1 - *sent);
      sink.write(chunk.data(), n);
      *sent += n;
      if (*sent > limit) sink.done();
      return true;
    });
  });
  server.routes().Get("/fits", [limit](const httplib::Request&, httplib::Response& res) {
    // Exactly the limit, which must still be accepted.
    res.set_content(std::string(limit, 'z'), "text/plain");
  });
  server.routes().Post("/claims", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(HttpClient::kMaxReplyBytes + 1, 'p'), "text/plain");
  });
  ASSERT_GT(server.Start(), 0);
  Outcome claims, streams, fits, post;
  HttpClient::Get(server.Url("/claims"), {}, claims.Callback());
  HttpClient::Get(server.Url("/streams"), {}, streams.Callback());
  // 1e300 seconds overflows a 64-bit count of milliseconds, so the client has to bound the value;
  // the request must then succeed as usual.
  HttpClient::Get(server.Url("/fits"), {}, fits.Callback(), 1e300);
  HttpClient::PostForm(server.Url("/claims"), {{"a", "1"}}, {}, post.Callback());
  ASSERT_TRUE(DrainUntil([&] { return claims.Arrived() && streams.Arrived() && fits.Arrived() && post.Arrived(); }));
  // A refused reply hands over no part of what was received.
  for (const auto* out : {&claims, &streams, &post}) {
    EXPECT_FALSE(out->response->Succeeded());
    EXPECT_NE(out->response->error.find("is larger than"), std::string::npos) << out->response->error;
    EXPECT_EQ(out->response->body, "");
  }
  EXPECT_TRUE(fits.response->Succeeded()) << fits.response->error;
  EXPECT_EQ(fits.response->body.size(), limit);
}

TEST(HttpClient, RefusedConnectionIsAnErrorNotATimeout) {
  // A bound socket that never listens: connecting to its port is refused.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 from the zeroed address, which makes the system choose a free one;
  // getsockname then tells which.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);

  Outcome out;
  HttpClient::Get("http://127.0.0.1:" + std::to_string(port) + "/x", {}, out.Callback(), 5.0);
  ASSERT_TRUE(DrainUntil([&] { return out.Arrived(); }));
  // Kept open until the reply is in, so that no other process can take the port and start
  // listening on it.
  close(fd);
  EXPECT_FALSE(out.response->Succeeded());
  EXPECT_FALSE(out.response->timedOut);
  EXPECT_EQ(out.response->status, 0);
  EXPECT_NE(out.response->error.find("Cannot connect to 127.0.0.1"), std::string::npos) << out.response->error;
}

TEST(HttpClient, MalformedRequestsFailWithoutSending) {
  LoopbackServer server;
  std::atomic<int> served{0};
  server.routes().Get(".*", [&](const httplib::Request&, httplib::Response&) { ++served; });
  ASSERT_GT(server.Start(), 0);
  // An empty path leaves scheme, address and port, so the cases built on it would reach the server
  // if they were sent.
  const std::string base = server.Url("");
  struct Case {
    std::string url;
    engine::HttpHeaders headers;
    const char* error;
  };
  // A line break inside a URL or header value could start a header of its own, here X-Injected.
  // Port 99999 is above 65535, the highest there is.
  const Case cases[] = {
      {"ftp://127.0.0.1/file", {}, "Unsupported URL scheme"},
      {"127.0.0.1/no-scheme", {}, "no scheme"},
      {base + "/a b", {}, "spaces or control"},
      {base + "/a\r\nX-Injected: 1", {}, "spaces or control"},
      {"http://user@127.0.0.1/", {}, "bad host"},
      {"http://127.0.0.1:99999/", {}, "bad port"},
      {base + "/x", {{"Auth-Token", "abc\r\nX-Injected: 1"}}, "Invalid header \"Auth-Token\""},
      {base + "/x", {{"Bad Name", "v"}}, "Invalid header"},
  };
  test_support::LogCapture log;
  for (const auto& c : cases) {
    Outcome out;
    HttpClient::Get(c.url, c.headers, out.Callback());
    ASSERT_TRUE(DrainUntil([&] { return out.Arrived(); }));
    EXPECT_NE(out.response->error.find(c.error), std::string::npos) << c.url << ": " << out.response->error;
    EXPECT_TRUE(out.onMainThread);
  }
  // The catch-all route counts GET requests, so 0 means that none of these cases reached the
  // server.
  EXPECT_EQ(served, 0);
  // The error may name the rejected header, but its value must stay out of the log.
  EXPECT_FALSE(log.Contains("abc"));
}

TEST(HttpClient, HttpsRejectsAnUntrustedCertificate) {
  // A self-signed certificate for 127.0.0.1, made for this test.
  platform_test::TempFolder dir;
  EVP_PKEY* key = EVP_EC_gen("P-256");
  ASSERT_NE(key, nullptr);
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from now for an hour, so that the dates give no reason to reject it.
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // The issuer is the subject itself, so no authority known to the client vouches for the
  // certificate.
  X509_set_issuer_name(cert, name);
  // Signing comes last because the signature covers the fields set above.
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
  const auto certFile = dir / "cert.pem", keyFile = dir / "key.pem";
  FILE* f = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(f, cert);
  std::fclose(f);
  f = std::fopen(keyFile.c_str(), "w");
  // Without a cipher or passphrase the key is written unencrypted, and the server can load it
  // unattended.
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);

  LoopbackServer server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()));
  // A server that could not load its certificate or key is invalid. Stopping here keeps that from
  // passing for a rejection by the client.
  ASSERT_TRUE(server.routes().is_valid());
  std::atomic<int> served{0};
  server.routes().Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("secret", "text/plain");
  });
  ASSERT_GT(server.Start(), 0);

  Outcome out;
  HttpClient::Get(server.Url("/secret", "https"), {{"Auth-Token", "t"}}, out.Callback(), 5.0);
  ASSERT_TRUE(DrainUntil([&] { return out.Arrived(); }));
  EXPECT_FALSE(out.response->Succeeded());
  EXPECT_EQ(out.response->body, "");
  // The handler was not reached, so the connection was given up before the request got through.
  EXPECT_EQ(served, 0);
  EXPECT_EQ(out.response->error, "Certificate of 127.0.0.1 is not trusted");
}

// A space turns into +, so a literal + has to become %2B to stay distinct. The characters -._~
// pass unchanged while *'()! are escaped. The last case gives its length, 2, because the string
// would otherwise end at the NUL.
TEST(HttpClient, FormEncoding) {
  const std::pair<engine::HttpFormFields, std::string> cases[] = {
      {{}, ""},
      {{{"a", "1"}}, "a=1"},
      {{{"k", ""}, {"e", "x"}}, "k=&e=x"},
      {{{"sp ace", "a+b"}}, "sp+ace=a%2Bb"},
      {{{"u", "-._~*'()!"}}, "u=-._~%2A%27%28%29%21"},
      {{{"n", std::string("\0\n", 2)}}, "n=%00%0A"},
  };
  for (const auto& [fields, body] : cases) EXPECT_EQ(HttpClient::EncodeForm(fields), body);
}
