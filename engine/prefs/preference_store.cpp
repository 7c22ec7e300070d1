/*
 * Keeps typed preferences in a map and mirrors changes to a SQLite table as they are made. Getters
 * read the map alone; the file is read when TryOpen runs. OpenFile prepares the connection and
 * calls Load. Bad content leads to one MoveAside and one more attempt, while other trouble leaves
 * the file alone. Without an open file the statement handles are null, and the same calls work in
 * memory only. Store opens the process-wide instance on its first call, with the data directory in
 * force at that moment.
 */
#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"

namespace brindle::prefs {
namespace {

// Type tags of the `type` column. Stored files depend on these numbers.
enum Tag : int { TagInt = 0, TagFloat = 1, TagString = 2 };

// Anything bigger than this makes SQLite refuse the row, so a hostile file cannot make us hold a
// gigabyte string while we look at it. Rows between MaxStringBytes and this are read and dropped.
constexpr int SqliteLengthLimit = 4 << 20;
// Skipped rows are logged singly up to this number; beyond it one closing line gives the total.
constexpr int MaxSkipLogLines = 8;

// Keys in log lines: bounded and printable, whatever the file held.
std::string Printable(std::string_view key) {
    constexpr std::size_t shown = 64;
    std::string out;
    for (char c : key.substr(0, shown)) {
        // Works on bytes, so a letter that takes two bytes in UTF-8 shows as two question marks.
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    if (key.size() > shown) out += "...";
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // Sixteen characters and the terminator fit the buffer, and the text has no slash or colon, so
    // it can be part of a file name.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A problem while opening: the SQLite code decides whether the file itself is at fault.
struct OpenError {
    int code = SQLITE_OK;
    std::string message;
};

bool Exec(sqlite3* db, const char* sql, OpenError& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    // sqlite3_exec may fail without setting a message; the generic text for the code stands in
    // then. The text is copied before SQLite's own buffer is freed below.
    error = {rc, std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc))};
    sqlite3_free(message);
    return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, OpenError& error) {
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc == SQLITE_OK) return true;
    // The message belongs to the connection and is replaced by later calls on it, so it is copied
    // at once.
    error = {rc, std::string(sql) + ": " + sqlite3_errmsg(db)};
    return false;
}

// Codes that say the bytes on disk are not a usable store of ours. Anything else (locked, read-only,
// disk full) leaves the file alone: it may be fine and someone else's to keep.
bool IsBadContent(int code) {
    // The low byte is the primary code, and extended codes add detail above it: 267
    // (SQLITE_CORRUPT_VTAB) masks to 11, which is SQLITE_CORRUPT.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // schema that is not ours
        case SQLITE_MISMATCH:
        case SQLITE_CANTOPEN:  // only reached when the path exists but is no file
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

bool SameValue(const auto& a, const auto& b) {
    // Values of different types differ even when the numbers agree, so int 1 set over float 1 is
    // written.
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so NaN equals itself and -0 differs from 0.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

PreferenceStore::~PreferenceStore() {
    Close();
}

bool PreferenceStore::TryOpen(const std::filesystem::path& directory) {
    // The old file is checkpointed and released while _path still names it. The map is emptied
    // next, so values that were held in memory only are gone after a reopen.
    Close();
    _values.clear();
    _writeFailing = false;
    _path = directory / FileName;

    std::error_code fsError;
    // An existing directory is no error, which is why the error code is tested and not the
    // returned bool.
    std::filesystem::create_directories(directory, fsError);
    if (fsError) {
        core::LogError("PreferenceStore::TryOpen(): cannot create " + directory.string() + ": " +
                       fsError.message() + "; preferences are kept in memory only this session");
        return false;
    }

    std::string error;
    const OpenResult first = OpenFile(error);
    if (first == OpenResult::Opened) return true;
    if (first == OpenResult::Unavailable) {
        core::LogError("PreferenceStore::TryOpen(): " + error +
                       "; the file is left as it is and preferences are kept in memory only this session");
        return false;
    }
    MoveAside(error);
    // There is a single retry. If the bad file could not be moved, this attempt meets it again and
    // fails, and the store goes on in memory.
    if (OpenFile(error) == OpenResult::Opened) return true;
    core::LogError("PreferenceStore::TryOpen(): cannot create a fresh " + _path.string() + ": " + error +
                   "; preferences are kept in memory only this session");
    return false;
}

PreferenceStore::OpenResult PreferenceStore::OpenFile(std::string& errorText) {
    const std::filesystem::path path = _path;
    OpenError error;
    // Every failure after this point leaves through here, so a half-opened store ends with no
    // handles and no half-loaded values.
    auto fail = [&](bool badContent) {
        errorText = path.string() + ": " + error.message;
        CloseHandles();
        _values.clear();
        return badContent ? OpenResult::BadContent : OpenResult::Unavailable;
    };

    std::error_code fsError;
    // symlink_status does not follow links, so a symlink at this path counts as not a regular file
    // and is moved aside itself, with its target untouched. A missing file passes and is created
    // by the open below.
    const auto status = std::filesystem::symlink_status(path, fsError);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = {SQLITE_CANTOPEN, "exists but is not a regular file"};
        return fail(true);
    }

    const int openRc =
        sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) {
        // SQLite usually returns a handle even when the open fails. It holds the message, and fail
        // closes it.
        error = {openRc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(openRc)};
        // At this point SQLITE_CANTOPEN can come from permissions or the directory, so it is taken
        // out of the bad-content codes and the file stays where it is.
        return fail(IsBadContent(openRc) && openRc != SQLITE_CANTOPEN);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_limit(_db, SQLITE_LIMIT_LENGTH, SqliteLengthLimit);
    // Waits up to 200 milliseconds for a lock held by another connection before a call gives up as
    // busy.
    sqlite3_busy_timeout(_db, 200);
    // The file may come from anywhere: no schema-defined code runs with our privileges.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    // SQLite puts off reading the file until it is needed, so a file that is no database can pass
    // the open and fail here.
    if (!Exec(_db, "PRAGMA journal_mode=WAL", error)) return fail(IsBadContent(error.code));
    // In WAL mode this syncs at checkpoints and not at every commit: a power cut may lose the
    // latest writes but does not corrupt the file.
    if (!Exec(_db, "PRAGMA synchronous=NORMAL", error)) return fail(IsBadContent(error.code));

    sqlite3_stmt* check = nullptr;
    // The argument stops the check at the first problem. A sound file gives one row holding "ok".
    if (!Prepare(_db, "PRAGMA quick_check(1)", &check, error)) return fail(IsBadContent(error.code));
    const int checkRc = sqlite3_step(check);
    std::string verdict;
    if (checkRc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // The text belongs to the statement and goes away with sqlite3_finalize, so it is copied
        // first.
        verdict = text ? text : "";
    } else {
        error = {checkRc, sqlite3_errmsg(_db)};
    }
    sqlite3_finalize(check);
    if (checkRc != SQLITE_ROW) return fail(IsBadContent(error.code));
    if (verdict != "ok") {
        error = {SQLITE_CORRUPT, "integrity check failed: " + Printable(verdict)};
        return fail(true);
    }

    if (!Exec(_db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
              error)) {
        return fail(IsBadContent(error.code));
    }
    // A foreign table named prefs passes the CREATE above, since it already exists. If it lacks
    // these columns, preparing fails with SQLITE_ERROR and the file is treated as bad content.
    if (!Prepare(_db,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &_upsert, error) ||
        !Prepare(_db, "DELETE FROM prefs WHERE key = ?1", &_delete, error) ||
        !Prepare(_db, "DELETE FROM prefs", &_deleteAll, error)) {
        return fail(IsBadContent(error.code));
    }

    std::string loadError;
    if (!Load(loadError)) {
        error.message = loadError;
        return fail(true);
    }
    return OpenResult::Opened;
}

// Reads row by row, so one oversized or mistyped row costs only itself.
bool PreferenceStore::Load(std::string& error) {
    // Row ids are gathered first, without touching the values. One query over all columns would
    // stop at the first oversized row and lose the rows behind it.
    std::vector<sqlite3_int64> rows;
    {
        sqlite3_stmt* list = nullptr;
        if (sqlite3_prepare_v2(_db, "SELECT rowid FROM prefs", -1, &list, nullptr) != SQLITE_OK) {
            error = std::string("listing rows: ") + sqlite3_errmsg(_db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(list)) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(list, 0));
        sqlite3_finalize(list);
        if (rc != SQLITE_DONE) {
            error = std::string("listing rows: ") + sqlite3_errmsg(_db);
            return false;
        }
    }

    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs WHERE rowid = ?1", -1, &read, nullptr) !=
        SQLITE_OK) {
        error = std::string("reading rows: ") + sqlite3_errmsg(_db);
        return false;
    }
    int skipped = 0;
    auto skip = [&](std::string_view key, std::string_view why) {
        if (++skipped <= MaxSkipLogLines) {
            core::LogWarning("PreferenceStore: skipped key '" + Printable(key) + "' in " + _path.string() +
                             ": " + std::string(why));
        }
    };
    bool ok = true;
    for (const sqlite3_int64 row : rows) {
        // A statement must be reset before it can be bound again. The result repeats the previous
        // step's error, which has been dealt with, so it is ignored.
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, row);
        const int rc = sqlite3_step(read);
        // The row was deleted after the listing, for instance by another process.
        if (rc == SQLITE_DONE) continue;
        // Hit by a row over 4194304 bytes. Its key could not be read, so the log names the row id.
        if ((rc & 0xff) == SQLITE_TOOBIG) {
            skip("#" + std::to_string(row), "value too big");
            continue;
        }
        if (rc != SQLITE_ROW) {
            error = std::string("reading rows: ") + sqlite3_errmsg(_db);
            ok = false;
            break;
        }
        // Tested before sqlite3_column_text, which would turn a number into text and hide the
        // mismatch.
        if (sqlite3_column_type(read, 0) != SQLITE_TEXT) {
            skip("#" + std::to_string(row), "key is not text");
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        // The length comes from SQLite, so a zero byte inside a key does not cut it short. The
        // view points into the statement's memory and ends with the next reset, hence the copies
        // made for the map.
        const std::string_view key(keyText ? keyText : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
        if (key.size() > MaxKeyBytes) {
            skip(key, "key too long");
            continue;
        }
        const int valueType = sqlite3_column_type(read, 2);
        // A type column that is no integer becomes -1, which matches no tag, so the row ends in
        // the last branch and is skipped.
        const sqlite3_int64 tag =
            sqlite3_column_type(read, 1) == SQLITE_INTEGER ? sqlite3_column_int64(read, 1) : -1;
        if (tag == TagInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(read, 2);
            // The column holds 64 bits. A stored 2147483648 is one above a 32-bit int's maximum
            // and would change value in the cast below.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                skip(key, "int out of range");
                continue;
            }
            _values.insert_or_assign(std::string(key), static_cast<int>(v));
        } else if (tag == TagFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL; the tag tells it apart from a missing value.
            const float v = valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                     : static_cast<float>(sqlite3_column_double(read, 2));
            _values.insert_or_assign(std::string(key), v);
        } else if (tag == TagString && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(read, 2));
            if (size > MaxStringBytes) {
                skip(key, "string too long");
                continue;
            }
            _values.insert_or_assign(std::string(key), std::string(text ? text : "", size));
        } else {
            // For example tag 0 with a text value. The row is left in the file.
            skip(key, "type tag does not match the stored value");
        }
    }
    sqlite3_finalize(read);
    // With 20 skipped rows the log has eight single lines and then this one, giving 20.
    if (skipped > MaxSkipLogLines) {
        core::LogWarning("PreferenceStore: skipped " + std::to_string(skipped) + " rows in all in " +
                         _path.string());
    }
    return ok;
}

void PreferenceStore::MoveAside(std::string_view reason) {
    // SQLite must have let go of the file before it is renamed. After a failed OpenFile the
    // handles are already null and this does nothing.
    CloseHandles();
    const std::string base = _path.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code fsError;
    // A rename can replace an existing file, so a free name is sought: the stamp alone, then with
    // -1, -2 and so on. A dangling symlink counts as taken too.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, fsError)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(_path, target, fsError);
    // After a failed rename the log beside the file stays as well, since the two belong together.
    if (fsError) {
        core::LogError("PreferenceStore: " + std::string(reason) + "; could not move it to " + target + ": " +
                       fsError.message());
        return;
    }
    // A log left beside a fresh file would be replayed into it.
    std::error_code ignored;
    // Under the matching name SQLite can still find the log if the moved file is opened later. The
    // -shm file is just an index that SQLite rebuilds, so it is deleted. Either may be absent, so
    // errors are ignored.
    std::filesystem::rename(_path.string() + "-wal", target + "-wal", ignored);
    std::filesystem::remove(_path.string() + "-shm", ignored);
    core::LogError("PreferenceStore: " + std::string(reason) + "; moved it to " + target +
                   " and starting empty");
}

void PreferenceStore::CloseHandles() {
    // Statements are finalized before the connection closes. SQLite accepts null here, and setting
    // the pointers to null afterwards makes a second call harmless and switches later writes to
    // memory only.
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_deleteAll);
    _upsert = _delete = _deleteAll = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void PreferenceStore::Close() {
    Save();
    CloseHandles();
}

// A key stored under another type gives the default, with no conversion: after SetFloat("volume",
// 1), GetInt("volume", 5) returns 5.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Load applies the same limit, so a longer string would be dropped at the next open. The key
    // keeps its former value.
    if (value.size() > MaxStringBytes) {
        core::LogError("PreferenceStore::SetString(): the value for '" + Printable(key) + "' is " +
                       std::to_string(value.size()) + " bytes, over the limit of " +
                       std::to_string(MaxStringBytes) + "; not stored");
        return;
    }
    Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PreferenceStore::Set(std::string_view key, Value value) {
    // Checked before the map is touched, so memory does not hold a key that Load would refuse.
    if (key.size() > MaxKeyBytes) {
        core::LogError("PreferenceStore: key '" + Printable(key) + "' is " + std::to_string(key.size()) +
                       " bytes, over the limit of " + std::to_string(MaxKeyBytes) + "; not stored");
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end()) {
        // While writes fail, a repeated value is written again: the file may not hold it yet.
        if (!_writeFailing && SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        it = _values.emplace(std::string(key), std::move(value)).first;
    }
    // The map is already up to date, so the value can be read back even when this write fails.
    Write(key, it->second);
}

void PreferenceStore::Write(std::string_view key, const Value& value) {
    if (!_upsert) return;
    // SQLITE_STATIC means SQLite does not copy the bytes, so key and value must stay in place
    // until the bindings are cleared below.
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, TagInt);
        sqlite3_bind_int(_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(_upsert, 2, TagFloat);
        // Widening a float to double is exact, so an ordinary value comes back from the file
        // unchanged.
        sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(_upsert, 2, TagString);
        sqlite3_bind_text(_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(_upsert);
    // Makes the statement ready for the next call; clearing the bindings then drops the pointers
    // into the caller's strings.
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    ReportWrite(rc, "writing", key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // A key that memory does not know is not looked for in the file, so a row that Load skipped
    // stays there. DeleteAll removes such rows as well.
    if (it == _values.end()) return;
    _values.erase(it);
    if (!_delete) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    ReportWrite(rc, "deleting", key);
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    if (!_deleteAll) return;
    const int rc = sqlite3_step(_deleteAll);
    sqlite3_reset(_deleteAll);
    ReportWrite(rc, "deleting all keys", {});
}

void PreferenceStore::Save() {
    if (!_db) return;
    // The writes are already committed to the log; this copies them into the main file. The
    // passive mode does not wait for other connections, and a busy result is fine because what is
    // left stays in the log for a later checkpoint.
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        core::LogWarning("PreferenceStore::Save(): checkpoint of " + _path.string() +
                         " failed: " + sqlite3_errmsg(_db));
    }
}

// One line when writes start failing and one when they work again, not one per frame.
void PreferenceStore::ReportWrite(int rc, std::string_view what, std::string_view key) {
    // SQLITE_DONE is the success code for a step that returns no rows. Besides limiting the log,
    // the flag makes Set write repeated values again until a write succeeds.
    if (rc == SQLITE_DONE) {
        if (_writeFailing) core::LogInfo("PreferenceStore: writes to " + _path.string() + " work again");
        _writeFailing = false;
        return;
    }
    if (!_writeFailing) {
        std::string line = "PreferenceStore: " + std::string(what);
        if (!key.empty()) line += " '" + Printable(key) + "'";
        line += " in " + _path.string() + " failed: " + sqlite3_errmsg(_db) +
                "; the value is kept in memory for this session";
        core::LogError(line);
    }
    _writeFailing = true;
}

namespace {

struct ProcessStore {
    PreferenceStore store;
    // Records that an open was tried, not that it worked.
    bool opened = false;
};

ProcessStore& Process() {
    // Never destroyed: statics of other classes may still read it while the process exits. What was
    // set is in the log already; the next open recovers it.
    static ProcessStore* process = new ProcessStore();
    return *process;
}

}  // namespace

PreferenceStore& Store() {
    ProcessStore& process = Process();
    if (!process.opened) {
        // Set before the attempt, so a failed open is not repeated on every call and the store
        // runs in memory. A data directory changed after this has no effect until ReopenStore.
        process.opened = true;
        process.store.TryOpen(platform::DataDirectory());
    }
    return process.store;
}

bool ReopenStore() {
    ProcessStore& process = Process();
    process.opened = true;
    // Reopens the same object, so references from Store() stay valid while the values behind them
    // are replaced by those of the current data directory.
    return process.store.TryOpen(platform::DataDirectory());
}

}  // namespace brindle::prefs
