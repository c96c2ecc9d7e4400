/*
 * Drives scene loading and unloading frame by frame. A test requests a change, runs Frames to let
 * it take effect, then looks at the active scene, the objects reachable through Find and the
 * events received by listeners. Some tests use the fixture's content, others write a temporary
 * content folder and point the data root at it before loading. Failed loads are judged by their
 * log messages and by the previous scene staying as it was.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/content/scene_manager.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/engine/platform/temp_folder.h"

namespace {
using namespace content_test;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

class SceneManagerTest : public ContentTest {};

TEST_F(SceneManagerTest, LoadTakesEffectAtTheEndOfTheFrameWithFieldsAndReferences) {
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Add([&](engine::Scene& s, LoadSceneMode m) {
    loaded.push_back(s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
  });
  SceneManager::LoadScene("Town");
  // The request is only queued here: the old scene stays active and no object of Town exists until
  // a frame has run.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled");
  EXPECT_EQ(Find("Player"), nullptr);
  Frames(1);
  ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Town");
  EXPECT_EQ(loaded, std::vector<std::string>{"Town single"});
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  GameObject* player = Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 8);
  EXPECT_FALSE(player->isTemplate());
  EXPECT_EQ(player->scene(), SceneManager::GetActiveScene());
  EXPECT_EQ(player->transform()->localPosition(), engine::Vector3(1, 2, 3));
  auto* mover = player->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->speed, 3.5f);
  EXPECT_EQ(mover->mode, MoveMode::Run);
  GameObject* boss = Find("Enemies/Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(boss->activeSelf());
  // The target is inactive, yet the reference to it must still be resolved.
  EXPECT_EQ(mover->target.get(), boss);
  ASSERT_NE(mover->spinner.get(), nullptr);
  // Boss carries more than one Spinner and the reference means the second, so resolving to the
  // first component of the type would fail here. The value of turns confirms that this component
  // got its own fields.
  EXPECT_EQ(mover->spinner.get(), boss->GetComponents<Spinner>()[1]);
  EXPECT_EQ(mover->spinner->turns, 2);
  // Templates and assets by resource path are the shared resources.
  ASSERT_NE(mover->bullet.get(), nullptr);
  EXPECT_TRUE(mover->bullet->isTemplate());
  EXPECT_EQ(mover->bullet.get(), engine::Resources::Load<GameObject>("Prefabs/Bullet"));
  ASSERT_NE(mover->item.get(), nullptr);
  EXPECT_EQ(mover->item->price, 120);
  // Following upgrade twice leads back to the starting item, which shows that both ends of the
  // cycle point at the shared assets and not at copies.
  EXPECT_EQ(mover->item->upgrade->upgrade.get(), mover->item.get());
  EXPECT_EQ(mover->item->prefab.get(), mover->bullet.get());
  ASSERT_EQ(mover->waypoints.size(), 2u);
  EXPECT_EQ(mover->waypoints[1].z, 2.0f);
  EXPECT_EQ(mover->tint.g, 0.5f);
  EXPECT_FALSE(Find("Player/Camera")->GetComponent<Spinner>()->enabled());
  // Woken only where active; the inactive boss sleeps.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Awake Camera"), Journal().end());
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "Awake Boss"), Journal().end());
}

TEST_F(SceneManagerTest, CallListsCallNamedMethodsInOrder) {
  SceneManager::LoadScene("Town");
  Frames(1);
  auto* clicker = Find("Button")->GetComponent<Clicker>();
  ASSERT_NE(clicker, nullptr);
  ASSERT_EQ(clicker->onClick.size(), 2u);
  // The list has two entries: one spins the first Spinner of Boss, the other the Spinner of
  // Camera. Boss is inactive, which does not stop the call.
  clicker->onClick.Invoke();
  auto bossSpinners = Find("Enemies/Boss")->GetComponents<Spinner>();
  EXPECT_EQ(bossSpinners[0]->spins, 1);
  EXPECT_EQ(bossSpinners[1]->spins, 0);
  EXPECT_EQ(Find("Player/Camera")->GetComponent<Spinner>()->spins, 1);

  // A destroyed target is reported and the other calls still run.
  test_support::LogCapture log;
  // Camera is a child of Player and is destroyed with it, so one entry loses its target. The count
  // of the first Boss spinner going from 1 to 2 shows that the other entry still ran.
  engine::Object::DestroyImmediate(Find("Player"));
  clicker->onClick.Invoke();
  EXPECT_EQ(bossSpinners[0]->spins, 2);
  EXPECT_TRUE(log.Contains("its object was destroyed"));
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesAndKeepsObjectsMarkedToStay) {
  std::vector<std::string> events;
  SceneManager::sceneUnloaded().Add([&](const std::string& n) { events.push_back("unloaded " + n); });
  SceneManager::activeSceneChanged().Add(
      [&](const std::string& a, const std::string& b) { events.push_back("active " + a + "->" + b); });
  SceneManager::LoadScene("Town");
  Frames(1);
  // A handle is needed because Player is destroyed by the next load; it then tests false, where a
  // raw pointer would dangle. The raw keeper pointer stays usable because that object survives the
  // switch.
  engine::Handle<GameObject> player = Find("Player");
  GameObject* keeper = GameObject::Create("Keeper");
  engine::Object::DontDestroyOnLoad(keeper);
  // Drops the events of loading Town, so that the comparison below covers the switch to Shop
  // alone.
  events.clear();

  SceneManager::LoadScene("Shop");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Shop");
  // The order matters: the old scene is reported as unloaded before the change of active scene is
  // announced.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded Town", "active Town->Shop"}));
  EXPECT_FALSE(player);
  EXPECT_EQ(Find("Keeper"), keeper);
  EXPECT_EQ(Find("Counter")->GetComponent<Spinner>()->turns, 7);
}

TEST_F(SceneManagerTest, AdditiveLoadsUnloadAndActiveScene) {
  SceneManager::LoadScene("Town");
  Frames(1);
  SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // An additive load adds its scene without making it the active one.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
  ASSERT_NE(SceneManager::GetSceneByName("Shop"), nullptr);
  EXPECT_NE(Find("Player"), nullptr);

  std::vector<std::string> changed;
  SceneManager::activeSceneChanged().Add([&](const std::string& a, const std::string& b) { changed.push_back(a + "->" + b); });
  // Unlike loading, this takes effect at once: the event is expected with no frame in between.
  EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Shop")));
  EXPECT_EQ(changed, std::vector<std::string>{"Town->Shop"});

  auto op = SceneManager::UnloadSceneAsync("Shop");
  ASSERT_NE(op, nullptr);
  // Unloading is deferred like loading, so the operation is not done until a frame has run.
  EXPECT_FALSE(op->isDone());
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(Find("Counter"), nullptr);
  // Shop was the active scene, so removing it hands that role back to Town and raises the change
  // event again.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
  EXPECT_EQ(changed.back(), "Shop->Town");

  test_support::LogCapture log;
  // Town is the last loaded scene and Nowhere is not loaded. Both requests are refused with a null
  // operation and one error each.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Town"), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 2);
}

TEST_F(SceneManagerTest, UnknownNameLogsAndKeepsTheCurrentScene) {
  SceneManager::LoadScene("Town");
  Frames(1);
  test_support::LogCapture log;
  SceneManager::LoadScene("Atlantis");
  // The async form returns null for an unlisted name, so callers have to check the result before
  // awaiting it. The two frames after it show that neither request left a load queued.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Atlantis"), nullptr);
  Frames(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "Scene 'Atlantis' is not in the scene list"),
            2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
  EXPECT_NE(Find("Player"), nullptr);
}

TEST_F(SceneManagerTest, BrokenDocumentsAreRejectedWholeWithFileObjectAndField) {
  struct Case {
    const char* scene;
    // Fragments that must each appear in the log. BadReference uses two, leaving the wording
    // between them unchecked.
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"Broken", {"Broken.scene.json: line 4, column 3"}},
      {"Mistyped", {"Mistyped.scene.json: object 'Second/Deep': component 'Test.Mover': field 'speed': expected a number, got a string"}},
      {"BadReference", {"BadReference.scene.json: object 'First': component 'Test.Mover': field 'target'", "no object at path 'Nobody/Here'"}},
      {"Missing", {"Missing.scene.json: the scene document cannot be read"}},
  };
  SceneManager::LoadScene("Town");
  Frames(1);
  // Taken once, before the eight attempts (four scenes, each loaded both ways), so objects leaked
  // by one attempt would also show up in the ones after it.
  size_t objectsBefore = world().objectCount();
  for (bool async : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.scene) + (async ? " async" : ""));
      test_support::LogCapture log;
      int loadedEvents = 0;
      // The listener captures the local counter by reference, so the handle is kept to remove it
      // before the counter goes out of scope.
      auto h = SceneManager::sceneLoaded().Add([&](engine::Scene&, LoadSceneMode) { ++loadedEvents; });
      std::shared_ptr<engine::SceneLoadOperation> op;
      if (async)
        op = SceneManager::LoadSceneAsync(c.scene);
      else
        SceneManager::LoadScene(c.scene);
      // A plain load needs one frame; the extra ones leave the async form time to reach its
      // failure.
      Frames(3);
      SceneManager::sceneLoaded().Remove(h);
      for (const auto& p : c.parts) EXPECT_TRUE(log.Contains(p)) << p;
      if (op) {
        // A failed load still counts as done, so code waiting for isDone has to look at failed as
        // well.
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
      }
      EXPECT_EQ(loadedEvents, 0);
      EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
      EXPECT_EQ(SceneManager::sceneCount(), 1);
      EXPECT_NE(Find("Player"), nullptr);
      // Nothing of the rejected document stays behind (the shared bullet template and items were
      // loaded with Town already).
      EXPECT_EQ(world().objectCount(), objectsBefore);
    }
  }
}

// Content paths stay inside the content folder, also through links, and only bounded regular
// files are read.
TEST_F(SceneManagerTest, ScenePathsAndResourcesStayInsideTheContentFolder) {
  platform_test::TempFolder outside;
  platform_test::WriteAll(outside / "Secret.scene.json", R"({"objects":[{"name":"Secret"}]})");
  platform_test::WriteAll(outside / "Secret.json", "secret");
  platform_test::TempFolder dir;
  std::filesystem::create_directories(dir / "Scenes");
  std::filesystem::create_directories(dir / "Texts");
  // Three ways out of the folder are set up: a link to a scene file, a link to a text file and a
  // link to the whole outside folder.
  std::filesystem::create_symlink(outside / "Secret.scene.json", dir / "Scenes/Linked.scene.json");
  std::filesystem::create_symlink(outside / "Secret.json", dir / "Texts/Linked.json");
  std::filesystem::create_symlink(outside.path(), dir / "Out");
  // Opening a pipe for reading normally blocks until a writer appears, so the loader has to reject
  // it by file type or this test would hang.
  ASSERT_EQ(mkfifo((dir / "Scenes/Pipe.scene.json").c_str(), 0600), 0);
  {
    // The inner block closes the stream, so its buffered bytes reach the file before the resize
    // below extends it to one byte over the limit.
    std::ofstream big(dir / "Scenes/Big.scene.json");
    big << "{}";
  }
  std::filesystem::resize_file(dir / "Scenes/Big.scene.json", engine::Resources::kMaxFileBytes + 1);
  platform_test::WriteAll(dir / "Scenes/Fine.scene.json", R"({"objects":[{"name":"Fine"}]})");
  const std::string list = R"({"scenes":[
      {"name":"Fine","path":"Scenes/Fine.scene.json"},
      {"name":"Linked","path":"Scenes/Linked.scene.json"},
      {"name":"Pipe","path":"Scenes/Pipe.scene.json"},
      {"name":"Big","path":"Scenes/Big.scene.json"}]})";
  platform_test::WriteAll(dir / "scenes.json", list);
  engine::Resources::SetDataRoot(dir.path().string());

  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {"Linked", "Linked.scene.json: the scene document cannot be read (the path leads out of the content folder)"},
      {"Pipe", "Pipe.scene.json: the scene document cannot be read (not a file)"},
      {"Big", "Big.scene.json: the scene document cannot be read (the file is larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    test_support::LogCapture log;
    SceneManager::LoadScene(c.scene);
    Frames(1);
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_EQ(Find("Secret"), nullptr);
  }
  // Loading a good scene from the same folder and list shows that the refusals above came from the
  // files themselves and not from a faulty setup.
  SceneManager::LoadScene("Fine");
  Frames(1);
  EXPECT_NE(Find("Fine"), nullptr);

  // Resources follow no link out of the folder.
  {
    test_support::LogCapture log;
    EXPECT_EQ(engine::Resources::LoadText("Texts/Linked"), nullptr);
    // Here the last part of the path is an ordinary file and the link is the folder above it, so
    // looking only at the final file for a link would not be enough.
    EXPECT_EQ(engine::Resources::LoadText("Out/Secret"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "leads out of the content folder"), 2);
  }

  // A scene list naming paths outside the folder is refused whole.
  for (const char* path : {"../Secret.scene.json", "/dev/zero", "Scenes/../../x.scene.json"}) {
    SCOPED_TRACE(path);
    platform_test::WriteAll(dir / "scenes.json",
                            std::string(R"({"scenes":[{"name":"Fine","path":"Scenes/Fine.scene.json"},{"name":"Bad","path":")") +
                                path + "\"}]}");
    engine::Resources::SetDataRoot(outside.path().string());  // another root drops the cached list
    (void)SceneManager::sceneList();
    engine::Resources::SetDataRoot(dir.path().string());
    // Capture starts after the root is set, so the expected message has to come from sceneList()
    // reading the file on demand.
    test_support::LogCapture log;
    // The first entry is valid, yet one bad entry at index 1 empties the whole list.
    EXPECT_TRUE(SceneManager::sceneList().empty());
    EXPECT_TRUE(log.Contains("scenes[1]: the path '" + std::string(path) + "' is not a path inside the content folder"));
  }
}

// Routine that loads a scene asynchronously and notes when it resumes.
class Loading : public engine::Behaviour {
 public:
  // Set by Run before its first suspension, so the test can fetch it right after StartCoroutine.
  std::shared_ptr<engine::SceneLoadOperation> op;
  bool resumed = false;
  // The name is taken by value so that the coroutine frame owns it; a reference to the caller's
  // temporary would dangle after the first suspension. The name must be in the scene list, since
  // an unknown one gives a null operation that is dereferenced here.
  engine::Routine Run(std::string name) {
    op = SceneManager::LoadSceneAsync(name);
    co_await *op;
    resumed = true;
  }
};

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  platform_test::TempFolder dir;
  std::filesystem::create_directories(dir / "Scenes");
  platform_test::WriteAll(dir / "scenes.json",
                          R"({"scenes":[{"name":"Big","path":"Scenes/Big.scene.json"}]})");
  // A thousand objects make 100 groups of ten, enough work to be spread over several frames.
  platform_test::WriteAll(dir / "Scenes/Big.scene.json", engine::WriteJson(MakeSceneDocument(1000)));
  engine::Resources::SetDataRoot(dir.path().string());

  GameObject* host = GameObject::Create("Loader");
  // The single load replaces the current scene, so the host has to be kept or its coroutine would
  // never resume.
  engine::Object::DontDestroyOnLoad(host);
  auto* loading = host->AddComponent<Loading>();
  loading->StartCoroutine(loading->Run("Big"));
  auto op = loading->op;
  ASSERT_NE(op, nullptr);
  // Has to be cleared before the first frame runs, so that the load builds everything but stops
  // short of activation.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  // The limit of 40 only keeps a stuck load from looping forever. The normal way out is progress
  // reaching 0.9, the value at which a load held back from activation rests.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    progress.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Big"), nullptr);
    if (progress.back() >= 0.9f) break;
  }
  // At least three steps with the first below one half show that the building is really divided
  // among frames.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 0.5f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  Frames(2);
  EXPECT_FALSE(op->isDone());

  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
  // The scene is activated in one frame and the waiting coroutine resumes in the next, so the two
  // checks need a frame between them.
  EXPECT_FALSE(loading->resumed);
  Frames(1);
  EXPECT_TRUE(loading->resumed);
  GameObject* unit = Find("Group7/Unit3");
  ASSERT_NE(unit, nullptr);
  // MakeSceneDocument points each unit at the one before it, so Unit3 must refer to Unit2 of the
  // same group.
  EXPECT_EQ(unit->GetComponent<Mover>()->target.get(), Find("Group7/Unit2"));

  // A load still building when the world is dropped leaves nothing behind (checked by the
  // sanitizers at the fixture's reset).
  auto pending = SceneManager::LoadSceneAsync("Big", LoadSceneMode::Additive);
  Frames(3);
  EXPECT_FALSE(pending->isDone());
  EXPECT_GT(pending->progress(), 0.0f);
}

TEST_F(SceneManagerTest, FirstSceneOfTheListLoadsAtOnce) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 6);
  EXPECT_EQ(SceneManager::sceneList().front().name, "Town");
  // No frame is run afterwards: this call makes the scene active before it returns, unlike
  // LoadScene.
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
  EXPECT_NE(Find("Player"), nullptr);
}

}  // namespace
