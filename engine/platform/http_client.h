#pragma once
// HTTP requests on worker threads, with results handed to the main thread (the callback runs
// inside MainThread::Drain). https URLs are verified against the system's certificate
// authorities. Header values are never logged.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Object;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  int status = 0;      // 0 when no reply arrived
  std::string body;    // the reply body, also for error statuses
  std::string error;   // empty on success; the transport failure, or "HTTP <status>" for 4xx/5xx
  bool timedOut = false;

  bool Succeeded() const { return error.empty(); }
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  static constexpr double kDefaultTimeoutSeconds = 30.0;
  // Longer timeouts are held to this (a day).
  static constexpr double kMaxTimeoutSeconds = 86400.0;
  // A reply body larger than this is an error (the body is dropped as it arrives).
  static constexpr size_t kMaxReplyBytes = 8u << 20;

  // The timeout bounds connecting and the whole reply (not a number or not positive: the default).
  static void Get(const std::string& url, const HttpHeaders& headers, Callback done,
                  double timeoutSeconds = kDefaultTimeoutSeconds);
  // Sends the fields url-encoded in their order ("application/x-www-form-urlencoded"; a
  // Content-Type among the headers is replaced by it).
  static void PostForm(const std::string& url, const HttpFormFields& fields, const HttpHeaders& headers,
                       Callback done, double timeoutSeconds = kDefaultTimeoutSeconds);

  // The same requests with an owner (a component, an asset): when the owner is destroyed before
  // the reply arrives, the callback is dropped, so it never reaches a destroyed object.
  static void Get(const Object& owner, const std::string& url, const HttpHeaders& headers, Callback done,
                  double timeoutSeconds = kDefaultTimeoutSeconds);
  static void PostForm(const Object& owner, const std::string& url, const HttpFormFields& fields,
                       const HttpHeaders& headers, Callback done, double timeoutSeconds = kDefaultTimeoutSeconds);

  // "a=1&b=x+y": the form body of the fields.
  static std::string EncodeForm(const HttpFormFields& fields);
};

}  // namespace engine
