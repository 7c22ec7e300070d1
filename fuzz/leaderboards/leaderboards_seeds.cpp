// fuzz-leaderboards-seeds DIR: writes leaderboard files of a few shapes into DIR as the fuzzer's first
// corpus, with the leaderboards themselves.
#include <cstdio>
#include <filesystem>
#include <string>

#include "services/platform/local_leaderboards.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-leaderboards-seeds DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const fs::path work = dir / "work.sqlite3";
    for (int shape = 0; shape < 3; ++shape) {
        // Each shape starts from a new file, otherwise the reports of the previous shape would
        // carry over.
        fs::remove(work);
        {
            // The inner scope destroys the leaderboards before their file is copied.
            brindle::LocalLeaderboards boards(work);
            if (!boards.IsUsable()) return 1;
            // Shape 0 has no reports, shape 1 has one for each of the three boards, and shape 2
            // has 100 for each.
            const int reports = shape == 0 ? 0 : shape == 1 ? 3 : 300;
            for (int i = 0; i < reports; ++i) {
                // Boards take turns: report 4 goes to "stars_collected" with score 28.
                const char* board = i % 3 == 0 ? "stage_reached" : i % 3 == 1 ? "stars_collected" : "crowns";
                boards.Report(board, i * 7, "2025-01-10T00:00:00");
            }
        }
        fs::copy_file(work, dir / ("boards-" + std::to_string(shape)), fs::copy_options::overwrite_existing);
    }
    fs::remove(work);
    return 0;
}
