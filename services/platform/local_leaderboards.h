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
// part of the SQL). A file that cannot be used costs one log line: it is moved aside to
// leaderboards.sqlite3.damaged and a new one started; if that fails too, reports are refused for the
// rest of the run and nothing else is touched. Main thread only.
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
    bool Open();
    void Close();
    void Fail(const std::string& what);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    bool _failureLogged = false;
};

}  // namespace brindle
