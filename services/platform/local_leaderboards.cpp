#include "services/platform/local_leaderboards.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/log.h"

namespace brindle {
namespace {

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, value INTEGER NOT NULL, time TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_board ON scores(board);";
constexpr int MaxBoardBytes = 256;

// Finalizes on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _statement; }
    explicit operator bool() const { return _statement != nullptr; }
    bool BindText(int index, std::string_view text) {
        return sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace

LocalLeaderboards::LocalLeaderboards(std::filesystem::path file) : _file(std::move(file)) {
    if (Open()) return;
    // Keep the bad file for whoever wants to look at it, and start over once.
    Close();
    std::error_code ec;
    std::filesystem::rename(_file, std::filesystem::path(_file.string() + ".damaged"), ec);
    if (ec || !Open()) Close();
}

LocalLeaderboards::~LocalLeaderboards() {
    Close();
}

void LocalLeaderboards::Fail(const std::string& what) {
    if (_failureLogged) return;
    _failureLogged = true;
    core::LogError("LocalLeaderboards: " + what);
}

bool LocalLeaderboards::Open() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(_file.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        Fail("cannot open " + _file.string() + ": " + (_db ? sqlite3_errmsg(_db) : "out of memory"));
        return false;
    }
    sqlite3_busy_timeout(_db, 200);
    char* message = nullptr;
    if (sqlite3_exec(_db, Schema, nullptr, nullptr, &message) != SQLITE_OK) {
        Fail("cannot use " + _file.string() + ": " + (message ? message : "unknown error") +
             "; moved aside, scores start anew");
        sqlite3_free(message);
        return false;
    }
    Statement check(_db, "PRAGMA quick_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        Fail(_file.string() + " is damaged; moved aside, scores start anew");
        return false;
    }
    return true;
}

void LocalLeaderboards::Close() {
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

bool LocalLeaderboards::Report(std::string_view board, std::int64_t value, std::string_view time) {
    if (!_db || board.size() > MaxBoardBytes) return false;
    Statement insert(_db, "INSERT INTO scores(board, value, time) VALUES(?1, ?2, ?3)");
    if (!insert || !insert.BindText(1, board) || sqlite3_bind_int64(insert.get(), 2, value) != SQLITE_OK ||
        !insert.BindText(3, time)) {
        return false;
    }
    return sqlite3_step(insert.get()) == SQLITE_DONE;
}

std::optional<std::int64_t> LocalLeaderboards::Best(std::string_view board) const {
    Statement query(_db, "SELECT MAX(value) FROM scores WHERE board = ?1");
    if (!query || !query.BindText(1, board) || sqlite3_step(query.get()) != SQLITE_ROW ||
        sqlite3_column_type(query.get(), 0) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_int64(query.get(), 0);
}

std::vector<LocalLeaderboards::Score> LocalLeaderboards::Recent(std::string_view board, int count) const {
    std::vector<Score> scores;
    Statement query(_db, "SELECT value, time FROM scores WHERE board = ?1 ORDER BY rowid DESC LIMIT ?2");
    if (!query || !query.BindText(1, board) || sqlite3_bind_int(query.get(), 2, count) != SQLITE_OK)
        return scores;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        const unsigned char* time = sqlite3_column_text(query.get(), 1);
        scores.push_back(
            {sqlite3_column_int64(query.get(), 0), time ? reinterpret_cast<const char*>(time) : ""});
    }
    return scores;
}

}  // namespace brindle
