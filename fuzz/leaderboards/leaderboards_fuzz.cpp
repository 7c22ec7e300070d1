// Any bytes as leaderboards.sqlite3 through the leaderboards' opening, reports and reads: no crash, no
// hang, no unbounded allocation. A file that opens and takes a report has a best score on that board
// afterwards, and opens again; one that does not open was moved aside (damaged) or is refused.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "services/platform/local_leaderboards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = brindle::fuzzing::ScratchFolder("leaderboards");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::filesystem::path file = folder / brindle::LocalLeaderboards::FileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    brindle::LocalLeaderboards boards(file);
    (void)boards.Recent("stage_reached", 5);
    (void)boards.Best("stars_collected");
    if (boards.IsUsable() && boards.Report("fuzz board", 7, "2025-01-10T00:00:00")) {
        if (!boards.Best("fuzz board")) __builtin_trap();
        brindle::LocalLeaderboards again(file);
        (void)again.Recent("fuzz board", 3);
    }
    return 0;
}
