/*
 * Turns the log of started sounds and the rendered mix into loudness figures for each kind of
 * sound. The log is read into a list of starts, which the caller may filter before passing it on
 * to be measured. Measuring groups the starts by name, takes levels around each onset and reduces
 * each group to medians. The bed is computed separately and passed in, so it has to come first and
 * from the same mix.
 */
#include "tools/loudness/sound_figures.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace brindle::sound_figures {

std::vector<Start> ReadSoundLog(const std::filesystem::path& path) {
    std::vector<Start> starts;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // Parsing without exceptions gives a discarded value for a bad line, which is no object
        // and so is skipped here.
        if (!j.is_object() || !j.contains("frame") || !j.contains("sound")) continue;
        if (!j["frame"].is_number_integer() || !j["sound"].is_string()) continue;
        const float pan = j.contains("pan") && j["pan"].is_number() ? j["pan"].get<float>() : 0.0f;
        starts.push_back({j["frame"].get<long long>(), j["sound"].get<std::string>(), pan});
    }
    return starts;
}

double Bed(const audio::WavSound& mix, double from, double to, double window) {
    std::vector<double> pieces;
    // Steps by half a window: 0 to 1 s with a 0.5 s window gives pieces at 0, 0.25 and 0.5.
    for (double t = from; t + window <= to; t += window / 2)
        pieces.push_back(audio::RmsDb(mix, t, t + window));
    return audio::Quantile(pieces, 0.5);
}

std::map<std::string, Figures> Measure(const audio::WavSound& mix, const std::vector<Start>& starts,
                                       double bedDb, const Windows& how) {
    struct Samples {
        std::vector<double> level, rise, balance;
    };
    std::map<std::string, Samples> by;
    for (const Start& s : starts) {
        const double t = Onset(s);
        // A window that would run past the end is not measured; a name left with no measured start
        // gets no entry.
        if (t + how.window > mix.Seconds()) continue;
        const double level = audio::RmsDb(mix, t, t + how.window);
        const double before = audio::RmsDb(mix, t - how.background, t);
        Samples& k = by[s.sound];
        k.level.push_back(level);
        k.rise.push_back(level - before);
        if (mix.channels >= 2)
            k.balance.push_back(audio::RmsDb(mix, t, t + how.window, 0) -
                                audio::RmsDb(mix, t, t + how.window, 1));
    }
    std::map<std::string, Figures> figures;
    for (auto& [name, k] : by) {
        Figures& f = figures[name];
        f.count = static_cast<int>(k.level.size());
        f.levelDb = audio::Quantile(k.level, 0.5);
        f.riseDb = audio::Quantile(k.rise, 0.5);
        f.lowRiseDb = audio::Quantile(k.rise, 0.1);
        // A mix with one channel collects no balances, so it reports 0.
        f.balanceDb = k.balance.empty() ? 0.0 : audio::Quantile(k.balance, 0.5);
        f.overBedDb = f.levelDb - bedDb;
    }
    return figures;
}

}  // namespace brindle::sound_figures
