#include "engine/platform/preference_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

enum ValueType : int { kInt = 1, kFloat = 2, kString = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Why an open attempt failed: the file holds something that is not our store, or it could not be
// used at all (permissions, locked, missing folder).
enum class OpenFailure { None, NotAStore, Unusable };

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

fs::path FreeName(const fs::path& base) {
  std::error_code ec;
  if (!fs::exists(base, ec)) return base;
  for (int i = 2;; ++i) {
    fs::path p = base.string() + "-" + std::to_string(i);
    if (!fs::exists(p, ec)) return p;
  }
}

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
}  // namespace

struct PreferenceStore::Impl {
  fs::path file;
  mutable std::mutex mu;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  bool inTransaction = false;
  bool persistent = false;
  // Errors met under the lock, logged after it is released (log listeners may use the store).
  mutable std::string deferred;

  void Defer(std::string message) const {
    if (!deferred.empty()) deferred += "\n";
    deferred += message;
  }
  void Report() const {
    std::string message;
    {
      std::lock_guard<std::mutex> lock(mu);
      message.swap(deferred);
    }
    if (!message.empty()) Log::Error(message);
  }

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt** s : {&upsert, &select, &remove, &removeAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    inTransaction = false;
  }

  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql, int* rcOut = nullptr) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rcOut) *rcOut = rc;
    return rc == SQLITE_OK;
  }

  // Opens path and prepares the statements; on failure closes again and says why.
  OpenFailure TryOpen(const std::string& path, std::string& error) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
      error = Message();
      OpenFailure f = IsCorruption(code) ? OpenFailure::NotAStore : OpenFailure::Unusable;
      Close();
      return f;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // Nothing is written before the file is known to be a sound store (the bad file is kept as
    // it was). The check reads the header, so a file that is not a database fails here.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(check, 0);
      verdict = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
      error = "integrity check failed: " + verdict;
      Close();
      return OpenFailure::NotAStore;
    }
    // A table "prefs" of another shape fails to prepare below, before anything is written.
    if (!Exec(kSchema, &rc)) return fail(rc);
    struct { sqlite3_stmt** stmt; const char* sql; } statements[] = {
        {&upsert,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
      rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) {
        error = Message();
        Close();
        return OpenFailure::NotAStore;
      }
    }
    if (!Exec("PRAGMA journal_mode=WAL", &rc)) return fail(rc);
    if (!Exec("PRAGMA synchronous=FULL", &rc)) return fail(rc);
    return OpenFailure::None;
  }

  // Moves the unreadable file (and its write-ahead log) aside; returns the copy's name.
  fs::path Quarantine() {
    std::error_code ec;
    fs::path copy = FreeName(file.string() + ".corrupt-" + Timestamp());
    fs::rename(file, copy, ec);
    if (ec) return {};
    fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, copy.string() + "-wal", ec);
    fs::remove(file.string() + "-shm", ec);
    return copy;
  }

  void Open() {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string error;
    OpenFailure f = TryOpen(file.string(), error);
    if (f == OpenFailure::None) {
      persistent = true;
      return;
    }
    if (f == OpenFailure::NotAStore) {
      fs::path copy = Quarantine();
      if (!copy.empty()) {
        Log::Error("Preference store " + file.string() + " is unreadable (" + error +
                   "); kept it as " + copy.string() + " and started a fresh store");
        std::string again;
        if (TryOpen(file.string(), again) == OpenFailure::None) {
          persistent = true;
          return;
        }
        error = again;
      }
    }
    Log::Error("Preference store " + file.string() + " cannot be opened (" + error +
               "); values are kept in memory for this run");
    TryOpen(":memory:", error);
  }

  bool Begin() {
    if (inTransaction || !db) return true;
    if (!Exec("BEGIN IMMEDIATE")) {
      // Without a transaction each write commits on its own.
      Defer("Preference store: cannot start a transaction: " + Message());
      return false;
    }
    inTransaction = true;
    return true;
  }

  bool Run(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    Defer(std::string("Preference store: cannot ") + what + " \"" + std::string(key) + "\": " +
          Message());
    return false;
  }

  void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  template <typename BindValue>
  void Put(std::string_view key, int type, BindValue bindValue) {
    {
      std::lock_guard<std::mutex> lock(mu);
      if (!upsert) return;
      Begin();
      BindKey(upsert, key);
      sqlite3_bind_int(upsert, 2, type);
      bindValue(upsert);
      Run(upsert, key, "write");
    }
    Report();
  }

  // Runs f(value column) when key holds a value of the type; otherwise returns false.
  template <typename F>
  bool Get(std::string_view key, int type, F f) const {
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(mu);
      if (!select) return false;
      auto* stmt = select;
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == type) found = f(stmt);
      else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Defer("Preference store: cannot read \"" + std::string(key) + "\": " + Message());
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    Report();
    return found;
  }
};

PreferenceStore::PreferenceStore(fs::path file) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->Open();
}

PreferenceStore::~PreferenceStore() { Save(); }

void PreferenceStore::SetInt(std::string_view key, int value) {
  impl_->Put(key, kInt, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  int out = defaultValue;
  impl_->Get(key, kInt, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return false;
    sqlite3_int64 v = sqlite3_column_int64(s, 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  });
  return out;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  // SQLite keeps NaN as NULL; a NULL float reads back as NaN.
  impl_->Put(key, kFloat, [value](sqlite3_stmt* s) {
    if (std::isnan(value)) sqlite3_bind_null(s, 3);
    else sqlite3_bind_double(s, 3, static_cast<double>(value));
  });
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  float out = defaultValue;
  impl_->Get(key, kFloat, [&](sqlite3_stmt* s) {
    int t = sqlite3_column_type(s, 1);
    if (t == SQLITE_NULL) out = std::numeric_limits<float>::quiet_NaN();
    else if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) out = static_cast<float>(sqlite3_column_double(s, 1));
    else return false;
    return true;
  });
  return out;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  impl_->Put(key, kString, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string out(defaultValue);
  impl_->Get(key, kString, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return false;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    return true;
  });
  return out;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto* stmt = impl_->select;
  if (!stmt) return false;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return found;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (!impl_->remove) return;
    impl_->Begin();
    impl_->BindKey(impl_->remove, key);
    impl_->Run(impl_->remove, key, "delete");
  }
  impl_->Report();
}

void PreferenceStore::DeleteAll() {
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (!impl_->removeAll) return;
    impl_->Begin();
    impl_->Run(impl_->removeAll, "*", "delete");
  }
  impl_->Report();
}

bool PreferenceStore::Save() {
  bool ok = true;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (!impl_->inTransaction) return true;
    if (impl_->Exec("COMMIT")) {
      impl_->inTransaction = false;
    } else {
      ok = false;
      impl_->Defer("Preference store " + impl_->file.string() + ": cannot save: " + impl_->Message());
      // SQLite may have rolled the transaction back itself; then nothing is pending any more.
      if (sqlite3_get_autocommit(impl_->db)) impl_->inTransaction = false;
    }
  }
  impl_->Report();
  return ok;
}

const fs::path& PreferenceStore::file() const { return impl_->file; }
bool PreferenceStore::IsPersistent() const { return impl_->persistent; }

}  // namespace engine
