#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/wav_writer.h"
#include "engine/rx/subscription.h"

namespace brindle {

// Which device the game plays into.
enum class AudioOutput {
    Null,      // headless and screenshot runs: nothing is played
    Device,    // the window: the system's output, or the null device when there is none
    Loopback,  // --audio-wav: OpenAL Soft's loopback device, mixed frame by frame into the file
};

struct AudioSessionSettings {
    AudioOutput output = AudioOutput::Null;
    std::filesystem::path soundLog;  // --sound-log: one JSON line per sound started
    std::filesystem::path wav;       // with Loopback: the 16-bit 48 kHz stereo mix
};

// The audio of one run of the game executable: opens the device, writes the sound log and the WAV,
// and closes them (the WAV's sizes filled in) when it ends. One at a time.
class AudioSession {
public:
    AudioSession() = default;
    ~AudioSession() { Finish(); }
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

    // Empty on success; otherwise what could not be opened (the game should not start then).
    std::string Start(const AudioSessionSettings& settings);
    // Fades out whatever still sounds, so leaving the game never cuts a sound off mid-way. Call it
    // before the scenes go (their sources stop what they play when they do); Finish does it too.
    void FadeOut();
    // Empty on success; otherwise what went wrong writing the files.
    std::string Finish();

private:
    std::FILE* _soundLog = nullptr;
    audio::WavWriter _wav;
    bool _started = false;
};

// A headless run's audio: silent, or through the loopback device into --audio-wav.
template <typename Options>
AudioSessionSettings HeadlessAudio(const Options& options) {
    AudioSessionSettings settings;
    settings.output = options.audioWav.empty() ? AudioOutput::Null : AudioOutput::Loopback;
    settings.wav = options.audioWav;
    settings.soundLog = options.soundLog;
    return settings;
}

// The audio system's frame hook on the current context's main loop, made once per context. Every
// mode (and the headless game, through BootGame) calls it before the first frame. The audio system
// itself (device, clips, mixer) is the process's: one sound card, and the clips are made once.
void AttachAudioToMainLoop();

}  // namespace brindle
