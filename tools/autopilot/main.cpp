// brindle-autopilot: plays each stage from its own start in a fresh run and prints one JSON line per
// stage.
//   brindle-autopilot --from A --to B [--stride N] [--data-dir DIR] [--no-stars] [--digest]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/data_directory.h"
#include "engine/platform/data_directory_lock.h"
#include "play/autoplay_run.h"
#include "play/boot.h"
#include "play/headless_game.h"
#include "play/sweep_digest.h"
#include "progress/save_queue.h"
#include "state/level.h"

// Options are parsed and checked before the game is set up, so a usage error ends the tool without
// opening stored data. One harness then serves all the stages in turn.
int main(int argc, char** argv) {
    CLI::App app("Plays stages with the autopilot, each from its own start, one JSON line per stage.",
                 "brindle-autopilot");
    brindle::cli::Prepare(app);
    int from = 0;
    int to = 0;
    int stride = 1;
    std::string dataDir;
    app.add_option("--from", from, "first stage, 0 to 499")
        ->required()
        ->type_name("A")
        ->check(brindle::cli::Quiet(CLI::Range(0, brindle::Level::LevelMax)));
    app.add_option("--to", to, "last stage, 0 to 499")
        ->required()
        ->type_name("B")
        ->check(brindle::cli::Quiet(CLI::Range(0, brindle::Level::LevelMax)));
    // Must be positive: the stage loop adds the stride, and zero would never reach its end.
    app.add_option("--stride", stride, "play every Nth stage, 1 or more")
        ->type_name("N")
        ->check(brindle::cli::Quiet(CLI::PositiveNumber));
    brindle::cli::AddDataDirOption(app, dataDir,
                                   "keep the progress here (default: a temporary folder, removed after)");
    std::string saveSync = "each";
    app.add_option("--save-sync", saveSync,
                   "'each' flushes every save to the disk before the next stage, as the game does; 'end' "
                   "flushes them once when the tool ends (a crash of the machine meanwhile can lose saves)")
        ->type_name("WHEN")
        ->check(brindle::cli::Quiet(CLI::IsMember({"each", "end"})));
    bool noStars = false;
    app.add_flag("--no-stars", noStars,
                 "pass every star the track lets the runner pass; a stage counts as played when it is "
                 "cleared");
    bool digest = false;
    app.add_flag(
        "--digest", digest,
        "one line per stage pinning how it plays (a digest of its map code, tuning and the run, then "
        "the run in words) and a last line with the digest of them all, instead of JSON");
    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);
    // The parser checks each option by itself, so the pair is compared here. Equal values are
    // allowed and play one stage.
    if (to < from)
        return brindle::cli::Report(brindle::cli::UsageError(app, "--to must not be before --from"));

    if (const auto given = brindle::cli::CheckGivenDataDir(app, dataDir); !given.outcome.proceed)
        return brindle::cli::Report(given.outcome);

    brindle::HeadlessGame harness;
    if (dataDir.empty()) {
        harness.SetUpTemporary();
    } else {
        // The folder is claimed before the harness is set up on it, and a nonzero result becomes
        // the exit code as it is.
        const int problem =
            brindle::UseDataDirectory(dataDir, "brindle-autopilot", brindle::platform::ToolLockWait);
        if (problem != 0) return problem;
        harness.SetUp(dataDir);
    }
    // Chosen before the first stage is played, so it covers the saves of the whole sweep. The
    // option check admits only the two words, so anything but "end" means "each".
    brindle::SaveQueue::Instance().SetDurability(saveSync == "end" ? brindle::Durability::AtEnd
                                                                   : brindle::Durability::EverySave);
    int failures = 0;
    std::vector<std::string> lines;
    // The last stage is played only if the stride lands on it: 0 to 10 by 4 plays 0, 4 and 8.
    for (int stage = from; stage <= to; stage += stride) {
        const brindle::StageReport r = brindle::PlayStage(harness, stage, noStars);
        // Normally a stage counts as played only when cleared with three stars and the crown. With
        // --no-stars clearing it is enough. A failure is counted and the sweep goes on.
        if (!r.cleared || (!noStars && (r.stars != 3 || !r.crown))) ++failures;
        if (digest) {
            // Kept as well as printed, because the closing digest is computed over all these lines
            // in the order played.
            lines.push_back(brindle::SweepLine(r));
            std::printf("%s\n", lines.back().c_str());
            continue;
        }
        // Stages without a death tile carry an explicit null, so each JSON line has the same keys.
        const nlohmann::json line = {
            {"stage", r.stage},
            {"cleared", r.cleared},
            {"stars", r.stars},
            {"stars_picked", r.starsPicked},
            {"crown", r.crown},
            {"gems", r.gems},
            {"gem_objective", r.gemObjective},
            {"frames", r.frames},
            {"death_tile", r.deathTileId ? nlohmann::json(*r.deathTileId) : nlohmann::json()},
        };
        std::printf("%s\n", line.dump().c_str());
        // Output to a pipe is usually buffered in blocks; flushing lets a reader follow the sweep
        // stage by stage.
        std::fflush(stdout);
    }
    if (digest) std::printf("%s\n", brindle::SweepDigestLine(lines).c_str());
    // The game is taken down before the stored data it was set up on is closed.
    harness.TearDown();
    brindle::CloseStoredData();
    // One failed stage is enough for exit code 1, though the whole range has been played by then.
    return failures == 0 ? 0 : 1;
}
