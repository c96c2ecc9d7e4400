/*
 * Checks PreferenceStore, a typed key-value store kept in an SQLite file, and the static Prefs
 * functions that use such a file in the persistent data path. Many tests write through one store
 * and read through a second one on the same file, so the values have really passed through the
 * disk. Forked children that are killed or stripped of privileges play crashes and read-only
 * installations. Raw SQLite calls judge or spoil files independently of the store, and captured
 * log lines show how often a failure was reported.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "tests/support/log_capture.h"
#include "tests/engine/platform/temp_folder.h"

using engine::LogLevel;
using engine::PreferenceStore;
using test_support::LogCapture;
using platform_test::TempFolder;

namespace {

// "ok" when SQLite finds the file sound.
std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  // Opened read-only, so the check neither creates a missing file nor changes the one it judges.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      verdict = sqlite3_errmsg(db);
    // Also reached when preparing failed, as finalizing a null statement does nothing. It has to
    // precede the close, which refuses while statements are open.
    sqlite3_finalize(stmt);
  }
  // Outside the branch because a failed open can still leave a handle to release.
  sqlite3_close(db);
  return verdict;
}

// Recognises set-aside copies by the ".corrupt-" in their names. Names with "-wal", SQLite's
// write-ahead log beside a database, are left out so that one bad database counts once.
std::vector<std::filesystem::path> CorruptCopies(const TempFolder& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos &&
        e.path().filename().string().find("-wal") == std::string::npos)
      out.push_back(e.path());
  return out;
}

}  // namespace

TEST(PreferenceStore, KeyHoldsOneTypeAndOtherTypesReadTheDefault) {
  TempFolder dir;
  PreferenceStore store(dir / "p.sqlite");
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");

  EXPECT_EQ(store.GetInt("i", -1), 5);
  // No conversion between types: the int 5 does not read as 5.0f but gives the caller's default,
  // just as a missing key does.
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "dflt"), "dflt");
  EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("s", "dflt"), "text");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  EXPECT_EQ(store.GetString("missing"), "");

  // Writing another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST(PreferenceStore, ExtremeValuesRoundTripThroughTheFile) {
  TempFolder dir;
  // Values that a careless conversion would alter: 0.1f has no exact binary form, -0.0f differs
  // from zero in its sign alone, and denorm_min is the smallest positive float.
  const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // The explicit length 3 keeps the NUL inside the second string, which would otherwise end after
  // the a.
  const std::string strings[] = {"", std::string("a\0b", 3), "\xc3\xa9 \xe2\x82\xac", std::string(100000, 'x')};
  {
    // The inner scope destroys this store before the file is opened again, so the values below
    // come from the file.
    PreferenceStore store(dir / "p.sqlite");
    for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) store.SetString("s" + std::to_string(i), strings[i]);
    // Kept apart from the array because NaN is unequal to itself, so EXPECT_EQ would fail even on
    // a correct round trip.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(dir / "p.sqlite");
  for (size_t i = 0; i < std::size(floats); ++i) {
    // The default occurs nowhere in the array, so a key that was lost cannot pass for a stored
    // value.
    float v = store.GetFloat("f" + std::to_string(i), 12345.0f);
    EXPECT_EQ(v, floats[i]) << i;
    // Since -0.0f == 0.0f holds, a lost sign would get past the comparison above.
    EXPECT_EQ(std::signbit(v), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(store.GetString("s" + std::to_string(i), "dflt"), strings[i]) << i;
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

TEST(PreferenceStore, KeysAreDataNeverSql) {
  TempFolder dir;
  // Quotes, placeholders, wildcards and an embedded NUL: pasted into a statement, such keys could
  // break it, match other rows or be cut short.
  const std::string keys[] = {
      "'; DROP TABLE prefs; --", "\" OR 1=1 --", "key?", "?1", "%_", std::string("nul\0key", 7),
      "", "\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87", "v1_3_SkipTraining",
  };
  {
    PreferenceStore store(dir / "p.sqlite");
    // The values 100, 101 and so on tie a key to its index, so two keys that got mixed up show as
    // a wrong number.
    for (size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
    store.Save();
  }
  PreferenceStore store(dir / "p.sqlite");
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_TRUE(store.HasKey(keys[i])) << i;
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  }
  // The key with an embedded NUL is not its prefix.
  EXPECT_FALSE(store.HasKey("nul"));
  // Deleting the key that reads like an SQL command must remove that one entry and leave its
  // neighbours alone.
  store.DeleteKey(keys[0]);
  EXPECT_FALSE(store.HasKey(keys[0]));
  EXPECT_TRUE(store.HasKey(keys[1]));
}

TEST(PreferenceStore, DeletionsAreDurableAfterSave) {
  TempFolder dir;
  {
    PreferenceStore store(dir / "p.sqlite");
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.Save();
    // The key is already in the file from the save before, so this deletion has to remove a stored
    // entry and not just cancel a pending write.
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    store.Save();
  }
  {
    PreferenceStore store(dir / "p.sqlite");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    // These entries were written by an earlier store, so clearing has to reach what is in the file
    // as well as what was set in this run.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.Save();
  }
  PreferenceStore store(dir / "p.sqlite");
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
}

// A child writes and saves, writes more without saving, and is killed: the parent finds exactly
// the saved values in a sound file.
TEST(PreferenceStore, KilledProcessKeepsEverySavedWriteAndLosesOnlyUnsaved) {
  TempFolder dir;
  const auto file = dir / "p.sqlite";
  // The child reports through this pipe, so that the kill comes after its save and after its
  // unsaved changes.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The store is opened after the fork because an SQLite connection must not be carried across
  // one.
  if (pid == 0) {
    PreferenceStore store(file);
    store.SetInt("kept_int", 42);
    store.SetFloat("kept_float", 0.75f);
    store.SetString("kept_string", "saved");
    store.SetInt("to_delete", 1);
    store.Save();
    store.SetInt("kept_int", -1);          // overwrite, unsaved
    store.DeleteKey("kept_string");        // delete, unsaved
    store.SetString("unsaved", "lost");    // new key, unsaved
    // 500 values of 200 bytes put about 100 KB behind the unsaved changes, enough for an early
    // write to the file to show up.
    for (int i = 0; i < 500; ++i) store.SetString("bulk" + std::to_string(i), std::string(200, 'b'));
    if (write(ready[1], "r", 1) != 1) _exit(1);
    // Keeps the store alive until the kill, so its destructor does not run.
    for (;;) pause();
  }
  // With the parent's write end closed, the read below returns 0 if the child dies early instead
  // of blocking for good.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  // SIGKILL cannot be caught, so no cleanup in the child gets a chance to save.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  LogCapture log;
  {
    PreferenceStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    // 42 and not -1, since the overwrite followed the save. The deletion of kept_string is lost in
    // the same way.
    EXPECT_EQ(store.GetInt("kept_int"), 42);
    EXPECT_EQ(store.GetFloat("kept_float"), 0.75f);
    EXPECT_EQ(store.GetString("kept_string"), "saved");
    EXPECT_TRUE(store.HasKey("to_delete"));
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_FALSE(store.HasKey("bulk0"));
  }
  EXPECT_EQ(IntegrityOf(file), "ok");
  // Recovering from a killed process is normal operation: it logs no error and sets no file aside
  // as corrupt.
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
  EXPECT_TRUE(CorruptCopies(dir).empty());
}

// A child saves a rising counter as fast as it can and reports each saved value; killed at an
// arbitrary moment, the file holds at least the last reported value.
TEST(PreferenceStore, KillDuringContinuousSavesNeverLosesAReportedValue) {
  TempFolder dir;
  const auto file = dir / "p.sqlite";
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(acks[0]);
    PreferenceStore store(file);
    for (int i = 1;; ++i) {
      // Both keys change before one save, so the number in the text can be compared with the
      // counter afterwards; a save that kept just one of them would show.
      store.SetInt("counter", i);
      store.SetString("text", "value " + std::to_string(i));
      store.Save();
      // Sent after Save() has returned, so a number in the pipe is one whose save came first.
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(acks[1]);
  int last = 0;
  // The child counts up from 1, so 40 reads leave last at 40. The child may be further ahead by
  // then, as the pipe buffers its reports.
  for (int n = 0; n < 40; ++n) ASSERT_EQ(read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  close(acks[0]);

  PreferenceStore store(file);
  int counter = store.GetInt("counter");
  // More than the last report is fine: with last at 40, a counter of 43 passes if the text says
  // "value 43".
  EXPECT_GE(counter, last);
  EXPECT_EQ(store.GetString("text"), "value " + std::to_string(counter));
  EXPECT_EQ(IntegrityOf(file), "ok");
}

TEST(PreferenceStore, UnreadableFileIsKeptAsACopyAndReplaced) {
  struct Case {
    const char* name;
    // Leaves a bad file at the path where the store is about to look.
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const Case cases[] = {
      {"garbage", [](const auto& f) { platform_test::WriteAll(f, "this is not a database\n" + std::string(5000, '\x7f')); }},
      {"truncated",
       [](const auto& f) {
         {
           // Builds a real database first; the scope closes it before its bytes are read and cut
           // in half.
           PreferenceStore s(f);
           for (int i = 0; i < 300; ++i) s.SetString(std::string("k").append(std::to_string(i)), std::string(100, 'v'));
         }
         std::string bytes = platform_test::ReadAll(f);
         // Above 8192 bytes, the remaining half is still more than 4096, so the file begins like a
         // genuine database and breaks off later.
         ASSERT_GT(bytes.size(), 8192u);
         platform_test::WriteAll(f, bytes.substr(0, bytes.size() / 2));
       }},
      {"foreign schema",
       [](const auto& f) {
         // A sound database whose prefs table has other columns. SQLite itself finds nothing
         // wrong, so the store has to notice the schema.
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir / "p.sqlite";
    c.spoil(file);
    // Read before the store touches the file, to be compared with the copy byte for byte.
    const std::string bad = platform_test::ReadAll(file);

    LogCapture log;
    {
      PreferenceStore store(file);
      // The store must carry on with a new, empty file at the same path. In the truncated case k0
      // was among the original keys and is gone.
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("k0"));
      store.SetInt("fresh", 1);
      EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "is unreadable"), 1);
    EXPECT_TRUE(log.Contains(file.string()));
    auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(platform_test::ReadAll(copies[0]) == bad) << "the copy differs from the bad file";
    EXPECT_TRUE(log.Contains(copies[0].string()));
    EXPECT_EQ(IntegrityOf(file), "ok");
    // Reopening must find the replacement sound and the saved value in it, without another
    // recovery.
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("fresh"), 1);
  }
}

TEST(PreferenceStore, FileThatCannotBeOpenedLeavesItUntouchedAndWorksInMemory) {
  TempFolder dir;
  const auto file = dir / "p.sqlite";
  std::filesystem::create_directory(file);  // a folder where the file should be
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot be opened"), 1);
  store.SetInt("a", 3);
  EXPECT_EQ(store.GetInt("a"), 3);
  // Nothing reached a file: the save says so, and says it once.
  EXPECT_FALSE(store.Save());
  store.SetInt("a", 4);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 4);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot save"), 1);
  // A path that cannot be opened is treated differently from an unreadable file: it is neither
  // replaced nor set aside as a copy.
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(CorruptCopies(dir).empty());
}

// Another process holds the file's write lock: saving neither waits for seconds nor loses the
// changes; they are written by the first save after the lock is released.
TEST(PreferenceStore, StoreHeldByAnotherProcessFailsTheSaveQuicklyAndKeepsTheChanges) {
  TempFolder dir;
  const auto file = dir / "p.sqlite";
  LogCapture log;
  {
    PreferenceStore store(file);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());

    // A second connection stands in for the other process, since SQLite's locks hold between
    // connections as well.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Takes the write lock at once instead of at the first write, and holds it until the COMMIT
    // below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto start = std::chrono::steady_clock::now();
    store.SetInt("a", 2);
    store.SetString("b", "pending");
    EXPECT_FALSE(store.Save());
    // The key is 1 in the file, was then set to 2 and is now deleted. The save that finally
    // succeeds has to apply the last of these states.
    store.DeleteKey("a");
    EXPECT_FALSE(store.Save());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);  // it waited 5 s for the lock twice per write
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "pending");
    // Two saves have failed by now, yet the log holds a single message.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot save"), 1);

    // The transaction changed nothing, so committing it just releases the lock.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No setter ran since the failures, so this save has to write the changes they left pending.
    EXPECT_TRUE(store.Save());
  }
  PreferenceStore again(file);
  EXPECT_FALSE(again.HasKey("a"));
  EXPECT_EQ(again.GetString("b"), "pending");
}

// An existing store in a folder the process cannot write is read; changes last for the run and
// saving them fails. Run as an unprivileged child, since root may write anywhere.
TEST(PreferenceStore, StoreInAReadOnlyFolderIsReadAndRefusesToSave) {
  TempFolder dir;
  const auto folder = dir / "ro";
  std::filesystem::create_directory(folder);
  const auto file = folder / "p.sqlite";
  {
    PreferenceStore store(file);
    store.SetInt("a", 5);
    store.SetString("s", "kept");
    ASSERT_TRUE(store.Save());
  }
  using std::filesystem::perms;
  // The child may run as another user, who needs read and search rights here to get to the folder
  // inside.
  std::filesystem::permissions(dir.path(), perms::owner_all | perms::others_read | perms::others_exec |
                                               perms::group_read | perms::group_exec);
  // Without write permission on the folder, SQLite cannot create its journal files next to the
  // database either.
  std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::others_read |
                                           perms::others_exec | perms::group_read | perms::group_exec);
  std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group is dropped first, because after setuid the process may no longer change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    LogCapture log;
    PreferenceStore store(file);
    // Each check has its own exit code, because a gtest failure recorded in the child would not
    // reach the parent. A status of 14, for instance, means that Save() claimed success.
    if (!store.IsReadOnly() || store.IsPersistent()) _exit(11);
    if (store.GetInt("a") != 5 || store.GetString("s") != "kept") _exit(12);
    store.SetInt("a", 6);
    if (store.GetInt("a") != 6) _exit(13);
    if (store.Save()) _exit(14);
    if (log.Count(LogLevel::Error, "cannot be written") != 1) _exit(15);
    if (log.Count(LogLevel::Error, "cannot save: the file is read-only") != 1) _exit(16);
    // _exit runs no destructors, so the child's copy of dir is not destroyed while the parent
    // still uses the folder.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Gives the owner write access again, without which the folder's contents could not be deleted.
  std::filesystem::permissions(folder, perms::owner_all);
  PreferenceStore store(file);
  // The child's 6 existed in its memory alone; the file still has 5.
  EXPECT_EQ(store.GetInt("a"), 5);
}

TEST(Prefs, UsesOneFileInThePersistentDataPathAndFollowsItsChange) {
  TempFolder first, second;
  engine::Platform::SetPersistentDataPath(first.path());
  engine::Prefs::SetInt("n", 1);
  EXPECT_TRUE(engine::Prefs::Save());
  EXPECT_TRUE(std::filesystem::exists(first / engine::Prefs::kFileName));

  // A changed path must lead to another file, so the key saved in the first folder is not seen
  // here.
  engine::Platform::SetPersistentDataPath(second.path());
  EXPECT_FALSE(engine::Prefs::HasKey("n"));
  engine::Prefs::SetInt("n", 2);
  // No Save() comes before this, yet the 2 is expected again below, so closing has to write
  // pending changes.
  engine::Prefs::Close();

  engine::Platform::SetPersistentDataPath(first.path());
  // Going back finds 1 here and 2 in the second folder, so neither file took over the other's
  // value.
  EXPECT_EQ(engine::Prefs::GetInt("n"), 1);
  engine::Platform::SetPersistentDataPath(second.path());
  EXPECT_EQ(engine::Prefs::GetInt("n"), 2);
  // Closed before the path is cleared and the temporary folders go out of scope, so later tests do
  // not inherit an open store.
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath({});
}
