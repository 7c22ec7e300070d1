/*
 * Runs a fixed pool of voices over one replaceable output device. Play claims a voice, fills in
 * its record and starts it on the device; Update then moves the clock, takes back voices past
 * their end time, passes on fader changes and, on a device that renders, mixes the frames that are
 * due. A handle pairs a voice index with a generation that Release raises, which is how a stale
 * handle is told from a live one. Changing the device goes through UseDevice, which keeps the
 * clips but ends every sounding voice.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"

namespace brindle::audio {
namespace {

// As an end time this is never reached by the clock, so Update leaves loops alone.
constexpr double Never = std::numeric_limits<double>::infinity();
// The largest block the loopback mixes in one call: a long frame is split into several.
constexpr std::size_t MaxBlockFrames = 4096;

}  // namespace

// Starting on the null device lets Play and Update use _device before anything is opened.
AudioSystem::AudioSystem() : _device(MakeNullDevice()) {
    _block.resize(MaxBlockFrames * LoopbackChannels);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    // Voices are stopped while the old device still exists, and their handles go stale with them.
    for (int i = 0; i < VoiceCount; ++i) Release(i);
    // The old device's buffers go with it.
    for (auto& clip : _clips) clip->SetDeviceBuffer(0);
    _device.reset();
    _device = std::move(device);
    // Clips not made yet are passed over, so a change of device does not force them to be made;
    // Play uploads them later.
    for (auto& clip : _clips)
        if (clip->IsMade()) _device->Upload(*clip);
    _device->SetReverb(_reverb);
    _pendingFrames = 0.0;
}

void AudioSystem::OpenDefaultDevice() {
    std::string error;
    std::unique_ptr<AudioDevice> device = TryOpenOpenAlDevice(VoiceCount, error);
    if (!device) {
        core::LogWarning("Audio: " + error + "; playing into a null device (the game runs silent)");
        _sink = nullptr;
        UseDevice(MakeNullDevice());
        return;
    }
    _sink = nullptr;
    // Logged before the move below, which leaves `device` empty.
    core::LogInfo("Audio: playing on \"" + device->Name() + "\"" +
                  (device->HasReverb() ? " with reverb" : " without reverb (no effects extension)"));
    UseDevice(std::move(device));
}

bool AudioSystem::OpenLoopbackDevice(BlockSink sink) {
    std::string error;
    std::unique_ptr<AudioDevice> device = TryOpenLoopbackDevice(VoiceCount, LoopbackRate, error);
    if (!device) {
        core::LogWarning("Audio: " + error + "; playing into a null device (nothing is rendered)");
        _sink = nullptr;
        UseDevice(MakeNullDevice());
        return false;
    }
    _sink = std::move(sink);
    UseDevice(std::move(device));
    return true;
}

void AudioSystem::OpenNullDevice() {
    _sink = nullptr;
    UseDevice(MakeNullDevice());
}

std::string AudioSystem::DeviceName() const {
    return _device ? _device->Name() : "none";
}

void AudioSystem::SetReverb(const ReverbSettings& settings) {
    _reverb = settings;
    if (_device) _device->SetReverb(settings);
}

const AudioClip& AudioSystem::CreateClip(std::string name, std::span<const float> samples, int sampleRate) {
    _clips.push_back(std::make_unique<AudioClip>(std::move(name), samples, sampleRate));
    AudioClip& clip = *_clips.back();
    if (_device) _device->Upload(clip);
    return clip;
}

// Nothing is uploaded here, since handing over the samples would make them.
const AudioClip& AudioSystem::CreateClipOnFirstUse(std::string name, int sampleRate,
                                                   std::function<std::vector<float>()> make) {
    _clips.push_back(std::make_unique<AudioClip>(std::move(name), sampleRate, std::move(make)));
    return *_clips.back();
}

// The three levels multiply: volume 0.5 in a group at 0.8, halfway through a fade, gives 0.2. A
// negative volume counts as 0.
float AudioSystem::GainOf(const Voice& voice) const {
    const float group = voice.group ? voice.group->EffectiveGain() : _mixer.Master().EffectiveGain();
    return std::max(0.0f, voice.volume) * group * _fade;
}

// Returns a free voice, or else releases the one-shot that started first and returns its index.
// With all voices looping the result is -1 and the new sound is dropped.
int AudioSystem::TakeVoice() {
    int oldest = -1;
    for (int i = 0; i < VoiceCount; ++i) {
        const Voice& v = _voices[static_cast<std::size_t>(i)];
        if (!v.active) return i;
        // A loop is some source's main sound; only one-shots are cut short for a newcomer.
        if (!v.loop && (oldest < 0 || v.startOrder < _voices[static_cast<std::size_t>(oldest)].startOrder))
            oldest = i;
    }
    if (oldest >= 0) Release(oldest);
    return oldest;
}

// Does nothing on an idle voice, so callers can sweep the whole pool. Raising the generation makes
// every handle to the ended sound fail IsPlaying.
void AudioSystem::Release(int index) {
    Voice& v = _voices[static_cast<std::size_t>(index)];
    if (!v.active) return;
    if (_device) _device->Stop(index);
    v.active = false;
    v.owner = nullptr;
    ++v.generation;
}

VoiceHandle AudioSystem::Play(const PlayRequest& request) {
    // Samples() makes a first-use clip right here, before a voice is taken, so an empty clip cuts
    // no other sound short.
    if (!request.clip || request.clip->Samples().empty()) return {};
    // A clip made on first use reaches the device now; the system owns every clip it hands out.
    if (_device && request.clip->MadeOnFirstUse() && request.clip->DeviceBuffer() == 0)
        _device->Upload(const_cast<AudioClip&>(*request.clip));
    const int index = TakeVoice();
    if (index < 0) return {};
    Voice& v = _voices[static_cast<std::size_t>(index)];
    // The pitch divides the clip's length below, so zero, negative and non-finite values are
    // replaced by 1.
    const float pitch = std::isfinite(request.pitch) && request.pitch > 0.0f ? request.pitch : 1.0f;
    v.owner = request.owner;
    v.group = request.group;
    v.volume = std::isfinite(request.volume) ? request.volume : 0.0f;
    v.loop = request.loop;
    // A one-second clip at pitch 2 ends 0.6 s from now: 0.5 s of sound plus the margin.
    v.endTime = request.loop ? Never : _time + request.clip->Seconds() / pitch + ReleaseMargin;
    v.startOrder = ++_startCount;
    v.active = true;

    VoiceStart start;
    start.clip = request.clip;
    // GainOf reads the voice's volume and group, so both must be set by now.
    start.gain = GainOf(v);
    start.pitch = pitch;
    start.reverbSend = std::clamp(request.reverbSend, 0.0f, 1.0f);
    start.loop = request.loop;
    start.pan = std::isfinite(request.pan) ? std::clamp(request.pan, -1.0f, 1.0f) : 0.0f;
    _device->Start(index, start);

    if (_listener) {
        const MixerGroup& group = request.group ? *request.group : _mixer.Master();
        _listener(PlayEvent{_updates + 1, *request.clip, request.group, pitch, v.volume, group.IsSilenced(),
                            start.pan});
    }
    return {index, v.generation};
}

void AudioSystem::Stop(VoiceHandle handle) {
    // A handle from an earlier sound fails this test and cannot stop the one now using the voice.
    if (IsPlaying(handle)) Release(handle.voice);
}

void AudioSystem::SetVolume(VoiceHandle handle, float volume) {
    if (!IsPlaying(handle) || !std::isfinite(volume)) return;
    Voice& v = _voices[static_cast<std::size_t>(handle.voice)];
    v.volume = volume;
    // Sent at once, because Update touches gains only when the mixer's revision changes.
    _device->SetGain(handle.voice, GainOf(v));
}

bool AudioSystem::IsPlaying(VoiceHandle handle) const {
    if (handle.voice < 0 || handle.voice >= VoiceCount) return false;
    const Voice& v = _voices[static_cast<std::size_t>(handle.voice)];
    return v.active && v.generation == handle.generation;
}

void AudioSystem::StopAllOf(const void* owner) {
    // Sounds played without an owner carry null, and a null argument would otherwise stop all of
    // them.
    if (!owner) return;
    for (int i = 0; i < VoiceCount; ++i)
        if (_voices[static_cast<std::size_t>(i)].active &&
            _voices[static_cast<std::size_t>(i)].owner == owner)
            Release(i);
}

int AudioSystem::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioSystem::Update(double seconds) {
    // Written as a negation so that NaN is caught along with negative steps.
    if (!(seconds >= 0.0)) seconds = 0.0;
    ++_updates;
    _time += seconds;
    for (int i = 0; i < VoiceCount; ++i)
        if (_voices[static_cast<std::size_t>(i)].active &&
            _voices[static_cast<std::size_t>(i)].endTime <= _time)
            Release(i);
    // Gains are sent again only after a fader has moved, not on every frame.
    if (_mixer.Revision() != _mixerRevision) {
        _mixerRevision = _mixer.Revision();
        for (int i = 0; i < VoiceCount; ++i)
            if (_voices[static_cast<std::size_t>(i)].active)
                _device->SetGain(i, GainOf(_voices[static_cast<std::size_t>(i)]));
    }
    if (!_device->RendersFrames()) return;
    // Whole frames only; the fraction carries into the next call, so 1/60 s steps give exactly 800.
    double exact = seconds * LoopbackRate;
    // A float 1/60 s is 800.00006 frames; without this a stray frame would creep in every few minutes.
    if (const double nearest = std::round(exact); std::fabs(exact - nearest) < 0.01) exact = nearest;
    // A step worth 240.6 frames mixes 240 and keeps 0.6; the next such step reaches 241.2 and
    // mixes 241.
    _pendingFrames += exact;
    auto frames = static_cast<std::size_t>(_pendingFrames);
    _pendingFrames -= static_cast<double>(frames);
    while (frames > 0) {
        // 5000 frames go out as blocks of 4096 and 904.
        const std::size_t n = std::min(frames, MaxBlockFrames);
        std::span<std::int16_t> block(_block.data(), n * LoopbackChannels);
        _device->Render(block);
        if (_sink) _sink(block);
        frames -= n;
    }
}

// Lowers _fade step by step, then stops every voice. Without a positive duration, or on a silent
// device, there are no steps and the voices stop at once.
void AudioSystem::FadeOutAll(double seconds) {
    // Steps of 10 ms: fine enough that the ramp is heard as smooth, not as steps.
    constexpr double Step = 0.01;
    const bool rendering = _device->RendersFrames();
    // Rounded up: 0.025 s gives 3 steps, at levels 2/3, 1/3 and 0.
    const int steps = seconds > 0.0 && !_device->IsSilent() ? static_cast<int>(std::ceil(seconds / Step)) : 0;
    for (int i = 1; i <= steps && ActiveVoices() > 0; ++i) {
        _fade = static_cast<float>(1.0 - static_cast<double>(i) / steps);
        // The fade's own level is applied here; the mixer did not move.
        for (int v = 0; v < VoiceCount; ++v)
            if (_voices[static_cast<std::size_t>(v)].active)
                _device->SetGain(v, GainOf(_voices[static_cast<std::size_t>(v)]));
        // Update also moves the clock, so on a rendering device voices can finish during the fade
        // and end the loop early. The sleeping branch leaves the clock still.
        if (rendering)
            Update(Step);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(Step));
    }
    for (int v = 0; v < VoiceCount; ++v) Release(v);
    // Restored only after the voices are stopped, so the next Play starts at full level.
    _fade = 1.0f;
}

// The hook keeps a plain pointer to this system, which must therefore outlive it.
rx::Subscription AudioSystem::AttachTo(core::FrameLoop& loop) {
    // Real time, so a paused game (time scale 0) still plays its menus' clicks out.
    return loop.AddHook(core::FramePhase::Render,
                        [this](const core::Clock& clock) { Update(clock.UnscaledDeltaTime()); });
}

AudioSystem& AudioSystem::Main() {
    static AudioSystem system;
    return system;
}

}  // namespace brindle::audio
