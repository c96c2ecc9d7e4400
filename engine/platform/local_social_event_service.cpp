/*
 * Keeps app events in call order, in memory and as file lines holding a name and a parameter
 * object.
 */
#include "engine/platform/local_social_event_service.h"

namespace engine {

LocalSocialEventService& LocalSocialEventService::Install() {
  auto service = std::make_unique<LocalSocialEventService>();
  auto& ref = *service;
  SetInstance(std::move(service));
  return ref;
}

void LocalSocialEventService::LogAppEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated parameter name overwrites the earlier one in the file line, while the event in
  // memory keeps both.
  for (const auto& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  events_.push_back({name, parameters});
  file_.Append({{"name", name}, {"parameters", params}});
}

}  // namespace engine
