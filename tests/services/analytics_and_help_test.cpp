/*
 * Checks two routes by which analytics events are sent. Labelled events are looked up in a static
 * registry and end in a static list of sent events, so the first test clears the list before it
 * starts and the registry when it ends. Panel changes and user properties go to a logger
 * component, which accepts them only after its initialised flag is set.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "services/analytics_event_helper.h"
#include "services/firebase_analytics_manager.h"
#include "services/install.h"
#include "ui/menu_panel_manager.h"

using Common::Analytics::EventsLabels;

TEST(AnalyticsEvents, ALabelledEventIsSentOncePerValue) {
  BaseAnalyticsManager::SentEvents().clear();
  int extra = 0;
  AnalyticsEventHelper::RegisteredEvent shop;
  shop.actionType = AnalyticEventActionType::B;
  shop.valueName = "shop";
  shop.value = "open";
  // The action holds a reference to the local counter, so the registration must not outlive this
  // test; the Clear at the end removes it.
  shop.additionalActions = {[&] { ++extra; }};
  AnalyticsEventHelper::Register(EventsLabels::Shop, shop);
  AnalyticsEventHelper::SendAnalyticsEvent(EventsLabels::Shop, "");
  AnalyticsEventHelper::SendAnalyticsEvent(EventsLabels::Shop, "");       // same value: dropped
  AnalyticsEventHelper::SendAnalyticsEvent(EventsLabels::Shop, "weapons");  // another value: sent
  AnalyticsEventHelper::SendAnalyticsEvent(EventsLabels::Disabled, "x");
  AnalyticsEventHelper::SendAnalyticsEvent(EventsLabels::Quests, "x");  // not registered
  ASSERT_EQ(BaseAnalyticsManager::SentEvents().size(), 2u);
  EXPECT_EQ(BaseAnalyticsManager::SentEvents()[0].value, "open");
  EXPECT_EQ(BaseAnalyticsManager::SentEvents()[1].value, "weapons");
  EXPECT_EQ(BaseAnalyticsManager::SentEvents()[1].valueName, "shop");
  // Of the five sends two got through, and the extra action ran for those two only.
  EXPECT_EQ(extra, 2);
  AnalyticsEventHelper::Events().clear();
}

TEST(AnalyticsEvents, PanelChangesAndUserPropertiesReachTheLoggerOnceItIsReady) {
  engine::World::Reset();
  services::Install();
  engine::World::Current().CreateScene("Game");
  auto* logger = engine::GameObject::Create("Analytics")->AddComponent<FirebaseAnalyticsManager>();
  auto* menu = engine::GameObject::Create("Menu")->AddComponent<MenuPanelManager>();
  auto* a = engine::GameObject::Create("PausePanel")->AddComponent<engine::Animator>();
  auto* b = engine::GameObject::Create("DeadPanel")->AddComponent<engine::Animator>();
  logger->LogEvent_UserProperty("die_count", "1");  // not initialised: dropped
  menu->OpenPanel(a);
  // What arrives before the flag is set is dropped, not queued: opening the first panel leaves no
  // trace in the later counts.
  EXPECT_TRUE(logger->SentEvents().empty());
  EXPECT_TRUE(logger->UserProperties().empty());
  logger->firebaseInitialized = true;
  menu->OpenPanel(b);
  logger->LogEvent_UserProperty("die_count", "2");
  // One panel change yields two events: the close of PausePanel, then the opening of DeadPanel.
  ASSERT_EQ(logger->SentEvents().size(), 2u);
  // rfind with position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(logger->SentEvents()[0].rfind("popup_close:[Scene: ", 0), 0u);
  EXPECT_NE(logger->SentEvents()[0].find("].PausePanel"), std::string::npos);
  EXPECT_NE(logger->SentEvents()[1].find("].DeadPanel"), std::string::npos);
  EXPECT_EQ(logger->UserProperties().at("die_count"), "2");
  engine::World::Reset();
}
