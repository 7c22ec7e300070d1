#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace brindle::prefs {

// A problem while opening a store: the SQLite code decides whether the file itself is at fault.
struct StoreError {
    int code = 0;
    std::string message;
};

// The key-value preference store: int, float and string values by key, kept in one SQLite table
// (`prefs.sqlite3` in the data directory) and mirrored in memory.
//
// Reads come from the in-memory copy, so a value set is readable at once. Every set is one
// autocommitted upsert in WAL mode with synchronous=NORMAL: the write is in the log when Set returns
// (it survives a crash of the game), costs no fsync, and the file can never be left half-written.
// Save() checkpoints the log into the main file; nobody has to call it for values to persist.
// Between sessions the file rests in rollback mode: opening an unchanged store writes nothing, the
// first set of a session switches to WAL, and Close() folds the log back (no -wal or -shm stays).
//
// Only content SQLite reports as corrupt or not a database (or a database with a table that is not
// ours) is moved aside as `prefs.sqlite3.corrupt-<UTC time>`, with a log line, and the store starts
// anew with every row SQLite can still read from the moved copy. Anything else is left alone and the
// store runs in memory on what could be read: a -wal or -shm that cannot be opened, a full disk, a
// path that is not a regular file or a link to one, a file beyond MaxFileBytes. Main thread only; the
// data directory's lock keeps other processes away.
class PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.sqlite3";
    // Stored data is hostile: rows beyond these sizes are skipped when loading, and refused when set.
    static constexpr std::size_t MaxKeyBytes = 1024;
    static constexpr std::size_t MaxStringBytes = 1 << 20;
    // A real store is a few kilobytes; a file (or its -wal) beyond this is not loaded at all.
    static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

    PreferenceStore() = default;  // closed: values live in memory only until TryOpen succeeds
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates) `directory/prefs.sqlite3` and loads it, replacing what the store held.
    // Returns false when the store could not get a file and runs in memory only; a bad file that was
    // moved aside and replaced by a fresh one still counts as success.
    bool TryOpen(const std::filesystem::path& directory);
    // What a look at a store without writing found.
    enum class Inspection { Read, Missing, Damaged, Unusable };
    // For tools that only read: loads `directory/prefs.sqlite3` (with its -wal) as it is, writing
    // nothing in `directory`. The files are copied to a temporary folder of their own and opened there;
    // damage is reported, never moved aside or salvaged. The store stays closed: later sets are kept in
    // memory only. `why` says what was wrong when the answer is not Read.
    Inspection Inspect(const std::filesystem::path& directory, std::string& why);
    // Folds the log into the file and closes it, leaving no -wal or -shm (a log line says so when it
    // cannot); the in-memory values stay readable, later sets are not stored. The game calls it at exit.
    void Close();
    bool IsPersistent() const { return _db != nullptr; }
    bool IsClosed() const { return _closed; }
    const std::filesystem::path& FilePath() const { return _path; }

    // A get returns the default when the key is absent or holds a value of another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A set replaces whatever the key held, whatever its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // What a key holds, for tools that show or edit the store.
    enum class ValueType { None, Int, Float, String };
    ValueType TypeOf(std::string_view key) const;
    // Every key, sorted.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();

private:
    using Value = std::variant<int, float, std::string>;

    // Hashes string_view lookups without building a std::string per get.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // Unavailable: the file may be fine (locked, read-only, no space) and is left alone.
    enum class OpenResult { Opened, BadContent, Unavailable };
    OpenResult OpenFile(std::string& error);
    static void Configure(sqlite3* db);
    std::string JournalMode();
    bool HasTable(int& exists, StoreError& error);
    bool EnsureWal(StoreError& error);
    bool ReadOnly();
    bool Writable(std::string_view key);
    // Salvaging, rows are listed every way SQLite can reach them and a row that cannot be read costs
    // only itself; `unreadable` counts those.
    bool Load(std::string& error, int& code, bool salvaging = false, int* unreadable = nullptr);
    std::filesystem::path MoveAside(std::string_view reason);
    void CarryOver(const std::filesystem::path& copy);
    void CloseHandles();
    void Set(std::string_view key, Value value);
    void Write(std::string_view key, const Value& value);
    void ReportWrite(int rc, std::string_view what, std::string_view key);

    Cache _values;
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    bool _writeFailing = false;
    bool _walActive = false;
    bool _closed = false;
    bool _closedWriteReported = false;
};

// The process-wide store the game uses. The first call opens it on platform::DataDirectory().
PreferenceStore& Store();
// Reopens the process-wide store on platform::DataDirectory() (after SetDataDirectory, e.g. in tests).
bool ReopenStore();
// Closes the process-wide store when its file lies in `directory` or below it, a folder about to be
// removed (a test's data directory); opens nothing.
void CloseStoreIn(const std::filesystem::path& directory);

}  // namespace brindle::prefs
