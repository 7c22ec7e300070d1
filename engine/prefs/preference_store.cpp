#include "engine/prefs/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <span>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/stored_data_sync.h"
#include "engine/platform/stored_file.h"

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

bool Exec(sqlite3* db, const char* sql, StoreError& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = {rc, std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc))};
    sqlite3_free(message);
    return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, StoreError& error) {
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc == SQLITE_OK) return true;
    error = {rc, std::string(sql) + ": " + sqlite3_errmsg(db)};
    return false;
}

// Codes that say the bytes on disk are not a database. Anything else (a -wal or -shm that cannot be
// opened, locked, read-only, no space, too many open files) leaves the file alone: it may be fine.
bool IsBadContent(int code) {
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

// While setting up our table and statements, SQLITE_ERROR means a database whose schema is not ours.
bool IsForeignSchema(int code) {
    return IsBadContent(code) || code == SQLITE_ERROR;
}

// SQLite URIs take the path percent-encoded.
std::string FileUri(const std::filesystem::path& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path.string()) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += hex[b >> 4];
            uri += hex[b & 0xf];
        }
    }
    return uri + "?immutable=1";
}

// Empty when SQLite may open `path`: absent, a regular file, or a link to one, and of a sane size.
// Otherwise why the file is refused; it is then left as it is.
std::string Refusal(const std::filesystem::path& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        return errno == ENOENT ? std::string() : std::string("cannot look at it: ") + std::strerror(errno);
    }
    struct stat target = link;
    if (S_ISLNK(link.st_mode)) {
        // A link made by a dotfile manager is fine; one to nothing would have SQLite create a file
        // wherever it points.
        if (::stat(path.c_str(), &target) != 0)
            return std::string("it is a link that leads nowhere usable: ") + std::strerror(errno);
        if (!S_ISREG(target.st_mode))
            return std::string("it is a link to ") + platform::FileKind(target.st_mode);
    } else if (!S_ISREG(link.st_mode)) {
        return std::string("it is ") + platform::FileKind(link.st_mode);
    }
    auto tooBig = [](off_t size) {
        return static_cast<std::uintmax_t>(size) > PreferenceStore::MaxFileBytes;
    };
    if (tooBig(target.st_size)) {
        return "it is " + std::to_string(target.st_size) +
               " bytes, far beyond what a preference store holds (at most " +
               std::to_string(PreferenceStore::MaxFileBytes) + ")";
    }
    struct stat log {};
    const std::string wal = path.string() + "-wal";
    if (::stat(wal.c_str(), &log) == 0 && S_ISREG(log.st_mode) && tooBig(log.st_size)) {
        return "its log " + wal + " is " + std::to_string(log.st_size) +
               " bytes, far beyond what a preference store holds";
    }
    return {};
}

// The log files SQLite leaves beside a store it could not use or close: an empty -wal holds nothing,
// and an -shm without a -wal is only an index. Both would otherwise fill the last bytes of a full disk.
void RemoveIdleLogFiles(const std::filesystem::path& path) {
    const std::string wal = path.string() + "-wal";
    const std::string shm = path.string() + "-shm";
    struct stat info {};
    if (::lstat(wal.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) ::unlink(wal.c_str());
    if (::lstat(wal.c_str(), &info) != 0 && errno == ENOENT && ::lstat(shm.c_str(), &info) == 0 &&
        S_ISREG(info.st_mode)) {
        ::unlink(shm.c_str());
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
    Close();
    _values.clear();
    _writeFailing = false;
    _closed = false;
    _path = directory / FileName;

    std::error_code fsError;
    std::filesystem::create_directories(directory, fsError);
    if (fsError) {
        core::LogError("PreferenceStore::TryOpen(): cannot create " + core::Escaped(directory.string()) +
                       ": " + fsError.message() + "; preferences are kept in memory only this session");
        return false;
    }
    if (const std::string refusal = Refusal(_path); !refusal.empty()) {
        core::LogError("PreferenceStore::TryOpen(): " + core::Escaped(_path.string()) + " is not used (" +
                       refusal +
                       "); it is left as it is and preferences are kept in memory only this session");
        return false;
    }

    std::string error;
    const OpenResult first = OpenFile(error);
    if (first == OpenResult::Opened) return true;
    if (first == OpenResult::Unavailable) {
        const bool read = ReadOnly();
        RemoveIdleLogFiles(_path);
        core::LogError("PreferenceStore::TryOpen(): " + error + "; the file is left as it is, " +
                       (read ? "its values are read, " : "") +
                       "and changes are kept in memory only this session");
        return false;
    }
    const std::filesystem::path aside = MoveAside(error);
    if (OpenFile(error) == OpenResult::Opened) {
        if (!aside.empty()) CarryOver(aside);
        return true;
    }
    RemoveIdleLogFiles(_path);
    core::LogError("PreferenceStore::TryOpen(): cannot create a fresh " + core::Escaped(_path.string()) +
                   ": " + error + "; preferences are kept in memory only this session");
    return false;
}

PreferenceStore::Inspection PreferenceStore::Inspect(const std::filesystem::path& directory,
                                                     std::string& why) {
    namespace fs = std::filesystem;
    Close();
    _values.clear();
    _closed = true;
    const fs::path path = directory / FileName;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        why = "there is no " + core::Escaped(path.string());
        return Inspection::Missing;
    }
    if (std::string refusal = Refusal(path); !refusal.empty()) {
        why = core::Escaped(path.string()) + " cannot be read: " + refusal;
        return Inspection::Unusable;
    }
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "brindle-prefs-read-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        why = "cannot make a temporary folder to read " + core::Escaped(path.string()) + " in";
        return Inspection::Unusable;
    }
    const fs::path copy = fs::path(pattern) / FileName;
    Inspection outcome = Inspection::Read;
    fs::copy_file(path, copy, ec);
    const std::string wal = path.string() + "-wal";
    if (!ec && ::stat(wal.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        fs::copy_file(wal, copy.string() + "-wal", ec);
    if (ec) {
        why = "cannot read " + core::Escaped(path.string()) + ": " + ec.message();
        outcome = Inspection::Unusable;
    } else {
        _path = copy;
        std::string error;
        const OpenResult opened = OpenFile(error);
        if (opened != OpenResult::Opened) {
            std::string detail = error;
            if (const std::string prefix = core::Escaped(copy.string()) + ": "; detail.starts_with(prefix))
                detail.erase(0, prefix.size());
            why = core::Escaped(path.string()) +
                  (opened == OpenResult::BadContent ? " is damaged (" : " cannot be read (") + detail + ")";
            outcome = opened == OpenResult::BadContent ? Inspection::Damaged : Inspection::Unusable;
        }
        CloseHandles();
    }
    _path = path;
    fs::remove_all(pattern, ec);
    if (outcome != Inspection::Read) _values.clear();
    return outcome;
}

// The file rests in rollback mode, so opening and reading an unchanged store writes nothing: no -wal,
// no -shm, no sync. The first write of a session switches it to WAL (see Write).
PreferenceStore::OpenResult PreferenceStore::OpenFile(std::string& errorText) {
    const std::filesystem::path path = _path;
    StoreError error;
    auto fail = [&](bool badContent) {
        errorText = core::Escaped(path.string()) + ": " + error.message;
        CloseHandles();
        _values.clear();
        return badContent ? OpenResult::BadContent : OpenResult::Unavailable;
    };

    const int openRc =
        sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) {
        error = {openRc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(openRc)};
        return fail(IsBadContent(openRc));
    }
    Configure(_db);
    // Only this process uses the file (the data directory is locked): WAL needs no shared-memory index.
    if (!Exec(_db, "PRAGMA locking_mode=EXCLUSIVE", error)) return fail(IsBadContent(error.code));
    if (!Exec(_db, "PRAGMA synchronous=NORMAL", error)) return fail(IsBadContent(error.code));

    sqlite3_stmt* check = nullptr;
    if (!Prepare(_db, "PRAGMA quick_check(1)", &check, error)) return fail(IsBadContent(error.code));
    const int checkRc = sqlite3_step(check);
    std::string verdict;
    if (checkRc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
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

    // A store of an older build (or one left by a crash) may rest in WAL mode; it goes back at Close.
    _walActive = JournalMode() == "wal";
    int exists = 0;
    if (!HasTable(exists, error)) return fail(IsBadContent(error.code));
    if (!exists) {
        if (!EnsureWal(error)) return fail(IsBadContent(error.code));
        if (!Exec(_db,
                  "CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                  error)) {
            return fail(IsForeignSchema(error.code));
        }
    }
    if (!Prepare(_db,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &_upsert, error) ||
        !Prepare(_db, "DELETE FROM prefs WHERE key = ?1", &_delete, error) ||
        !Prepare(_db, "DELETE FROM prefs", &_deleteAll, error)) {
        return fail(IsForeignSchema(error.code));
    }

    if (!Load(error.message, error.code)) return fail(IsBadContent(error.code));
    return OpenResult::Opened;
}

void PreferenceStore::Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, SqliteLengthLimit);
    sqlite3_busy_timeout(db, 200);
    // The file may come from anywhere: no schema-defined code runs with our privileges.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Nor may a file's triggers or views change what our plain reads and upserts do.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

std::string PreferenceStore::JournalMode() {
    std::string mode;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        mode = text ? text : "";
    }
    sqlite3_finalize(query);
    return mode;
}

bool PreferenceStore::HasTable(int& exists, StoreError& error) {
    sqlite3_stmt* query = nullptr;
    if (!Prepare(_db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &query,
                 error)) {
        return false;
    }
    const int rc = sqlite3_step(query);
    if (rc == SQLITE_ROW)
        exists = sqlite3_column_int(query, 0);
    else
        error = {rc, sqlite3_errmsg(_db)};
    sqlite3_finalize(query);
    return rc == SQLITE_ROW;
}

bool PreferenceStore::EnsureWal(StoreError& error) {
    if (_walActive) return true;
    if (!Exec(_db, "PRAGMA journal_mode=WAL", error)) return false;
    _walActive = JournalMode() == "wal";
    if (!_walActive) error = {SQLITE_IOERR, "cannot switch to WAL mode"};
    return _walActive;
}

// The values of a file that cannot be opened for writing, read as they rest in the main file (without
// its -wal, which may be what failed). False when even that fails.
bool PreferenceStore::ReadOnly() {
    CloseHandles();
    if (sqlite3_open_v2(FileUri(_path).c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        CloseHandles();
        return false;
    }
    Configure(_db);
    std::string error;
    int code = SQLITE_OK;
    const bool read = Load(error, code);
    if (!read) _values.clear();
    CloseHandles();
    return read;
}

// Reads row by row, so one oversized or mistyped row costs only itself.
bool PreferenceStore::Load(std::string& error, int& code, bool salvaging, int* unreadable) {
    std::vector<sqlite3_int64> rows;
    // A scan stops at the first page SQLite cannot read. Salvaging, the table is also walked from its
    // far end and through the key index, which reach the rows beyond such a page.
    const char* const plain[] = {"SELECT rowid FROM prefs"};
    const char* const salvage[] = {"SELECT rowid FROM prefs NOT INDEXED",
                                   "SELECT rowid FROM prefs NOT INDEXED ORDER BY rowid DESC",
                                   "SELECT rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1"};
    for (const char* listing :
         salvaging ? std::span<const char* const>(salvage) : std::span<const char* const>(plain)) {
        sqlite3_stmt* list = nullptr;
        if (const int rc = sqlite3_prepare_v2(_db, listing, -1, &list, nullptr); rc != SQLITE_OK) {
            if (salvaging) continue;
            error = std::string("listing rows: ") + sqlite3_errmsg(_db);
            code = rc;
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(list)) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(list, 0));
        sqlite3_finalize(list);
        if (!salvaging) {
            if (rc != SQLITE_DONE) {
                error = std::string("listing rows: ") + sqlite3_errmsg(_db);
                code = rc;
                return false;
            }
            break;
        }
    }
    if (salvaging) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }

    sqlite3_stmt* read = nullptr;
    if (const int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs WHERE rowid = ?1", -1,
                                          &read, nullptr);
        rc != SQLITE_OK) {
        error = std::string("reading rows: ") + sqlite3_errmsg(_db);
        code = rc;
        return false;
    }
    int skipped = 0;
    auto skip = [&](std::string_view key, std::string_view why) {
        if (++skipped <= MaxSkipLogLines) {
            core::LogWarning("PreferenceStore: skipped key '" + Printable(key) + "' in " +
                             core::Escaped(_path.string()) + ": " + std::string(why));
        }
    };
    bool ok = true;
    for (const sqlite3_int64 row : rows) {
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, row);
        const int rc = sqlite3_step(read);
        if (rc == SQLITE_DONE) continue;
        if ((rc & 0xff) == SQLITE_TOOBIG) {
            skip("#" + std::to_string(row), "value too big");
            continue;
        }
        if (rc != SQLITE_ROW) {
            if (salvaging) {
                if (unreadable) ++*unreadable;
                continue;
            }
            error = std::string("reading rows: ") + sqlite3_errmsg(_db);
            code = rc;
            ok = false;
            break;
        }
        if (sqlite3_column_type(read, 0) != SQLITE_TEXT) {
            skip("#" + std::to_string(row), "key is not text");
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        const std::string_view key(keyText ? keyText : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
        if (key.size() > MaxKeyBytes) {
            skip(key, "key too long");
            continue;
        }
        const int valueType = sqlite3_column_type(read, 2);
        const sqlite3_int64 tag =
            sqlite3_column_type(read, 1) == SQLITE_INTEGER ? sqlite3_column_int64(read, 1) : -1;
        if (tag == TagInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(read, 2);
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
            skip(key, "type tag does not match the stored value");
        }
    }
    sqlite3_finalize(read);
    if (skipped > MaxSkipLogLines) {
        core::LogWarning("PreferenceStore: skipped " + std::to_string(skipped) + " rows in all in " +
                         core::Escaped(_path.string()));
    }
    return ok;
}

std::filesystem::path PreferenceStore::MoveAside(std::string_view reason) {
    CloseHandles();
    const std::string base = _path.string() + ".corrupt-" + platform::UtcFileStamp();
    std::string target = base;
    std::error_code fsError;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, fsError)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(_path, target, fsError);
    if (fsError) {
        core::LogError("PreferenceStore: " + std::string(reason) + "; could not move it to " +
                       core::Escaped(target) + ": " + fsError.message());
        return {};
    }
    // A log left beside a fresh file would be replayed into it.
    std::error_code ignored;
    std::filesystem::rename(_path.string() + "-wal", target + "-wal", ignored);
    std::filesystem::remove(_path.string() + "-shm", ignored);
    core::LogError("PreferenceStore: " + std::string(reason) + "; moved it to " + core::Escaped(target) +
                   " and starting anew with what can still be read of it");
    return target;
}

// SQLite often still reads most pages of a damaged file: what it reads of the moved copy (as it rests,
// without its log) goes into the fresh store, so a player keeps what the damage did not touch.
void PreferenceStore::CarryOver(const std::filesystem::path& copy) {
    PreferenceStore damaged;
    damaged._path = copy;
    if (sqlite3_open_v2(FileUri(copy).c_str(), &damaged._db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        damaged.CloseHandles();
        return;
    }
    Configure(damaged._db);
    // A file cut short claims more pages than it has, which SQLite reads only with the schema writable
    // (nothing is written: the connection is read-only and runs no code of the file's).
    sqlite3_db_config(damaged._db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    StoreError ignored;
    Exec(damaged._db, "PRAGMA writable_schema=ON", ignored);
    std::string error;
    int code = SQLITE_OK;
    int unreadable = 0;
    damaged.Load(error, code, true, &unreadable);
    damaged.CloseHandles();
    if (damaged._values.empty() && unreadable == 0) return;
    // One transaction, not one per value: a damaged store can hold thousands of rows.
    StoreError failed;
    const bool batched = EnsureWal(failed) && Exec(_db, "BEGIN", failed);
    for (auto& [key, value] : damaged._values) Set(key, std::move(value));
    if (batched && !Exec(_db, "COMMIT", failed)) {
        Exec(_db, "ROLLBACK", failed);
        // Kept in memory; a later set of the same value writes it again.
        _writeFailing = true;
        core::LogError("PreferenceStore: the values carried over from " + core::Escaped(copy.string()) +
                       " could not be stored; they are kept in memory for this session");
    }
    std::string line = "PreferenceStore: carried " + std::to_string(damaged._values.size()) +
                       " value(s) over from " + core::Escaped(copy.string());
    if (unreadable > 0) line += "; " + std::to_string(unreadable) + " row(s) of it could not be read";
    core::LogWarning(line);
}

void PreferenceStore::CloseHandles() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_deleteAll);
    _upsert = _delete = _deleteAll = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _walActive = false;
}

void PreferenceStore::Close() {
    if (!_db) return;
    _closed = true;
    // Back to rollback mode: the log is folded into the file and removed, with the -shm.
    std::string failure;
    if (_walActive) {
        StoreError error;
        if (Exec(_db, "PRAGMA journal_mode=DELETE", error) && JournalMode() != "wal") {
            _walActive = false;
        } else {
            failure = error.message.empty() ? "the log is still in use" : error.message;
        }
    }
    CloseHandles();
    RemoveIdleLogFiles(_path);
    if (!failure.empty()) {
        core::LogWarning("PreferenceStore::Close(): could not fold " + core::Escaped(_path.string()) +
                         "-wal into the file (" + failure +
                         "); it stays beside it and is read back at the next start, so nothing is lost");
    }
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

PreferenceStore::ValueType PreferenceStore::TypeOf(std::string_view key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return ValueType::None;
    if (std::holds_alternative<int>(it->second)) return ValueType::Int;
    if (std::holds_alternative<float>(it->second)) return ValueType::Float;
    return ValueType::String;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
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
    if (!Writable(key)) return;
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, TagInt);
        sqlite3_bind_int(_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(_upsert, 2, TagFloat);
        sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(_upsert, 2, TagString);
        sqlite3_bind_text(_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    ReportWrite(rc, "writing", key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (!Writable(key)) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    ReportWrite(rc, "deleting", key);
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    if (!Writable({})) return;
    const int rc = sqlite3_step(_deleteAll);
    sqlite3_reset(_deleteAll);
    ReportWrite(rc, "deleting all keys", {});
}

bool PreferenceStore::Writable(std::string_view key) {
    if (!_db) {
        if (_closed && !_closedWriteReported) {
            _closedWriteReported = true;
            core::LogWarning("PreferenceStore: '" + Printable(key) +
                             "' was set after the store was closed; it is kept in memory only");
        }
        return false;
    }
    StoreError error;
    if (!EnsureWal(error)) {
        ReportWrite(error.code, "switching to WAL mode for", key);
        return false;
    }
    return true;
}

void PreferenceStore::Save() {
    if (!_db) return;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        core::LogWarning("PreferenceStore::Save(): checkpoint of " + core::Escaped(_path.string()) +
                         " failed: " + sqlite3_errmsg(_db));
    }
}

// One line when writes start failing and one when they work again, not one per frame.
void PreferenceStore::ReportWrite(int rc, std::string_view what, std::string_view key) {
    if (rc == SQLITE_DONE) {
        if (_writeFailing)
            core::LogInfo("PreferenceStore: writes to " + core::Escaped(_path.string()) + " work again");
        _writeFailing = false;
        platform::StoredDataChanged();
        return;
    }
    if (!_writeFailing) {
        std::string line = "PreferenceStore: " + std::string(what);
        if (!key.empty()) line += " '" + Printable(key) + "'";
        line += " in " + core::Escaped(_path.string()) + " failed: " + sqlite3_errmsg(_db) +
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
    // Process-wide by nature: one file in the process's data directory, whatever game runs on it.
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

void CloseStoreIn(const std::filesystem::path& directory) {
    ProcessStore& process = Process();
    if (!process.opened) return;
    const std::filesystem::path inside = process.store.FilePath().lexically_relative(directory);
    if (!inside.empty() && *inside.begin() != "..") process.store.Close();
}

}  // namespace brindle::prefs
