#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace brindle::prefs {

// The key-value preference store: int, float and string values by key, kept in one SQLite table
// (`prefs.sqlite3` in the data directory) and mirrored in memory.
//
// Reads come from the in-memory copy, so a value set is readable at once. Every set is one
// autocommitted upsert in WAL mode with synchronous=NORMAL: the write is in the log when Set returns
// (it survives a crash of the game), costs no fsync, and the file can never be left half-written.
// Save() checkpoints the log into the main file; nobody has to call it for values to persist.
//
// A file that cannot be opened or read is moved aside as `prefs.sqlite3.corrupt-<UTC time>` with a
// log line, and the store starts empty. If even a fresh file cannot be made, the store keeps working
// in memory only. Main thread only; nothing here locks.
class PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.sqlite3";
    // Stored data is hostile: rows beyond these sizes are skipped when loading, and refused when set.
    static constexpr std::size_t MaxKeyBytes = 1024;
    static constexpr std::size_t MaxStringBytes = 1 << 20;

    PreferenceStore() = default;  // closed: values live in memory only until TryOpen succeeds
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates) `directory/prefs.sqlite3` and loads it, replacing what the store held.
    // Returns false when the store could not get a file and runs in memory only; a bad file that was
    // moved aside and replaced by a fresh one still counts as success.
    bool TryOpen(const std::filesystem::path& directory);
    // Checkpoints and closes the file; the in-memory values stay readable, later sets are not stored.
    void Close();
    bool IsPersistent() const { return _db != nullptr; }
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
    bool Load(std::string& error);
    void MoveAside(std::string_view reason);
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
};

// The process-wide store the game uses. The first call opens it on platform::DataDirectory().
PreferenceStore& Store();
// Reopens the process-wide store on platform::DataDirectory() (after SetDataDirectory, e.g. in tests).
bool ReopenStore();

}  // namespace brindle::prefs
