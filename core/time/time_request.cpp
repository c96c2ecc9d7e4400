#include "core/time/time_request.h"

#include <nlohmann/json.hpp>

#include "core/time/time_service_settings.h"
#include "engine/base/log.h"
#include "engine/platform/http_client.h"

std::optional<RequestPrototype> TimeRequest::ParseReply(const std::string& body, std::string& error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(body);
  } catch (const std::exception&) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "the reply is not a JSON object";
    return std::nullopt;
  }
  RequestPrototype r;
  if (!j.contains("code") || !j["code"].is_number_integer()) {
    error = "the reply carries no code";
    return std::nullopt;
  }
  r.code = j["code"].get<int32_t>();
  if (r.code != 0 && r.code != 200) {
    error = "the reply's code " + std::to_string(r.code) + " is not a success";
    return std::nullopt;
  }
  if (!j.contains("message") || !j["message"].is_number_integer()) {
    error = "the reply carries no time in \"message\"";
    return std::nullopt;
  }
  r.message = j["message"].get<int64_t>();
  return r;
}

std::shared_ptr<TimeRequest> TimeRequest::Send() {
  auto req = std::make_shared<TimeRequest>();
  const TimeServiceSettings& s = TimeServiceSettings::Get();
  std::string url = s.Url();
  if (url.empty()) {
    req->error_ = "no time service address is configured";
    engine::Log::Error("Time service: " + req->error_);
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
        req->Complete();
      },
      s.timeoutSeconds);
  return req;
}
