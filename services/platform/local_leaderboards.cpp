/*
 * Stores scores in an SQLite file and reads back the best and newest for a board. The constructor
 * does all the recovery: it opens and checks the file, and if the content is damaged moves it
 * aside and tries once more. Whatever the outcome, the object can be used afterwards: _db is
 * either a checked connection or null, and with null a report returns false and the queries return
 * nothing. Statements live only inside the method that makes them, so the connection can be closed
 * between calls.
 */
#include "services/platform/local_leaderboards.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/stored_data_sync.h"
#include "engine/platform/stored_file.h"

namespace brindle {
namespace {

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, value INTEGER NOT NULL, time TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_board ON scores(board);";
// Counted in bytes, not characters; a name of exactly 256 still passes in Report.
constexpr int MaxBoardBytes = 256;

// Codes that say the bytes on disk are not a database of ours; anything else (no permission, locked,
// no space, an I/O error) leaves the file alone: it may be fine.
bool IsBadContent(int code) {
    // Extended codes keep the primary code in their low byte. SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT, so the variants count as damage too.
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

// Empty when SQLite may open `path`: absent, a regular file, or a link to one. Otherwise why not.
std::string Refusal(const std::filesystem::path& path) {
    struct stat link {};
    // lstat looks at the link itself where stat would follow it, so a link and its target can be
    // judged apart. An absent file is no refusal: Open creates it.
    if (::lstat(path.c_str(), &link) != 0)
        return errno == ENOENT ? std::string() : std::string("cannot look at it: ") + std::strerror(errno);
    if (S_ISREG(link.st_mode)) return {};
    if (!S_ISLNK(link.st_mode)) return std::string("it is ") + platform::FileKind(link.st_mode);
    struct stat target {};
    // A link to nothing would have SQLite create a file wherever it points.
    if (::stat(path.c_str(), &target) != 0)
        return std::string("it is a link that leads nowhere usable: ") + std::strerror(errno);
    if (!S_ISREG(target.st_mode)) return std::string("it is a link to ") + platform::FileKind(target.st_mode);
    return {};
}

// The file may come from anywhere: nothing in it runs code or changes what our statements do.
void Configure(sqlite3* db) {
    // From here on calls give the extended codes, which is why results are masked before they are
    // compared.
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to 200 ms, on the calling thread, before
    // a call fails as busy.
    sqlite3_busy_timeout(db, 200);
    // Caps a string, blob or row at 1 << 20 = 1,048,576 bytes, so a huge value in the file makes a
    // statement fail instead of filling memory.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// Finalizes on every path out.
class Statement {
public:
    // A null db or a failed prepare leaves _statement null. Callers test the object before they
    // bind or step; finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _statement; }
    explicit operator bool() const { return _statement != nullptr; }
    // The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
    // makes SQLite copy the text, so the view may go away before the step.
    bool BindText(int index, std::string_view text) {
        return sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace

LocalLeaderboards::LocalLeaderboards(std::filesystem::path file)
    : _file(std::move(file)), _shown("\"" + core::Escaped(_file.string()) + "\"") {
    std::string why;
    const Opened first = Open(why);
    if (first == Opened::Yes) return;
    // A failed Open can leave a handle in _db. Closing it makes IsUsable false and lets go of the
    // file before it is renamed.
    Close();
    if (first == Opened::CannotOpen) {
        core::LogError("LocalLeaderboards: cannot open " + _shown + " (" + why +
                       "); it is left as it is, and no score is kept in this run");
        return;
    }
    // Keep the bad file for whoever wants to look at it, and start over once.
    std::string target;
    std::string moveError;
    if (!MoveAside(target, moveError)) {
        core::LogError("LocalLeaderboards: " + _shown + " is damaged (" + why +
                       "); moving it aside failed (" + moveError + "), so no score is kept in this run");
        return;
    }
    std::string again;
    // The second try runs on an absent file and is the last: another failure leaves the run
    // without scores instead of moving files in a loop.
    if (Open(again) != Opened::Yes) {
        Close();
        core::LogError("LocalLeaderboards: " + _shown + " was damaged (" + why + ") and is now \"" +
                       core::Escaped(target) + "\"; a new one cannot be made (" + again +
                       "), so no score is kept in this run");
        return;
    }
    core::LogError("LocalLeaderboards: " + _shown + " is damaged (" + why + "); moved it to \"" +
                   core::Escaped(target) + "\", and the scores start anew");
}

LocalLeaderboards::~LocalLeaderboards() {
    Close();
}

// On any result but Yes, `why` holds the reason and _db may still be set, so the caller must call
// Close.
LocalLeaderboards::Opened LocalLeaderboards::Open(std::string& why) {
    if (std::string refusal = Refusal(_file); !refusal.empty()) {
        why = std::move(refusal);
        return Opened::CannotOpen;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (const int rc = sqlite3_open_v2(_file.c_str(), &_db, flags, nullptr); rc != SQLITE_OK) {
        // SQLite normally gives a handle even when opening fails, to carry the message; without
        // one, the text comes from the code alone.
        why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return IsBadContent(rc) ? Opened::Damaged : Opened::CannotOpen;
    }
    Configure(_db);
    char* message = nullptr;
    // SQLite reads the file lazily, so foreign content tends to show up at this first statement
    // and not at the open above.
    if (const int rc = sqlite3_exec(_db, Schema, nullptr, nullptr, &message); rc != SQLITE_OK) {
        why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        // Setting up our table, SQLITE_ERROR means tables that are not ours.
        return IsBadContent(rc) || rc == SQLITE_ERROR ? Opened::Damaged : Opened::CannotOpen;
    }
    Statement check(_db, "PRAGMA quick_check(1)");
    // If the prepare failed there is nothing to step, so its error is taken from the connection
    // and both failures meet the same test below.
    const int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(_db);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(_db);
        return IsBadContent(rc) ? Opened::Damaged : Opened::CannotOpen;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // quick_check answers with a row either way: "ok", or the first problem it found.
    if (!verdict || std::string_view(verdict) != "ok") {
        why = "the integrity check failed";
        return Opened::Damaged;
    }
    return Opened::Yes;
}

// `file.damaged-<UTC time>`, with -2, -3... when taken: an earlier damaged copy is never replaced.
bool LocalLeaderboards::MoveAside(std::string& target, std::string& error) const {
    const std::string base = _file.string() + ".damaged-" + platform::UtcFileStamp();
    target = base;
    struct stat info {};
    // Stops at the first name lstat cannot find: with base and base-2 taken, the target becomes
    // base-3.
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) target = base + "-" + std::to_string(n);
    if (::rename(_file.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // A journal left beside a fresh file would be played into it.
    for (const char* suffix : {"-journal", "-wal"}) {
        const std::string log = _file.string() + suffix;
        // The suffix follows the whole new name, so the log keeps its place beside the moved
        // database, as in x.damaged-T and x.damaged-T-wal.
        if (::lstat(log.c_str(), &info) == 0) (void)::rename(log.c_str(), (target + suffix).c_str());
    }
    return true;
}

void LocalLeaderboards::Close() {
    // sqlite3_close refuses while statements are open; those in Open are finalized when it
    // returns, before this runs.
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
    // An INSERT yields no rows, so SQLITE_DONE is its success. Outside a transaction it commits by
    // itself, and the change is announced only after that.
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
    platform::StoredDataChanged();
    return true;
}

// MAX over no rows still gives one row, holding NULL. The type test turns that into nullopt, so a
// board without scores differs from one whose best is 0.
std::optional<std::int64_t> LocalLeaderboards::Best(std::string_view board) const {
    Statement query(_db, "SELECT MAX(value) FROM scores WHERE board = ?1");
    if (!query || !query.BindText(1, board) || sqlite3_step(query.get()) != SQLITE_ROW ||
        sqlite3_column_type(query.get(), 0) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_int64(query.get(), 0);
}

// Orders by rowid, which grows with each insert, so reports with equal times still come newest
// first. SQLite takes a negative LIMIT as no limit, so `count` should not be negative.
std::vector<LocalLeaderboards::Score> LocalLeaderboards::Recent(std::string_view board, int count) const {
    std::vector<Score> scores;
    Statement query(_db, "SELECT value, time FROM scores WHERE board = ?1 ORDER BY rowid DESC LIMIT ?2");
    if (!query || !query.BindText(1, board) || sqlite3_bind_int(query.get(), 2, count) != SQLITE_OK)
        return scores;
    // An error ends the loop just as the last row does; the rows read so far are returned.
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        // This pointer holds only until the next step, so the text is copied into the Score at
        // once.
        const unsigned char* time = sqlite3_column_text(query.get(), 1);
        scores.push_back(
            {sqlite3_column_int64(query.get(), 0), time ? reinterpret_cast<const char*>(time) : ""});
    }
    return scores;
}

}  // namespace brindle
