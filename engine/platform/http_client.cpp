/*
 * Runs HTTP requests on a small pool of threads and posts each result to the main thread. Get()
 * and PostForm() copy their arguments into a Request, Start() queues it on Workers, a worker runs
 * Perform(), and Deliver() posts the callback. Perform() checks the URL and headers before it
 * opens a connection, then enforces the time and size limits while the reply comes in. Failures
 * travel as text in HttpResponse::error rather than as exceptions. Shared state is limited to the
 * Workers singleton, whose mutex guards the job queue and the set of open clients.
 */
#include "engine/platform/http_client.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/main_thread.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// schemeHostPort is what the client connects to, host is for error texts, and target goes on the
// request line.
struct Url {
  std::string schemeHostPort;  // "https://host:port"
  std::string host;
  std::string target;          // path and query
};

// Splits an absolute http(s) URL; false with error for anything else.
bool ParseUrl(const std::string& text, Url& out, std::string& error) {
  // Spaces and line breaks would split the request line. The unsigned type matters: as signed
  // chars, bytes from 0x80 up would be negative and fail the test too.
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7f) {
      error = "Invalid URL: contains spaces or control characters";
      return false;
    }
  }
  size_t sep = text.find("://");
  if (sep == std::string::npos) {
    error = "Invalid URL: no scheme";
    return false;
  }
  std::string scheme = text.substr(0, sep);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") {
    error = "Unsupported URL scheme \"" + scheme + "\"";
    return false;
  }
  size_t start = sep + 3;
  size_t end = text.find_first_of("/?#", start);
  std::string authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // User info before an '@' is refused, so it cannot end up in host, which error texts repeat.
  if (authority.empty() || authority.find('@') != std::string::npos) {
    error = "Invalid URL: bad host";
    return false;
  }
  std::string host = authority;
  // A bracketed IPv6 address contains colons itself, so it is cut at ']' and not at the first
  // colon.
  if (host.front() == '[') {
    size_t close = host.find(']');
    if (close == std::string::npos) {
      error = "Invalid URL: bad host";
      return false;
    }
    host = host.substr(1, close - 1);
  } else if (size_t colon = host.find(':'); colon != std::string::npos) {
    std::string port = host.substr(colon + 1);
    host = host.substr(0, colon);
    // The length and digit tests must come before stoi: with at most five digits it can neither
    // throw nor overflow. 65535 passes, 65536 does not.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(port) > 65535 || host.empty()) {
      error = "Invalid URL: bad port";
      return false;
    }
  }
  std::string rest = end == std::string::npos ? "" : text.substr(end);
  // The fragment is for the client alone and is not sent. The target must start with a slash, so
  // "?x=1#top" becomes "/?x=1".
  rest = rest.substr(0, rest.find('#'));
  if (rest.empty() || rest.front() == '?') rest = "/" + rest;
  out.schemeHostPort = scheme + "://" + authority;
  out.host = host;
  out.target = rest;
  return true;
}

// Names may hold visible ASCII except the colon. Values may hold other bytes, but not CR, LF or
// NUL, which would end the header line early. The first bad header stops the check.
bool ValidHeaders(const HttpHeaders& headers, std::string& error) {
  for (const auto& [name, value] : headers) {
    bool ok = !name.empty();
    for (unsigned char c : name) ok = ok && c > 0x20 && c < 0x7f && c != ':';
    for (unsigned char c : value) ok = ok && c != '\r' && c != '\n' && c != '\0';
    if (!ok) {
      // The name only: values may carry credentials.
      error = "Invalid header \"" + name + "\"";
      return false;
    }
  }
  return true;
}

bool IsContentType(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "content-type";
}

// Perform() comes here last, after it has picked out oversized replies, timeouts and shutdown, so
// these texts cover the remaining failures.
std::string ErrorText(httplib::Error e, const std::string& host) {
  switch (e) {
    case httplib::Error::Connection: return "Cannot connect to " + host;
    case httplib::Error::BindIPAddress: return "Cannot bind the local address";
    case httplib::Error::Read: return "Connection to " + host + " lost while reading the reply";
    case httplib::Error::Write: return "Connection to " + host + " lost while sending the request";
    case httplib::Error::ExceedRedirectCount: return "Too many redirects";
    case httplib::Error::Canceled: return "Request canceled";
    case httplib::Error::SSLConnection: return "Secure connection to " + host + " failed";
    case httplib::Error::SSLLoadingCerts: return "Cannot load the certificate authorities";
    case httplib::Error::SSLServerVerification: return "Certificate of " + host + " is not trusted";
    case httplib::Error::Compression: return "Cannot decompress the reply";
    case httplib::Error::ConnectionTimeout: return "Connecting to " + host + " timed out";
    default: return "Request failed (" + httplib::to_string(e) + ")";
  }
}

// A fixed set of worker threads; joined when the process ends (open requests are stopped).
class Workers {
 public:
  static Workers& Get() {
    static Workers w;
    return w;
  }
  // Threads start with the first job, so a process that makes no request has none. They block on
  // mu_ until this call releases it, by which time the job is queued.
  void Run(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mu_);
    if (threads_.empty())
      for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Loop(); });
    jobs_.push_back(std::move(job));
    cv_.notify_one();
  }
  void Track(httplib::Client* c) {
    std::lock_guard<std::mutex> lock(mu_);
    active_.insert(c);
  }
  void Untrack(httplib::Client* c) {
    std::lock_guard<std::mutex> lock(mu_);
    active_.erase(c);
  }
  bool stopping() const { return stopping_; }

 private:
  static constexpr int kThreads = 4;
  Workers() {
    // The main-thread queue must outlive the workers that post to it.
    MainThread::IsMainThread();
  }
  // Queued jobs are discarded without running their callbacks, and stop() breaks off open
  // transfers so that join() need not wait for their timeouts. The lock is released before joining
  // because a waking worker needs mu_ to see stopping_; holding it would deadlock.
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stopping_ = true;
      jobs_.clear();
      for (auto* c : active_) c->stop();
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the lock, so several requests can proceed at once and Perform() can take mu_
      // in Track() and Untrack().
      job();
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::set<httplib::Client*> active_;
  // Written under mu_ but atomic because stopping() reads it without the lock.
  std::atomic<bool> stopping_{false};
};

// owner: the life of the callback's owner, or null for a callback without one.
void Deliver(HttpClient::Callback done, HttpResponse response, std::shared_ptr<detail::Life> owner) {
  if (!done) return;
  MainThread::Post([done = std::move(done), response = std::move(response), owner = std::move(owner)] {
    // Checked when the posted job runs, not when it is posted, so an owner destroyed in between
    // still drops the callback. Holding the shared Life keeps the flag readable after the owner is
    // gone.
    if (owner && !owner->alive) return;
    done(response);
  });
}

// Callers fill this by position. Swapping url and body would still compile, so keep the field
// order in step with Get() and PostForm().
struct Request {
  bool post = false;
  std::string url;
  HttpHeaders headers;
  std::string body;
  double timeout = HttpClient::kDefaultTimeoutSeconds;
};

// Blocks the calling worker until the reply is complete or has failed. A refused URL or header
// returns with status 0 and no connection made.
HttpResponse Perform(const Request& req) {
  HttpResponse out;
  Url url;
  if (!ParseUrl(req.url, url, out.error) || !ValidHeaders(req.headers, out.error)) return out;

  httplib::Client client(url.schemeHostPort);
  if (!client.is_valid()) {
    out.error = "Invalid URL: " + url.schemeHostPort;
    return out;
  }
  // NaN, zero and negative give the default; a huge value is held to a day (and stays in range
  // of the conversion below).
  double timeout = req.timeout > 0 ? std::min(req.timeout, HttpClient::kMaxTimeoutSeconds) : HttpClient::kDefaultTimeoutSeconds;
  auto limit = std::chrono::microseconds(static_cast<long long>(timeout * 1e6));
  client.set_connection_timeout(limit);
  client.set_read_timeout(limit);
  client.set_write_timeout(limit);
  client.set_keep_alive(false);
  client.enable_server_certificate_verification(true);

  httplib::Headers headers;
  // httplib::Headers is a multimap, so a caller's Content-Type would be sent beside the form's
  // own. It is dropped for POST and kept for GET.
  for (const auto& [name, value] : req.headers)
    if (!(req.post && IsContentType(name))) headers.emplace(name, value);

  // The steady clock keeps a change of the system time from moving the deadline.
  const auto started = Clock::now();
  const auto deadline = started + limit;
  bool pastDeadline = false;
  // Lets ~Workers stop a transfer in progress. The set holds a bare pointer to this local client,
  // so it must be removed before the client goes out of scope.
  Workers::Get().Track(&client);
  // The body is gathered here: the deadline bounds the whole reply (checked as each part arrives,
  // chunked replies included), and a reply larger than the limit is dropped as it arrives (also
  // when it claims a huge length up front).
  std::string body;
  bool tooLarge = false;
  httplib::Request hreq;
  hreq.method = req.post ? "POST" : "GET";
  hreq.path = url.target;
  hreq.headers = headers;
  if (req.post) {
    hreq.body = req.body;
    hreq.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
  }
  hreq.response_handler = [&](const httplib::Response& r) {
    if (r.has_header("Content-Length")) {
      const std::string& text = r.get_header_value("Content-Length");
      // 8388608 is accepted and 8388609 refused. More than 18 characters are refused unparsed,
      // which keeps strtoull within range; text that is not a number reads as 0 and leaves the
      // limit to the content receiver.
      tooLarge = text.size() > 18 || std::strtoull(text.c_str(), nullptr, 10) > HttpClient::kMaxReplyBytes;
    }
    return !tooLarge;
  };
  hreq.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
    pastDeadline = Clock::now() > deadline;
    if (pastDeadline) return false;
    // body never exceeds the limit, so the subtraction cannot wrap: with 8388600 bytes held, 8
    // more fit and 9 do not.
    if (size > HttpClient::kMaxReplyBytes - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, size);
    return true;
  };
  httplib::Result result = client.send(hreq);
  Workers::Get().Untrack(&client);

  // Comes before the result is looked at: returning false from a handler makes send() fail as
  // canceled, which would hide the real reason.
  if (tooLarge) {
    out.error = "Reply from " + url.host + " is larger than " + std::to_string(HttpClient::kMaxReplyBytes) + " bytes";
    return out;
  }
  if (result) {
    out.status = result->status;
    out.body = std::move(body);
    // The body is kept for error statuses too. Statuses below 400, redirects included, leave error
    // empty and count as success.
    if (out.status >= 400) out.error = "HTTP " + std::to_string(out.status);
    return out;
  }
  httplib::Error e = result.error();
  // A read or connection error does not say whether time ran out, so one that comes after 95% of
  // the limit counts as a timeout: with 30 s, from 28.5 s on. An earlier one is reported as a lost
  // or refused connection.
  bool slow = Clock::now() - started >= limit * 0.95;
  out.timedOut = pastDeadline || e == httplib::Error::ConnectionTimeout ||
                 ((e == httplib::Error::Read || e == httplib::Error::Connection) && slow);
  if (out.timedOut) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout);
    out.error = "Request to " + url.host + " timed out after " + seconds + " s";
  } else if (Workers::Get().stopping()) {
    out.error = "Request canceled";
  } else {
    out.error = ErrorText(e, url.host);
  }
  return out;
}

// An exception leaving a worker thread would end the process, so it is turned into an error reply,
// with anything half filled cleared first. The lambda is mutable so that done and owner can be
// moved on to Deliver().
void Start(Request req, HttpClient::Callback done, std::shared_ptr<detail::Life> owner = nullptr) {
  Workers::Get().Run([req = std::move(req), done = std::move(done), owner = std::move(owner)]() mutable {
    HttpResponse response;
    try {
      response = Perform(req);
    } catch (const std::exception& e) {
      response = HttpResponse{};
      response.error = std::string("Request failed: ") + e.what();
    }
    Deliver(std::move(done), std::move(response), std::move(owner));
  });
}

}  // namespace

// Without an owner nothing cancels the callback, so whatever done refers to must still exist when
// the reply is delivered.
void HttpClient::Get(const std::string& url, const HttpHeaders& headers, Callback done, double timeoutSeconds) {
  Start(Request{false, url, headers, {}, timeoutSeconds}, std::move(done));
}

void HttpClient::PostForm(const std::string& url, const HttpFormFields& fields, const HttpHeaders& headers,
                          Callback done, double timeoutSeconds) {
  Start(Request{true, url, headers, EncodeForm(fields), timeoutSeconds}, std::move(done));
}

// The owner's life is fetched here, on the calling thread; the worker never touches the Object
// itself.
void HttpClient::Get(const Object& owner, const std::string& url, const HttpHeaders& headers, Callback done,
                     double timeoutSeconds) {
  Start(Request{false, url, headers, {}, timeoutSeconds}, std::move(done), owner.life());
}

void HttpClient::PostForm(const Object& owner, const std::string& url, const HttpFormFields& fields,
                          const HttpHeaders& headers, Callback done, double timeoutSeconds) {
  Start(Request{true, url, headers, EncodeForm(fields), timeoutSeconds}, std::move(done), owner.life());
}

// Works byte by byte, so UTF-8 text becomes one escape per byte: the field q with "a b&é" gives
// "q=a+b%26%C3%A9". Repeated names are kept, and an empty value gives "name=".
std::string HttpClient::EncodeForm(const HttpFormFields& fields) {
  auto encode = [](const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
      bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
        out += static_cast<char>(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  std::string body;
  for (const auto& [name, value] : fields) {
    // Each field adds at least "=", so body is empty only before the first one, even if names are
    // empty.
    if (!body.empty()) body += '&';
    body += encode(name) + "=" + encode(value);
  }
  return body;
}

}  // namespace engine
