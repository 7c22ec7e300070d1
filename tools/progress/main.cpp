// brindle-progress: prints and edits the stored stage progress.
//   brindle-progress [--data-dir DIR] dump
//   brindle-progress [--data-dir DIR] set LEVEL C0C1C2 CROWN      e.g. set 7 101 0
//   brindle-progress [--data-dir DIR] records
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/data_directory.h"
#include "engine/context/context.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/data_directory_lock.h"
#include "engine/prefs/preference_store.h"
#include "progress/level_progress_manager.h"
#include "progress/stage_attempts.h"
#include "replay/best_runs.h"
#include "replay/replay_file.h"
#include "replay/run_records.h"

namespace {

using brindle::LevelProgressManager;
using Record = LevelProgressManager::ProgressStatus;

// Exit codes: Problem is also what a listing returns when it printed what it could but had to
// leave something out.
constexpr int UsageError = 2;
constexpr int Problem = 1;

int Fail(const std::string& message) {
    std::fprintf(stderr, "brindle-progress: %s\n", message.c_str());
    return UsageError;
}

// Reads the files as they are and writes nothing: a damaged or unreadable file is reported (exit 1)
// and the records of the others are listed all the same.
int Dump() {
    using IO = LevelProgressManager::SaveFileIO;
    // Collects the records of all partitions, so that they can be sorted and totalled together.
    std::vector<Record> records;
    int code = 0;
    for (int p = 0; p < LevelProgressManager::LevelCount / LevelProgressManager::LevelsPerPartition; ++p) {
        std::vector<Record> partition;
        std::string why;
        const IO::Inspection read = IO::Inspect(p, partition, why);
        // Only these two results change the exit code. The loop goes on to the next partition
        // either way, so one bad file does not hide the others.
        if (read == IO::Inspection::Damaged || read == IO::Inspection::Unreadable) {
            std::fprintf(stderr, "brindle-progress: %s; its stages are left out\n", why.c_str());
            code = Problem;
        }
        // As the game reads them: a later record of a level replaces an earlier one.
        brindle::PartitionRecords unique;
        for (const Record& r : partition) unique.Add(r);
        for (const Record& r : unique) records.push_back(r);
    }
    // Orders by stage number, whatever order the files hold. The sort is stable, so records that
    // compare equal keep the order they were read in.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.Level() < b.Level(); });
    int stars = 0;
    int crowns = 0;
    for (const Record& r : records) {
        // The flags are bools and print as 0 or 1: stage 7 with its first and third star and no
        // crown gives 7 1 0 1 0, and adds 2 to the stars and 0 to the crowns.
        std::printf("%d %d %d %d %d\n", r.Level(), r.Collected()[0], r.Collected()[1], r.Collected()[2],
                    r.GemComplete());
        stars += static_cast<int>(std::count(r.Collected().begin(), r.Collected().end(), true));
        crowns += r.GemComplete() ? 1 : 0;
    }
    std::printf("stars %d crowns %d\n", stars, crowns);
    return code;
}

// The records as one JSON object, read without writing: the stages with any record, then the totals.
int Records(const std::filesystem::path& directory) {
    using IO = LevelProgressManager::SaveFileIO;
    int code = 0;
    std::string why;
    // Loads the shared store before the loop below asks for attempts and clears. A store that is
    // merely missing is no problem: a player without one still gets a JSON line. A damaged or
    // unusable one sets the exit code, and the save files are read all the same.
    const brindle::prefs::PreferenceStore::Inspection store = brindle::prefs::Store().Inspect(directory, why);
    if (store == brindle::prefs::PreferenceStore::Inspection::Damaged ||
        store == brindle::prefs::PreferenceStore::Inspection::Unusable) {
        std::fprintf(stderr, "brindle-progress: %s; its records are left out\n", why.c_str());
        code = Problem;
    }
    // One slot per stage, indexed by its number. An empty slot means no saved record, which is not
    // the same as a record without stars, though both count 0 stars.
    std::vector<std::optional<Record>> saved(LevelProgressManager::LevelCount);
    for (int p = 0; p < LevelProgressManager::PartitionCount; ++p) {
        std::vector<Record> partition;
        std::string damage;
        const IO::Inspection read = IO::Inspect(p, partition, damage);
        if (read == IO::Inspection::Damaged || read == IO::Inspection::Unreadable) {
            std::fprintf(stderr, "brindle-progress: %s; its stages are left out\n", damage.c_str());
            code = Problem;
        }
        for (const Record& r : partition) {
            // The level comes from a file and is used as an index, so it is checked against the
            // vector's size first. Plain assignment lets a later record of a stage replace an
            // earlier one, the same rule Dump follows.
            if (r.Level() >= 0 && r.Level() < LevelProgressManager::LevelCount) saved[r.Level()] = r;
        }
    }
    nlohmann::json stages = nlohmann::json::array();
    int stars = 0;
    int crowns = 0;
    for (int stage = 0; stage < LevelProgressManager::LevelCount; ++stage) {
        const int attempts = brindle::StageAttempts::Attempts(stage);
        const int clears = brindle::RunRecords::Clears(stage);
        const int progress = brindle::StageAttempts::BestProgress(stage);
        const std::optional<Record>& r = saved[static_cast<std::size_t>(stage)];
        const int best =
            r ? static_cast<int>(std::count(r->Collected().begin(), r->Collected().end(), true)) : 0;
        const bool crown = r && r->GemComplete();
        std::error_code ec;
        const std::filesystem::path file = brindle::BestRuns::FileOf(stage);
        nlohmann::json run = nullptr;
        // Looks at the path itself without following a link, so a link to a file that is gone
        // still counts as present and goes to the reader, instead of passing for a stage with no
        // run. A path whose status cannot be read counts as absent and does not throw.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            const brindle::DecodedReplay replay = brindle::ReadReplayFile(file);
            if (replay.replay) {
                // The file is given relative to the data directory. This is worked out from the
                // text of the two paths alone, without touching the disk.
                run = {{"file", file.lexically_relative(directory).string()},
                       {"stars", replay.replay->outcome.stars},
                       {"frames", replay.replay->outcome.frames},
                       {"furthest_tile", replay.replay->outcome.furthestTile},
                       {"game_version", replay.replay->gameVersion}};
            } else {
                // The run stays null, so the stage can still be listed for its attempts, clears or
                // saved record.
                std::fprintf(stderr, "brindle-progress: %s\n", replay.error.c_str());
                code = Problem;
            }
        }
        // Adding before the skip below is harmless: a stage that is skipped has no saved record,
        // so it adds 0 to both totals.
        stars += best;
        crowns += crown ? 1 : 0;
        // A stage needs an attempt, a clear, a saved record or a readable run to be listed. A
        // saved record with no stars is enough.
        if (attempts == 0 && clears == 0 && !r && run.is_null()) continue;
        // A braced list of name and value pairs becomes one JSON object, appended to the array.
        // For a stage without a readable run, best_run is written as null and not left out, so
        // each entry has the same keys.
        stages.push_back({{"stage", stage},
                          {"attempts", attempts},
                          {"clears", clears},
                          {"best_stars", best},
                          {"crown", crown},
                          {"best_progress", progress},
                          {"best_run", run}});
    }
    // The totals cover all stages, listed or not. Play time is counted in frames, 60 to the
    // second: 7200 frames give 120.
    const nlohmann::json line = {
        {"stages", stages},
        {"stars", stars},
        {"crowns", crowns},
        {"play_seconds", brindle::RunRecords::PlayFrames() / 60},
        {"taps", brindle::RunRecords::Taps()},
        {"perfect_taps", brindle::RunRecords::PerfectTaps()},
        {"falls", brindle::RunRecords::Falls()},
    };
    std::printf("%s\n", line.dump().c_str());
    return code;
}

// The values are checked while parsing, before anything touches the data directory.
int Set(int level, const std::string& stars, const std::string& crown) {
    const int partition = LevelProgressManager::GetPartition(level);
    // The save below takes the partition's whole list, so the records of its other stages are read
    // first and handed back with the changed one.
    std::vector<Record> records = LevelProgressManager::ProgressStatusPartition(partition).Values();
    // Relies on the parser having let through exactly three digits, as the string is indexed
    // without a length check. 101 and 0 become true, false, true and no crown.
    Record updated(level, {stars[0] == '1', stars[1] == '1', stars[2] == '1'}, crown == "1");
    auto it =
        std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.Level() == level; });
    // The new record replaces the old one whole and is not merged with it, so setting 000 takes
    // away stars the stage had.
    if (it != records.end()) {
        *it = updated;
    } else {
        records.push_back(updated);
    }
    LevelProgressManager::SaveTask task =
        LevelProgressManager::SaveFileIO::Save(std::move(records), partition);
    // The save is a task, so its end is awaited before its result is read. It also has to end
    // before main returns, since that releases the claim on the directory.
    LevelProgressManager::SaveFileIO::WaitForSaves();
    if (!task.Result().succeeded) {
        return Fail("cannot write " + task.Result().file.string() + ": " + task.Result().error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The stage tables and stores live in the session of an engine context.
    brindle::engine::Context context;
    CLI::App app("Prints and edits the stored stage progress (save/ssf0.sav to ssf9.sav).",
                 "brindle-progress");
    brindle::cli::Prepare(app);
    std::string dataDir;
    brindle::cli::AddDataDirOption(app, dataDir,
                                   "the game's data directory (default: $XDG_DATA_HOME/brindle)");
    // Called when the help text is made, with the directory as parsed so far; hence the capture by
    // reference.
    app.footer([&dataDir] { return brindle::cli::DataDirFooter(dataDir); });
    app.require_subcommand(1);
    CLI::App* dump =
        app.add_subcommand("dump", "one line per stored record, LEVEL C0 C1 C2 CROWN, then the totals");
    CLI::App* set = app.add_subcommand("set", "write one record, such as: set 7 101 0");
    CLI::App* records = app.add_subcommand(
        "records",
        "the records as one JSON object: per stage tries, clears, best stars, crown, best progress "
        "and best run; play time, taps and falls");
    // Filled only by set; the two reading commands leave them untouched.
    int level = 0;
    std::string stars;
    std::string crown;
    // The upper bound follows LevelCount, so Set gets only stage numbers that have a partition.
    set->add_option("LEVEL", level, "stage number, 0 to 499")
        ->required()
        ->check(brindle::cli::Quiet(CLI::Range(0, LevelProgressManager::LevelCount - 1)));
    set->add_option("C0C1C2", stars, "the three star flags, such as 101")
        ->required()
        ->check([](const std::string& text) {
            // A check returns an empty string to accept and a message to refuse. 101 passes, 10
            // fails on its length and 102 on its last digit.
            const bool flags = text.size() == 3 && text.find_first_not_of("01") == std::string::npos;
            return flags ? std::string() : "must be three 0/1 digits, such as 101";
        });
    // Kept as text and compared with "1" in Set, so only the exact forms 0 and 1 are let through;
    // 01 is refused.
    set->add_option("CROWN", crown, "1 when the stage is complete")
        ->required()
        ->check(brindle::cli::Quiet(CLI::IsMember({"0", "1"})));

    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);

    const brindle::cli::DataDirChoice choice = brindle::cli::ChooseDataDir(app, dataDir);
    if (!choice.outcome.proceed) return brindle::cli::Report(choice.outcome);
    // A reference into choice, which therefore has to live as long as the directory is used.
    const std::filesystem::path& directory = choice.path;
    // Reading makes nothing: a folder that is not there is reported, not created.
    std::error_code ec;
    // Applies to the reading commands only; set goes on to claim the directory.
    if ((*dump || *records) && !std::filesystem::is_directory(directory, ec)) {
        std::fprintf(stderr, "brindle-progress: there is no data directory \"%s\"; nothing is stored\n",
                     brindle::core::Escaped(directory.string()).c_str());
        return Problem;
    }
    // Held until the tool ends, so the game never writes the files this tool reads or writes.
    brindle::platform::DataDirectoryClaim claim = brindle::platform::ClaimDataDirectory(
        directory, brindle::platform::ToolLockWait,
        (*dump || *records) ? brindle::platform::ClaimMode::Read : brindle::platform::ClaimMode::Write);
    // Nothing has been read or written yet, so the tool can simply leave with the claim's own exit
    // code.
    if (!claim.Ok()) {
        std::fprintf(stderr, "brindle-progress: %s\n", claim.message.c_str());
        return claim.exitCode;
    }
    // Has to come before the commands: Dump and Set are given no directory, and the save files
    // they use are named by partition number alone.
    brindle::platform::SetDataDirectory(directory);

    // One subcommand is required, so when it is neither dump nor records it is set, whose values
    // were filled and checked by the parser.
    if (*dump) return Dump();
    if (*records) return Records(directory);
    return Set(level, stars, crown);
}
