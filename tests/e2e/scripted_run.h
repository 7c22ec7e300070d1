#pragma once
// One game script played headless by the real executable on a data directory of its own, with the
// sound log and the analytics file read back as JSON lines.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"

namespace brindle::testing {

class ScriptedRun {
public:
    explicit ScriptedRun(const char* label) : _dir(label) {}

    std::filesystem::path Data() const { return _dir / "data"; }

    // Preferences stored before the game starts, as a returning player's.
    void Store(const std::map<std::string, int>& values) const {
        prefs::PreferenceStore store;
        if (!store.TryOpen(Data())) return;
        for (const auto& [key, value] : values) store.SetInt(key, value);
        store.Close();
    }

    Outcome Play(const std::string& script, std::vector<std::string> extra = {}) const {
        const std::filesystem::path file = _dir / "run.script";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--headless",    "--script",    file.string(),      "--data-dir",
                                         Data().string(), "--sound-log", SoundLog().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGame(args);
    }

    std::vector<nlohmann::json> Sounds() const { return Lines(SoundLog()); }
    std::vector<nlohmann::json> Events() const { return Lines(Data() / "analytics" / "events.jsonl"); }

    static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string text; std::getline(in, text);)
            if (!text.empty()) lines.push_back(nlohmann::json::parse(text));
        return lines;
    }

private:
    std::filesystem::path SoundLog() const { return _dir / "sounds.jsonl"; }

    test_support::TempDirectory _dir;
};

}  // namespace brindle::testing
