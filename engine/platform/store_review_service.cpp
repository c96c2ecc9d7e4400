/*
 * Keeps the one process-wide review backend in a function-local static shared by Instance() and
 * SetInstance(), and turns error codes into text.
 */
#include "engine/platform/store_review_service.h"

#include "engine/platform/local_store_review_service.h"

namespace engine {
namespace {
std::unique_ptr<StoreReviewService>& Slot() {
  static std::unique_ptr<StoreReviewService> service;
  return service;
}
}  // namespace

const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::InternalError: return "InternalError";
  }
  return "InternalError";
}

StoreReviewService& StoreReviewService::Instance() {
  auto& s = Slot();
  // Built on first use, so a backend installed earlier is kept, and a null one is replaced by the
  // local backend.
  if (!s) s = std::make_unique<LocalStoreReviewService>();
  return *s;
}

// The previous backend is destroyed here, ending references taken from Instance() before.
void StoreReviewService::SetInstance(std::unique_ptr<StoreReviewService> service) { Slot() = std::move(service); }

}  // namespace engine
