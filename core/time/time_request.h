#pragma once
// One request to the network time service, awaitable from a routine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/routine.h"

// The reply body: {"code": int32, "message": int64 milliseconds since 1970 UTC}.
struct RequestPrototype {
  int32_t code = 0;
  int64_t message = 0;
};

class TimeRequest : public engine::AsyncOperation {
 public:
  // Sends the GET with the "Auth-Token" header; the result is ready once isDone().
  static std::shared_ptr<TimeRequest> Send();
  // The reply, when it was a good one.
  const std::optional<RequestPrototype>& reply() const { return reply_; }
  const std::string& error() const { return error_; }

  // Reads a reply body; an empty result with the reason in error when it is not a good reply.
  static std::optional<RequestPrototype> ParseReply(const std::string& body, std::string& error);

 private:
  std::optional<RequestPrototype> reply_;
  std::string error_;
};
