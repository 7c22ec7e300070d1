#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace brindle {

// The game-services stand-in's leaderboards: every reported score with its time, in
// <data directory>/leaderboards.sqlite3, one table for all boards (a board is a bound value, never
// part of the SQL). Main thread only.
//
// A file whose content is damaged (SQLite says corrupt or not a database, the integrity check fails,
// or its tables are not ours) is moved aside as leaderboards.sqlite3.damaged-<UTC time> (every damaged
// copy is kept) and the scores start anew. A file that cannot be opened is left exactly as it is and
// reports are refused for the run: no permission, a folder, a pipe, a device or a link that does not
// lead to a regular file (a link to one, as dotfile managers make, is used where it points). Either
// costs one log line.
class LocalLeaderboards {
public:
    static constexpr const char* FileName = "leaderboards.sqlite3";

    struct Score {
        std::int64_t value = 0;
        std::string time;  // UTC, in the game's date format
    };

    explicit LocalLeaderboards(std::filesystem::path file);
    ~LocalLeaderboards();
    LocalLeaderboards(const LocalLeaderboards&) = delete;
    LocalLeaderboards& operator=(const LocalLeaderboards&) = delete;

    bool IsUsable() const { return _db != nullptr; }
    // False when the score could not be stored.
    bool Report(std::string_view board, std::int64_t value, std::string_view time);
    std::optional<std::int64_t> Best(std::string_view board) const;
    // Newest first.
    std::vector<Score> Recent(std::string_view board, int count) const;

private:
    enum class Opened { Yes, Damaged, CannotOpen };
    Opened Open(std::string& why);
    bool MoveAside(std::string& target, std::string& error) const;
    void Close();

    std::filesystem::path _file;
    std::string _shown;  // the path as log lines show it
    sqlite3* _db = nullptr;
};

}  // namespace brindle
