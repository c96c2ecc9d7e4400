#pragma once
// The on-screen message log (InGameLogManager).
#include <string>

#include "contracts/message_type.h"
#include "core/seam.h"

namespace contracts {

class IInGameLogManager {
 public:
  class Unconnected;
  virtual ~IInGameLogManager() = default;
  // Adds a line of the type's format filled with the text.
  virtual void RegisterNewMessage(MessageType messageType, const std::string& specificString) = 0;
};

class IInGameLogManager::Unconnected final : public IInGameLogManager {
 public:
  void RegisterNewMessage(MessageType, const std::string&) override {
    core::seam_detail::NotConnected(logged_, "InGameLogManager", core::seam_detail::Level::Info);
  }

 private:
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
