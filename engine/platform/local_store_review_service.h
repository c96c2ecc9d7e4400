#pragma once
// A review flow simulated on the device: requests and launches succeed unless told to fail; a
// launch needs the info of the last successful request.
#include <memory>

#include "engine/platform/store_review_service.h"

namespace engine {

class LocalStoreReviewService : public StoreReviewService {
 public:
  // A fresh backend installed as StoreReviewService::Instance().
  static LocalStoreReviewService& Install();

  LocalStoreReviewService();
  ~LocalStoreReviewService() override;

  void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;

  void SetRequestError(ReviewErrorCode code) { requestError_ = code; }
  void SetLaunchError(ReviewErrorCode code) { launchError_ = code; }
  int requestCount() const { return requests_; }
  // Review flows shown to the player.
  int launchCount() const { return launches_; }

 private:
  ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
  ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
  int requests_ = 0;
  int launches_ = 0;
  int issued_ = 0;  // id of the last info handed out
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
