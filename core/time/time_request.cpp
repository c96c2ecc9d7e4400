/*
 * Fetches the network time with one GET and turns the answer into either a checked time or an
 * error text. The caller and the HTTP callback share the request object; the callback fills in the
 * reply or the error and then completes it, which lets the awaiting routine go on. A body counts
 * as good only when it is an object with code 0 or 200 and a whole number in "message" that a date
 * can hold.
 */
#include "core/time/time_request.h"

#include <limits>

#include "core/time/time_service_settings.h"
#include "engine/base/log.h"
#include "engine/platform/http_client.h"
#include "engine/serialization/json.h"
#include "engine/time/date_time.h"

namespace {
// An integer member within [lo, hi]; false for anything else (fractions, other kinds, numbers
// beyond the range, which would otherwise wrap).
bool IntegerIn(const engine::Json& j, int64_t lo, int64_t hi, int64_t& out) {
  // The comparison is made unsigned, before the cast, because a value above the int64 maximum
  // would turn negative. A negative hi is tested first, since it would become huge as unsigned.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int64_t>(u);
    return out >= lo;
  }
  if (!j.is_number_integer()) return false;
  out = j.get<int64_t>();
  return out >= lo && out <= hi;
}
}  // namespace

std::optional<RequestPrototype> TimeRequest::ParseReply(const std::string& body, std::string& error) {
  std::string parseError;
  std::optional<engine::Json> doc = engine::ParseJson(body, parseError);
  if (!doc) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  const engine::Json& j = *doc;
  if (!j.is_object()) {
    error = "the reply is not a JSON object";
    return std::nullopt;
  }
  RequestPrototype r;
  int64_t n = 0;
  auto code = j.find("code");
  if (code == j.end() || !code->is_number_integer()) {
    error = "the reply carries no code";
    return std::nullopt;
  }
  if (!IntegerIn(*code, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n)) {
    error = "the reply's code is out of range";
    return std::nullopt;
  }
  r.code = static_cast<int32_t>(n);
  if (r.code != 0 && r.code != 200) {
    error = "the reply's code " + std::to_string(r.code) + " is not a success";
    return std::nullopt;
  }
  auto message = j.find("message");
  if (message == j.end() || !message->is_number_integer()) {
    error = "the reply carries no time in \"message\"";
    return std::nullopt;
  }
  // Milliseconds since 1970 that a date can hold (0001-01-01 .. 9999-12-31).
  constexpr int64_t perMs = engine::TimeSpan::TicksPerMillisecond;
  // Integer division drops the fraction towards zero, so neither bound can reach past the range of
  // dates.
  constexpr int64_t lo = -engine::DateTime::UnixEpochTicks / perMs;
  constexpr int64_t hi = (engine::DateTime::MaxTicks - engine::DateTime::UnixEpochTicks) / perMs;
  if (!IntegerIn(*message, lo, hi, n)) {
    error = "the reply's time in \"message\" is out of range";
    return std::nullopt;
  }
  r.message = n;
  return r;
}

std::shared_ptr<TimeRequest> TimeRequest::Send() {
  auto req = std::make_shared<TimeRequest>();
  const TimeServiceSettings& s = TimeServiceSettings::Get();
  std::string url = s.Url();
  if (url.empty()) {
    req->error_ = "no time service address is configured";
    engine::Log::Error("Time service: " + req->error_);
    // Completed although nothing was sent; a routine awaiting it would otherwise never resume.
    req->Complete();
    return req;
  }
  engine::HttpClient::Get(
      url, {{"Auth-Token", s.token}},
      [req](const engine::HttpResponse& r) {
        if (!r.Succeeded()) {
          req->error_ = r.timedOut ? "the request timed out" : r.error;
        } else {
          req->reply_ = ParseReply(r.body, req->error_);
        }
        if (!req->reply_) engine::Log::Error("Time service: " + req->error_);
        // Has to come last, so that whoever resumes finds the reply and the error in their final
        // state.
        req->Complete();
      },
      s.timeoutSeconds);
  return req;
}
