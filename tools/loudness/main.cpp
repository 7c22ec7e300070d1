// brindle-loudness: how loud a rendered mix is, and how each sound of it stands out.
//   brindle-loudness MIX.wav [--from S] [--to S] [--sound-log FILE]
// Prints one JSON line for the stretch (its level, each channel's, its loudest 100 ms and how many
// samples hit full scale) and its bed (the median level of its 100 ms pieces: what runs on under
// the sparse sounds), and with
// the game's --sound-log one line per kind of sound: how often it started, its level in the 100 ms
// after it started, how far that stands over the bed, how far it rises over the 250 ms before
// (median, and what 90 % reach) and its balance between the channels. Levels are dB of full scale from the
// RMS (a full-scale sine is -3).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/command_line.h"
#include "tools/loudness/sound_figures.h"

namespace {

double Round(double v) {
    return static_cast<double>(static_cast<long long>(v * 10.0 + (v < 0 ? -0.5 : 0.5))) / 10.0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brindle;
    CLI::App app{"Measures the loudness of a mix the game rendered with --audio-wav.", "brindle-loudness"};
    cli::Prepare(app);
    std::string wav;
    std::string soundLog;
    double from = 0.0;
    double to = -1.0;
    app.add_option("wav", wav, "the 16-bit WAV to measure")->required();
    app.add_option("--from", from, "where the stretch starts, in seconds")
        ->check(cli::Quiet(CLI::NonNegativeNumber));
    app.add_option("--to", to, "where it ends, in seconds (default: the end)")
        ->check(cli::Quiet(CLI::NonNegativeNumber));
    app.add_option("--sound-log", soundLog, "the game's --sound-log of the same run: figures per sound");
    if (const cli::ParseOutcome outcome = cli::Parse(app, argc, argv); !outcome.proceed)
        return cli::Report(outcome);

    audio::WavSound mix;
    if (const std::string error = audio::ReadWav(wav, mix); !error.empty()) {
        std::fprintf(stderr, "brindle-loudness: %s\n", error.c_str());
        return 1;
    }
    const double end = to < 0.0 ? mix.Seconds() : std::min(to, mix.Seconds());
    if (end <= from) return cli::Report(cli::UsageError(app, "--from must lie before --to and the end"));
    // Samples at full scale: the mix ran out of headroom there.
    long long clipped = 0;
    const auto channels = static_cast<std::size_t>(mix.channels);
    for (std::size_t i = static_cast<std::size_t>(from * mix.rate) * channels;
         i < std::min(mix.samples.size(), static_cast<std::size_t>(end * mix.rate) * channels); ++i)
        if (mix.samples[i] >= 32767.0f / 32768.0f || mix.samples[i] <= -1.0f) ++clipped;
    double loudest = audio::LoudnessFloorDb;
    for (double t = from; t + 0.1 <= end; t += 0.05)
        loudest = std::max(loudest, audio::RmsDb(mix, t, t + 0.1));
    nlohmann::json whole{{"from", Round(from)},
                         {"to", Round(end)},
                         {"rms_db", Round(audio::RmsDb(mix, from, end))},
                         {"left_db", Round(audio::RmsDb(mix, from, end, 0))},
                         {"right_db", Round(audio::RmsDb(mix, from, end, mix.channels > 1 ? 1 : 0))},
                         {"loudest_100ms_db", Round(loudest)},
                         {"bed_db", Round(sound_figures::Bed(mix, from, end))},
                         {"clipped_samples", clipped}};
    std::printf("%s\n", whole.dump().c_str());
    if (soundLog.empty()) return 0;

    std::vector<sound_figures::Start> starts;
    for (const sound_figures::Start& s : sound_figures::ReadSoundLog(soundLog)) {
        const double t = sound_figures::Onset(s);
        if (t >= from && t < end) starts.push_back(s);
    }
    for (const auto& [name, f] : sound_figures::Measure(mix, starts, sound_figures::Bed(mix, from, end))) {
        const nlohmann::json line{{"sound", name},
                                  {"count", f.count},
                                  {"level_db", Round(f.levelDb)},
                                  {"rise_db", Round(f.riseDb)},
                                  {"rise_db_p10", Round(f.lowRiseDb)},
                                  {"balance_db", Round(f.balanceDb)},
                                  {"over_bed_db", Round(f.overBedDb)}};
        std::printf("%s\n", line.dump().c_str());
    }
    return 0;
}
