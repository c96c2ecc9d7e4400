/*
 * Drives the two-step store review flow, where a request yields an info object that a launch then
 * needs. Errors are injected for either step, and results arrive through callbacks on the main
 * thread queue. The tests check the code of each step, whether the info is present, and how many
 * launches counted.
 */
#include "engine/platform/local_store_review_service.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/base/main_thread.h"

using engine::LocalStoreReviewService;
using engine::ReviewErrorCode;
using engine::ReviewInfo;
using engine::StoreReviewService;

TEST(LocalStoreReviewService, RequestThenLaunchReportsEachStepsCode) {
  struct Case {
    ReviewErrorCode requestError, launchError;
    ReviewErrorCode expectRequest, expectLaunch;  // expectLaunch only when the request succeeded
    int launches;
  };
  // A launch that ends in an error isn't counted, so the last row expects zero although
  // LaunchReviewFlow is called.
  const Case cases[] = {
      {ReviewErrorCode::NoError, ReviewErrorCode::NoError, ReviewErrorCode::NoError, ReviewErrorCode::NoError, 1},
      {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound,
       ReviewErrorCode::NoError, 0},
      {ReviewErrorCode::NoError, ReviewErrorCode::InternalError, ReviewErrorCode::NoError,
       ReviewErrorCode::InternalError, 0},
  };
  for (const auto& c : cases) {
    // Installing again for each row must restart the launch count, otherwise the second row would
    // still see the launch of the first.
    auto& review = LocalStoreReviewService::Install();
    review.SetRequestError(c.requestError);
    review.SetLaunchError(c.launchError);
    std::optional<ReviewErrorCode> requested, launched;
    std::optional<ReviewInfo> info;
    // The launch is started from inside the request's callback, and the info may be dereferenced
    // only once the code is NoError.
    StoreReviewService::Instance().RequestReviewFlow([&](ReviewErrorCode code, std::optional<ReviewInfo> i) {
      requested = code;
      info = i;
      if (code == ReviewErrorCode::NoError)
        StoreReviewService::Instance().LaunchReviewFlow(*i, [&](ReviewErrorCode l) { launched = l; });
    });
    EXPECT_FALSE(requested);
    // The first drain runs the request callback, which starts the launch. The second delivers the
    // launch result if it was queued too late for the first.
    engine::MainThread::Drain();
    engine::MainThread::Drain();
    ASSERT_TRUE(requested);
    EXPECT_EQ(*requested, c.expectRequest);
    EXPECT_EQ(info.has_value(), c.expectRequest == ReviewErrorCode::NoError);
    if (info) {
      ASSERT_TRUE(launched);
      EXPECT_EQ(*launched, c.expectLaunch);
    } else {
      EXPECT_FALSE(launched);
    }
    EXPECT_EQ(review.launchCount(), c.launches);
  }
  EXPECT_STREQ(engine::ReviewErrorCodeName(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
}

TEST(LocalStoreReviewService, LaunchNeedsTheInfoOfTheLastRequest) {
  auto& review = LocalStoreReviewService::Install();
  std::optional<ReviewErrorCode> code;
  // No request was made since the installation, so a default info matches nothing.
  review.LaunchReviewFlow(ReviewInfo{}, [&](ReviewErrorCode c) { code = c; });
  engine::MainThread::Drain();
  EXPECT_EQ(code, ReviewErrorCode::InvalidRequest);
  EXPECT_EQ(review.launchCount(), 0);
}
