/*
 * Simulates a review flow in two steps: a request hands out a numbered info, and a launch accepts
 * only the newest number. Results are settled during the call and delivered later on the main
 * thread.
 */
#include "engine/platform/local_store_review_service.h"

#include "engine/base/main_thread.h"

namespace engine {

LocalStoreReviewService& LocalStoreReviewService::Install() {
  auto service = std::make_unique<LocalStoreReviewService>();
  auto& ref = *service;
  SetInstance(std::move(service));
  return ref;
}

LocalStoreReviewService::LocalStoreReviewService() = default;
LocalStoreReviewService::~LocalStoreReviewService() { *alive_ = false; }

void LocalStoreReviewService::RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) {
  ++requests_;
  ReviewErrorCode code = requestError_;
  std::optional<ReviewInfo> info;
  // Ids start at 1, so 0 is never valid. A failed request issues none and leaves the previous info
  // usable.
  if (code == ReviewErrorCode::NoError) info = ReviewInfo{++issued_};
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, code, info, done = std::move(done)] {
    if (!alive.expired() && done) done(code, info);
  });
}

void LocalStoreReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
  ReviewErrorCode code = launchError_;
  // After two requests issue 1 and 2, launching with 1 gives InvalidRequest. A configured launch
  // error takes precedence over this check.
  if (code == ReviewErrorCode::NoError && (info.id == 0 || info.id != issued_)) code = ReviewErrorCode::InvalidRequest;
  if (code == ReviewErrorCode::NoError) ++launches_;
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, code, done = std::move(done)] {
    if (!alive.expired() && done) done(code);
  });
}

}  // namespace engine
