#include "engine/platform/preference_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <variant>

#include "engine/base/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

enum ValueType : int { kInt = 1, kFloat = 2, kString = 3 };

// How long a read or a save waits for another process that holds the file.
constexpr int kBusyMilliseconds = 50;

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

// A write waiting for Save(): a value of one type, or the key's deletion.
struct PendingValue {
  bool deleted = false;
  int type = 0;
  std::variant<sqlite3_int64, double, std::string> value;
  bool isNull = false;  // a NaN float
};

struct PreferenceStore::Impl {
  fs::path file;
  mutable std::mutex mu;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  bool persistent = false;
  bool readOnly = false;
  // Writes since the last successful Save(), applied to the file in one transaction by Save(), so
  // the file is locked only while saving. Reads see them first.
  std::map<std::string, PendingValue, std::less<>> pending;
  bool pendingDeleteAll = false;
  // A failure is logged once until a save succeeds again.
  bool failureLogged = false;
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
  }

  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql, int* rcOut = nullptr) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rcOut) *rcOut = rc;
    return rc == SQLITE_OK;
  }

  // Opens path and prepares the statements; on failure closes again and says why. asReadOnly
  // opens an existing store for reading only (a read-only folder or file); uri names it by URI.
  OpenFailure TryOpen(const std::string& path, std::string& error, bool asReadOnly = false, bool uri = false) {
    int flags = asReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (uri) flags |= SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    auto fail = [&](int code) {
      error = Message();
      OpenFailure f = IsCorruption(code) ? OpenFailure::NotAStore : OpenFailure::Unusable;
      Close();
      return f;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // Another process may hold the file: wait a little, never long enough to stall a frame.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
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
    // A file that opened for writing but cannot be written (read-only file) is read only.
    if (!asReadOnly && sqlite3_db_readonly(db, "main") == 1) {
      error = "the file is read-only";
      Close();
      return OpenFailure::Unusable;
    }
    // A table "prefs" of another shape fails to prepare below, before anything is written.
    if (!asReadOnly && !Exec(kSchema, &rc)) return fail(rc);
    struct { sqlite3_stmt** stmt; const char* sql; } statements[] = {
        {&upsert,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
    };
    for (auto& st : statements) {
      rc = sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr);
      if (rc != SQLITE_OK) {
        error = Message();
        Close();
        return OpenFailure::NotAStore;
      }
    }
    if (asReadOnly) return OpenFailure::None;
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

  // An existing store that cannot be written (read-only folder or file): read it as it is.
  bool OpenReadOnly(const std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::string error;
    bool ok = TryOpen(file.string(), error, true) == OpenFailure::None;
    // A store in write-ahead-log mode needs its shared-memory file, which a read-only folder may
    // not allow; nobody can be writing it there, so read it as unchanging.
    if (!ok) ok = TryOpen("file:" + UriPath(file) + "?immutable=1", error, true, true) == OpenFailure::None;
    if (!ok) return false;
    readOnly = true;
    Log::Error("Preference store " + file.string() + " cannot be written (" + why +
               "); its values are read, changes are kept for this run only and cannot be saved");
    return true;
  }

  static std::string UriPath(const fs::path& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : fs::absolute(p).string()) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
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
    if (f == OpenFailure::Unusable && OpenReadOnly(error)) return;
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

  // Under the lock.
  void Put(std::string_view key, PendingValue v) {
    auto it = pending.find(key);
    if (it == pending.end())
      pending.emplace(std::string(key), std::move(v));
    else
      it->second = std::move(v);
  }
  // The pending entry for key, if any; *erased when the key was deleted since the last save.
  const PendingValue* Pending(std::string_view key, bool* erased) const {
    auto it = pending.find(key);
    *erased = false;
    if (it == pending.end()) {
      *erased = pendingDeleteAll;
      return nullptr;
    }
    if (it->second.deleted) {
      *erased = true;
      return nullptr;
    }
    return &it->second;
  }

  bool Step(sqlite3_stmt* stmt, std::string& error) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    error = Message();
    return false;
  }

  void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  // Writes the pending changes in one transaction; under the lock. False with error when the file
  // could not take them (they stay pending for the next save).
  bool Flush(std::string& error) {
    if (!Exec("BEGIN IMMEDIATE")) {
      error = Message();
      return false;
    }
    bool ok = true;
    if (pendingDeleteAll) ok = Step(removeAll, error);
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
      const PendingValue& v = it->second;
      if (v.deleted) {
        BindKey(remove, it->first);
        ok = Step(remove, error);
        continue;
      }
      BindKey(upsert, it->first);
      sqlite3_bind_int(upsert, 2, v.type);
      if (v.isNull) sqlite3_bind_null(upsert, 3);
      else if (auto* i = std::get_if<sqlite3_int64>(&v.value)) sqlite3_bind_int64(upsert, 3, *i);
      else if (auto* d = std::get_if<double>(&v.value)) sqlite3_bind_double(upsert, 3, *d);
      else {
        const std::string& t = std::get<std::string>(v.value);
        sqlite3_bind_text(upsert, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
      ok = Step(upsert, error);
    }
    if (ok && !Exec("COMMIT")) {
      ok = false;
      error = Message();
    }
    if (!ok) {
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
      return false;
    }
    pending.clear();
    pendingDeleteAll = false;
    return true;
  }

  // Runs f(value column) when key holds a value of the type; otherwise returns false.
  template <typename F, typename P>
  bool Get(std::string_view key, int type, F f, P fromPending) const {
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(mu);
      bool erased = false;
      if (const PendingValue* p = Pending(key, &erased)) return p->type == type && fromPending(*p);
      if (erased || !select) return false;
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

PreferenceStore::~PreferenceStore() {
  // The last chance to keep the changes: wait for another holder of the file a little longer.
  if (impl_->db) sqlite3_busy_timeout(impl_->db, 1000);
  Save();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->Put(key, PendingValue{false, kInt, sqlite3_int64{value}, false});
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  int out = defaultValue;
  impl_->Get(
      key, kInt,
      [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return false;
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
      },
      [&](const PendingValue& p) {
        out = static_cast<int>(std::get<sqlite3_int64>(p.value));
        return true;
      });
  return out;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  // SQLite keeps NaN as NULL; a NULL float reads back as NaN.
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->Put(key, PendingValue{false, kFloat, static_cast<double>(value), std::isnan(value)});
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  float out = defaultValue;
  impl_->Get(
      key, kFloat,
      [&](sqlite3_stmt* s) {
        int t = sqlite3_column_type(s, 1);
        if (t == SQLITE_NULL) out = std::numeric_limits<float>::quiet_NaN();
        else if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) out = static_cast<float>(sqlite3_column_double(s, 1));
        else return false;
        return true;
      },
      [&](const PendingValue& p) {
        out = p.isNull ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(std::get<double>(p.value));
        return true;
      });
  return out;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->Put(key, PendingValue{false, kString, std::string(value), false});
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string out(defaultValue);
  impl_->Get(
      key, kString,
      [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return false;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
        return true;
      },
      [&](const PendingValue& p) {
        out = std::get<std::string>(p.value);
        return true;
      });
  return out;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  bool erased = false;
  if (impl_->Pending(key, &erased)) return true;
  auto* stmt = impl_->select;
  if (erased || !stmt) return false;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return found;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->Put(key, PendingValue{true, 0, sqlite3_int64{0}, false});
}

void PreferenceStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->pending.clear();
  impl_->pendingDeleteAll = true;
}

bool PreferenceStore::Save() {
  bool ok = true;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    Impl& m = *impl_;
    if (m.pending.empty() && !m.pendingDeleteAll) return true;
    std::string why;
    if (m.readOnly) {
      ok = false;
      why = "the file is read-only";
    } else if (!m.persistent) {
      // Kept in memory only: applied there so that the pending list stays small.
      std::string ignored;
      if (m.db) m.Flush(ignored);
      ok = false;
      why = "the store works in memory only for this run";
    } else if (!m.Flush(why)) {
      ok = false;
      why += "; the changes are kept and saved with the next save";
    }
    if (ok) {
      m.failureLogged = false;
    } else if (!m.failureLogged) {
      m.failureLogged = true;
      m.Defer("Preference store " + m.file.string() + ": cannot save: " + why);
    }
  }
  impl_->Report();
  return ok;
}

const fs::path& PreferenceStore::file() const { return impl_->file; }
bool PreferenceStore::IsPersistent() const { return impl_->persistent; }
bool PreferenceStore::IsReadOnly() const { return impl_->readOnly; }

}  // namespace engine
