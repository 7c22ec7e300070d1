#include "play/audio_session.h"

#include <cerrno>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/context/context.h"
#include "engine/core/frame_loop.h"
#include "engine/core/printable.h"

namespace brindle {
namespace {

// Long enough to be heard as an ending, short enough that quitting never feels slow.
constexpr double ExitFadeSeconds = 0.3;

void WriteLine(std::FILE* file, const audio::PlayEvent& e) {
    // Clip names and group names are ours (plain identifiers), so they need no escaping.
    std::fprintf(file,
                 "{\"frame\":%lld,\"sound\":\"%s\",\"group\":\"%s\",\"pitch\":%.4g,\"volume\":%.4g,\"pan\":%."
                 "3g,\"muted\":%s}\n",
                 static_cast<long long>(e.frame), e.clip.Name().c_str(),
                 e.group ? e.group->Name().c_str() : "Master", static_cast<double>(e.pitch),
                 static_cast<double>(e.volume), static_cast<double>(e.pan), e.muted ? "true" : "false");
}

}  // namespace

// One per context: a test's or a booted game's frames drive the process's audio while it lives.
struct AudioHook {
    rx::Subscription hook = audio::AudioSystem::Main().AttachTo(core::MainLoop());
};

void AttachAudioToMainLoop() {
    (void)engine::Context::Current().Slots().Get<AudioHook>();
}

std::string AudioSession::Start(const AudioSessionSettings& settings) {
    Finish();
    AttachAudioToMainLoop();
    audio::AudioSystem& system = audio::AudioSystem::Main();

    if (!settings.soundLog.empty()) {
        _soundLog = std::fopen(settings.soundLog.c_str(), "w");
        if (!_soundLog)
            return "cannot write the sound log " + core::Escaped(settings.soundLog.string()) + ": " +
                   std::strerror(errno);
    }
    if (settings.output == AudioOutput::Loopback) {
        if (std::string problem = _wav.Open(settings.wav, audio::AudioSystem::LoopbackRate,
                                            audio::AudioSystem::LoopbackChannels);
            !problem.empty())
            return problem;
        if (!system.OpenLoopbackDevice([this](std::span<const std::int16_t> block) { _wav.Append(block); }))
            return "cannot render " + core::Escaped(settings.wav.string()) +
                   ": this OpenAL Soft has no loopback device";
    } else if (settings.output == AudioOutput::Device) {
        system.OpenDefaultDevice();
    } else {
        system.OpenNullDevice();
    }

    // The frame of each line is the audio system's: frames since the process began.
    if (_soundLog) {
        std::FILE* log = _soundLog;
        system.SetPlayListener([log](const audio::PlayEvent& e) { WriteLine(log, e); });
    }
    _started = true;
    return {};
}

void AudioSession::FadeOut() {
    if (_started) audio::AudioSystem::Main().FadeOutAll(ExitFadeSeconds);
}

std::string AudioSession::Finish() {
    if (!_started && !_soundLog && !_wav.IsOpen()) return {};
    FadeOut();
    _started = false;
    audio::AudioSystem& system = audio::AudioSystem::Main();
    system.SetPlayListener(nullptr);
    // Back to the null device: the output (and the loopback feeding the file) closes here, not at
    // exit after the libraries' own teardown.
    system.OpenNullDevice();
    std::string problem = _wav.Close();
    if (_soundLog) {
        if (std::fclose(_soundLog) != 0 && problem.empty()) problem = "cannot finish the sound log";
        _soundLog = nullptr;
    }
    return problem;
}

}  // namespace brindle
