#pragma once
// The store's in-app review: request a review flow, then launch it with the returned info; each
// step reports an error code on the main thread. Instance() is the local backend unless another
// one was installed.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, InternalError };
const char* ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewInfo {
  int id = 0;
};

class StoreReviewService {
 public:
  virtual ~StoreReviewService() = default;

  // done(NoError, info) or done(error, nothing).
  virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) = 0;
  // Shows the review; done when the flow has ended.
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;

  static StoreReviewService& Instance();
  static void SetInstance(std::unique_ptr<StoreReviewService> service);
};

}  // namespace engine
