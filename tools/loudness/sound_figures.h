#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/measure/loudness.h"

namespace brindle::sound_figures {

// One line of the game's --sound-log: the frame (from 1) a sound started in, its name and where it
// was placed between the speakers.
struct Start {
    long long frame = 0;
    std::string sound;
    float pan = 0.0f;
};

// Reads the log; lines that are not one of its JSON objects are skipped.
std::vector<Start> ReadSoundLog(const std::filesystem::path& path);

// When a logged sound is heard in the WAV: frame f is mixed into the f-th block of 1/60 s.
inline double Onset(const Start& s) {
    return static_cast<double>(s.frame - 1) / 60.0;
}

// How one kind of sound stands in the mix, over every time it started.
struct Figures {
    int count = 0;
    double levelDb = 0.0;    // median level of the `window` after its start
    double riseDb = 0.0;     // median rise of that over the `background` before it
    double lowRiseDb = 0.0;  // the rise that 90 % of its starts reach
    double balanceDb = 0.0;  // median left minus right over the window (negative: to the right)
    double overBedDb = 0.0;  // median level over the bed of the mix (Bed below)
};

struct Windows {
    double window = 0.1;
    double background = 0.25;
};

// The bed of a stretch of the mix: the median level of its `window`-long pieces (half overlapping).
// Sparse loud sounds hardly move it; it is what runs on under them (the music, frequent pickups).
double Bed(const audio::WavSound& mix, double from, double to, double window = 0.1);

// The figures of every kind of sound in the log, by name, with `bedDb` the bed they stand over.
std::map<std::string, Figures> Measure(const audio::WavSound& mix, const std::vector<Start>& starts,
                                       double bedDb, const Windows& how = {});

}  // namespace brindle::sound_figures
