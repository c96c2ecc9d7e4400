/*
 * Plays the bundle download from the fence trigger through the question panel to the manager's
 * fetch, with the network replaced by a hook. The hook records the request and keeps its callback,
 * so a download stays in flight until the test calls Complete with a result or an error. The
 * fixture wires panel, manager, trigger and fake remote together and activates them last. The
 * service seam, fetch hook, cache path and time scale are shared by the whole process, so TearDown
 * puts them back. A frame lasts 0.02 s, which is how the tests count cooldowns and delays.
 */
#include <fstream>

#include "core/bundle/download_bundle_manager.h"
#include "core/bundle/download_bundle_trigger.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "tests/core/quality/quality_fixture.h"

using engine::GameObject;

namespace {
// Starts with the download not allowed and no checksum, so a test that wants a download must set
// both. The labels record analytics events in the order they were sent.
struct FakeRemote : core::IServiceReports {
  bool allowed = false;
  std::string checksum;
  std::vector<int> labels;
  bool IsAirportReadyToDownload() override { return allowed; }
  std::string AirportBundleChecksum() override { return checksum; }
  void SendAnalyticsEvent(int label, const std::string&) override { labels.push_back(label); }
  void SendEvent(int, const std::string&, int) override {}
  void SendParameterizedEvent(const std::string&, const std::string&, const std::string&) override {}
  void ShowFullscreenAd() override {}
};

class BundleTest : public QualityTest {
 protected:
  void SetUp() override {
    QualityTest::SetUp();
    core::Seam<core::IServiceReports>::Connect(&remote);
    engine::Platform::SetTemporaryCachePath(dir_ / "cache");
    bundle = dir_ / "airport.bundle";
    std::ofstream(bundle, std::ios::binary) << "abc";
    // The callback is stored and not called here, so the test can look at the waiting state first.
    // URL and version are joined into one string, and one comparison then checks both.
    DownloadBundleManager::SetFetch([this](const std::string& url, int version, engine::ContentBundleCache::Callback done) {
      requests.push_back(url + "@" + std::to_string(version));
      pending.push_back(std::move(done));
    });
    GameObject* root = GameObject::Create("Bundle");
    // The root stays inactive until the windows, URL and version are set, so activating it at the
    // end of SetUp starts components that are already wired.
    root->SetActive(false);
    view = root->AddComponent<DownloadBundleViewController>();
    // The list holds the addresses of the fixture's pointers, so assigning through w fills the
    // fields themselves.
    for (auto* w : {&panel, &question, &progress, &fail, &sorry}) {
      *w = GameObject::Create("Window");
      (*w)->SetActive(false);
    }
    view->panelView = engine::Handle<GameObject>(panel);
    view->questionWindow = engine::Handle<GameObject>(question);
    view->progressWindow = engine::Handle<GameObject>(progress);
    view->failWindow = engine::Handle<GameObject>(fail);
    view->sorryWindow = engine::Handle<GameObject>(sorry);
    manager = root->AddComponent<DownloadBundleManager>();
    manager->bundleServerURL = "https://bundles.example/airport";
    manager->version = 3;
    manager->panelViewController = engine::Handle<DownloadBundleViewController>(view);
    trigger = GameObject::Create("Fence")->AddComponent<DownloadBundleTrigger>();
    collider = GameObject::Create("Player")->AddComponent<engine::BoxCollider>();
    root->SetActive(true);
  }
  // The fetch hook captures this fixture and the seam points at its remote, so both are cleared
  // before the fixture goes. A test may also end with the panel open and the time scale at 0,
  // which would stall the next one.
  void TearDown() override {
    DownloadBundleManager::SetFetch(nullptr);
    core::Seam<core::IServiceReports>::Connect(nullptr);
    engine::Platform::SetTemporaryCachePath({});
    engine::Time::set_timeScale(1);
    QualityTest::TearDown();
  }
  // Ends the oldest waiting request: an empty error means success and hands over the bundle file,
  // other text is a failure without a file. The callback leaves the queue before it runs, so a
  // fetch it starts can be appended without disturbing it. The frame afterwards lets the
  // components react.
  void Complete(const std::string& error = "") {
    ASSERT_FALSE(pending.empty());
    engine::ContentBundleCache::Result r;
    r.error = error;
    if (error.empty()) r.file = bundle;
    auto done = pending.front();
    pending.erase(pending.begin());
    done(r);
    Frames(1);
  }
  // Belongs to the three bytes SetUp writes into the bundle file. If those bytes change, this must
  // change too, or the success tests will be refused.
  static constexpr const char* kAbcSha = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  FakeRemote remote;
  std::filesystem::path bundle;
  std::vector<std::string> requests;
  std::vector<engine::ContentBundleCache::Callback> pending;
  DownloadBundleViewController* view = nullptr;
  DownloadBundleManager* manager = nullptr;
  DownloadBundleTrigger* trigger = nullptr;
  engine::BoxCollider* collider = nullptr;
  GameObject *panel = nullptr, *question = nullptr, *progress = nullptr, *fail = nullptr, *sorry = nullptr;
};
}  // namespace

TEST_F(BundleTest, WithTheFlagOffTwoEntriesWithinTheCooldownShowNotAvailableOnce) {
  Frames(1);
  trigger->OnTriggerEnter(*collider);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(sorry->activeSelf());
  EXPECT_FALSE(question->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  view->ClosePanel();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  Frames(50);  // 1 s
  trigger->OnTriggerEnter(*collider);
  EXPECT_FALSE(panel->activeSelf()) << "within the cooldown";
  // Together with the 50 frames before, this is 160 frames or 3.2 s after the first entry and 2.2
  // s after the refused one, so the fence answers again.
  Frames(110);
  trigger->OnTriggerEnter(*collider);
  EXPECT_TRUE(sorry->activeSelf());
  EXPECT_TRUE(requests.empty());
}

TEST_F(BundleTest, PanelStates) {
  int yes = 0;
  view->OpenQuestionPanel([&] { ++yes; });
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(question->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  // The two callbacks add different amounts, so the count tells them apart: 1 means the first was
  // kept, 100 that it was replaced and 101 that both ran.
  view->OpenQuestionPanel([&] { yes += 100; });  // ignored while open
  view->ContentNotAvailable();                   // so is this
  EXPECT_FALSE(sorry->activeSelf());
  view->AcceptDownload();
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(question->activeSelf());
  EXPECT_TRUE(progress->activeSelf());
  view->LoadingFailed();
  EXPECT_FALSE(progress->activeSelf());
  EXPECT_TRUE(fail->activeSelf());
  view->ClosePanel();
  for (GameObject* w : {panel, question, progress, fail, sorry}) EXPECT_FALSE(w->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(view->panelIsOpen);
  // Closed, failure and success change nothing.
  view->LoadingFailed();
  view->LoadingSucessfull();
  EXPECT_FALSE(fail->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// Accepted at the fence and matching its checksum: the panel closes, the game resumes and the
// fence offers nothing more.
TEST_F(BundleTest, ASuccessfulDownloadClosesThePanelAndIsRemembered) {
  remote.allowed = true;
  remote.checksum = kAbcSha;
  Frames(1);
  trigger->OnTriggerEnter(*collider);
  ASSERT_TRUE(question->activeSelf());
  view->AcceptDownload();
  Frames(1);
  ASSERT_EQ(requests, std::vector<std::string>{"https://bundles.example/airport@3"});
  EXPECT_EQ(remote.labels, std::vector<int>{32});
  Complete();
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "The bundle was load"), 1);
  EXPECT_TRUE(manager->alreadyLoad);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // 200 frames are 4 s, longer than the 3.2 s after which the fence answers again in the cooldown
  // test. The panel staying shut therefore comes from the remembered download.
  Frames(200);
  trigger->OnTriggerEnter(*collider);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(BundleTest, ABundleThatDoesNotMatchItsChecksumIsRefused) {
  remote.allowed = true;
  struct Case {
    std::string checksum, fetchError, logged;
  };
  // The first checksum keeps its length and differs in two leading digits, the second is empty,
  // and the third is right but the fetch itself fails.
  const Case cases[] = {
      {"00" + std::string(kAbcSha).substr(2), "", "does not match its checksum"},
      {"", "", "has no checksum in remote configuration"},
      {kAbcSha, "HTTP 404", "HTTP 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    log.Clear();
    remote.checksum = c.checksum;
    // Opening the panel directly skips the fence and its cooldown. The same manager serves the
    // three cases, so a refused download must leave it able to start again.
    view->OpenQuestionPanel([this] { manager->StartDownload(); });
    view->AcceptDownload();
    Frames(1);
    Complete(c.fetchError);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, c.logged), 1);
    EXPECT_EQ(LogCount(engine::LogLevel::Info, "The bundle was load"), 0);
    EXPECT_FALSE(manager->alreadyLoad);
    EXPECT_TRUE(fail->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // A question is ignored while the panel is open, so without this the next case would never
    // start its download.
    view->ClosePanel();
  }
}

TEST_F(BundleTest, TheAutomaticDownloadStartsFiveSecondsInOnlyWhenAllowed) {
  Frames(300);  // 6 s, flag off
  EXPECT_TRUE(requests.empty());
  // The reset destroys the fixture's objects, so view, manager and trigger must not be used below.
  // The remote and the fetch hook live outside the world and keep working.
  engine::World::Reset();
  remote.allowed = true;
  remote.checksum = kAbcSha;
  auto* m = GameObject::Create("Bundle")->AddComponent<DownloadBundleManager>();
  EXPECT_EQ(DownloadBundleManager::Instance(), m);
  Frames(240);  // 4.8 s
  EXPECT_TRUE(requests.empty());
  // 240 and 15 frames make 5.1 s, just past the five second mark, and exactly one request has gone
  // out by then.
  Frames(15);
  ASSERT_EQ(requests.size(), 1u);
  Complete();
  EXPECT_TRUE(m->alreadyLoad);
}
