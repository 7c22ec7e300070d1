// The OpenAL Soft backends: the system's output device, and the loopback device that mixes only when
// asked (for rendering a run to a file in step with fixed frames). Both play pooled sources, one per
// voice, and send each through an EFX reverb when the device has the extension.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace brindle::audio {
namespace {

// EFX entry points are looked up by name at run time, as OpenAL extensions are. The pointers may
// be called only after LoadAll has returned true; it stops at the first name not found and leaves
// the later ones null.
struct Efx {
    LPALGENEFFECTS GenEffects = nullptr;
    LPALDELETEEFFECTS DeleteEffects = nullptr;
    LPALEFFECTI Effecti = nullptr;
    LPALEFFECTF Effectf = nullptr;
    LPALGENFILTERS GenFilters = nullptr;
    LPALDELETEFILTERS DeleteFilters = nullptr;
    LPALFILTERI Filteri = nullptr;
    LPALFILTERF Filterf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS GenSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS DeleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI Sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF Slotf = nullptr;

    template <typename F>
    static bool Load(F& f, const char* name) {
        f = reinterpret_cast<F>(alGetProcAddress(name));
        return f != nullptr;
    }
    bool LoadAll() {
        return Load(GenEffects, "alGenEffects") && Load(DeleteEffects, "alDeleteEffects") &&
               Load(Effecti, "alEffecti") && Load(Effectf, "alEffectf") && Load(GenFilters, "alGenFilters") &&
               Load(DeleteFilters, "alDeleteFilters") && Load(Filteri, "alFilteri") &&
               Load(Filterf, "alFilterf") && Load(GenSlots, "alGenAuxiliaryEffectSlots") &&
               Load(DeleteSlots, "alDeleteAuxiliaryEffectSlots") && Load(Sloti, "alAuxiliaryEffectSloti") &&
               Load(Slotf, "alAuxiliaryEffectSlotf");
    }
};

// While alive, standard error goes nowhere. Opening the output makes the sound libraries under
// OpenAL report every backend they try (a machine without a sound card gets a screenful from ALSA);
// the game says in one line of its own what came of it instead.
class QuietStandardError {
public:
    // Swaps the file descriptor rather than the `stderr` stream, so libraries that write to
    // descriptor 2 directly are silenced too. The flush comes first so that text already buffered
    // still reaches the real output. Should `dup` or `open` fail, standard error stays as it is.
    QuietStandardError() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        // Descriptor 2 is its own copy after `dup2`, so this one is no longer needed.
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        // Whatever was buffered during the silence has to go to the null device before the real
        // descriptor returns, or it would show up afterwards.
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

// Reading the error also resets it, and it needs the device still open, so callers ask before
// closing it.
std::string AlcError(ALCdevice* device, const char* what) {
    const ALCenum code = alcGetError(device);
    std::string text = what;
    if (code != ALC_NO_ERROR) {
        const ALCchar* s = alcGetString(device, code);
        text += std::string(": ") + (s ? s : "unknown error");
    }
    return text;
}

// Plays voices on a fixed pool of OpenAL sources, where the voice number is the index into
// `_sources` and, with reverb, into `_filters`. Prepare has to succeed before anything is played.
// A clip must go through Upload before Start can use it. The object owns the device and context it
// was given, as well as the sources, buffers and effect objects it makes.
class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, LPALCRENDERSAMPLESSOFT render)
        : _device(device), _context(context), _loopback(loopback), _render(render) {}

    ~OpenAlDevice() override {
        // The `al` calls below act on the current context, so this one is made current before its
        // objects are deleted.
        alcMakeContextCurrent(_context);
        for (ALuint s : _sources) {
            alSourceStop(s);
            // OpenAL refuses to delete a buffer still attached to a source, so each source lets go
            // of its own first.
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!_sources.empty()) alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
        if (_hasEfx) {
            // Sources are gone by now, which matters for the slot: it cannot be deleted while a
            // source still sends to it.
            if (!_filters.empty()) _efx.DeleteFilters(static_cast<ALsizei>(_filters.size()), _filters.data());
            _efx.Sloti(_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
            _efx.DeleteSlots(1, &_slot);
            _efx.DeleteEffects(1, &_effect);
        }
        if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
        // A context has to stop being current before it is destroyed, and the device can be closed
        // only after its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    // Makes the pooled sources (and their send filters); false when not even one voice could be had.
    bool Prepare(int voiceCount, std::string& error) {
        // Turns off distance attenuation for the whole context, leaving a source's position to
        // decide direction only.
        alDistanceModel(AL_NONE);
        for (int i = 0; i < voiceCount; ++i) {
            ALuint source = 0;
            // Clears any older error, so the check below speaks for this source alone.
            alGetError();
            alGenSources(1, &source);
            // Running out of sources is not a failure: with 64 asked for and 40 granted, the pool
            // has 40 voices and higher voice numbers are ignored by Valid.
            if (alGetError() != AL_NO_ERROR) break;
            // Sounds play around the listener at a fixed distance: panned, never attenuated.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            _sources.push_back(source);
        }
        if (_sources.empty()) {
            error = "no OpenAL source could be created";
            return false;
        }
        // Comes after the sources, because it makes one send filter for each of them.
        PrepareReverb();
        return true;
    }

    std::string Name() const override {
        if (_loopback) return "loopback";
        // The first query gives the fuller device name where the enumeration extension exists; the
        // second is the plain ALC one.
        const ALCchar* name = alcGetString(_device, ALC_ALL_DEVICES_SPECIFIER);
        if (!name) name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
        return name ? name : "OpenAL";
    }
    bool HasReverb() const override { return _hasEfx; }
    bool RendersFrames() const override { return _loopback; }

    void Upload(AudioClip& clip) override {
        // Zero means not uploaded yet, so repeated calls cost nothing. A failed upload leaves it
        // at zero: Start then ignores the clip, and a later Upload tries again.
        if (clip.DeviceBuffer() != 0) return;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return;
        const auto samples = clip.Samples();
        // The data is mono because OpenAL pans only mono buffers by position. The size is in
        // bytes, two per sample, and the call copies the samples.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return;
        }
        // Remembered here so that the destructor frees it; the clip holds only the number.
        _buffers.push_back(buffer);
        clip.SetDeviceBuffer(buffer);
    }

    void Start(int voice, const VoiceStart& start) override {
        if (!Valid(voice) || !start.clip || start.clip->DeviceBuffer() == 0) return;
        const ALuint s = _sources[static_cast<std::size_t>(voice)];
        // A source must not be playing when its buffer is changed, so whatever the voice played
        // before is cut off here.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(start.clip->DeviceBuffer()));
        alSourcef(s, AL_GAIN, start.gain);
        // OpenAL wants a pitch above zero, which the lower bound ensures.
        alSourcef(s, AL_PITCH, std::clamp(start.pitch, 0.01f, 8.0f));
        alSourcei(s, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
        // On the unit circle in front of the listener: the pan is the sine of the angle off centre.
        const float pan = std::clamp(start.pan, -1.0f, 1.0f);
        // Negative z is ahead of the listener. A pan of 0.6 gives (0.6, 0, -0.8), still at
        // distance 1; without the clamp a pan beyond 1 would take the root of a negative number.
        alSource3f(s, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
        if (_hasEfx) {
            const ALuint f = _filters[static_cast<std::size_t>(voice)];
            // The filter's gain serves as the voice's reverb level: 0 sends nothing, 1 the full
            // signal. The direct sound does not pass through it.
            _efx.Filterf(f, AL_LOWPASS_GAIN, std::clamp(start.reverbSend, 0.0f, 1.0f));
            // Attaching copies the filter's settings into the source, so this is repeated at every
            // start, after the gain has been set.
            alSource3i(s, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(_slot), 0, static_cast<ALint>(f));
        }
        alSourcePlay(s);
    }

    void SetGain(int voice, float gain) override {
        if (Valid(voice)) alSourcef(_sources[static_cast<std::size_t>(voice)], AL_GAIN, gain);
    }

    void Stop(int voice) override {
        if (Valid(voice)) alSourceStop(_sources[static_cast<std::size_t>(voice)]);
    }

    void SetReverb(const ReverbSettings& r) override {
        if (!_hasEfx) return;
        _efx.Effectf(_effect, AL_REVERB_DECAY_TIME, std::clamp(r.decayTime, 0.1f, 20.0f));
        _efx.Effectf(_effect, AL_REVERB_DENSITY, std::clamp(r.density, 0.0f, 1.0f));
        _efx.Effectf(_effect, AL_REVERB_DIFFUSION, std::clamp(r.diffusion, 0.0f, 1.0f));
        _efx.Effectf(_effect, AL_REVERB_GAINHF, std::clamp(r.gainHf, 0.0f, 1.0f));
        // An effect's parameters reach the slot only when it is attached again.
        _efx.Sloti(_slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(_effect));
        _efx.Slotf(_slot, AL_EFFECTSLOT_GAIN, std::clamp(r.wetGain, 0.0f, 1.0f));
    }

    void Render(std::span<std::int16_t> interleavedStereo) override {
        if (!_loopback || !_render) return;
        // The render call counts stereo frames, not samples: a span of 1600 values asks for 800
        // frames. The loopback's playback moves on only by what is rendered here.
        _render(_device, interleavedStereo.data(), static_cast<ALCsizei>(interleavedStereo.size() / 2));
    }

    std::size_t VoiceCount() const { return _sources.size(); }

private:
    bool Valid(int voice) const { return voice >= 0 && static_cast<std::size_t>(voice) < _sources.size(); }

    void PrepareReverb() {
        // Without the extension or one of its functions `_hasEfx` stays false, and the voices play
        // dry.
        if (!alcIsExtensionPresent(_device, "ALC_EXT_EFX") || !_efx.LoadAll()) return;
        // One error check covers the whole set-up, so the slate is cleared first.
        alGetError();
        _efx.GenEffects(1, &_effect);
        _efx.Effecti(_effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        _efx.GenSlots(1, &_slot);
        _filters.resize(_sources.size());
        _efx.GenFilters(static_cast<ALsizei>(_filters.size()), _filters.data());
        for (ALuint f : _filters) _efx.Filteri(f, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        if (alGetError() != AL_NO_ERROR) {
            _filters.clear();
            return;
        }
        // Has to be set before the next call, since SetReverb does nothing while it is false. That
        // call also attaches the effect to the slot for the first time.
        _hasEfx = true;
        SetReverb({});
    }

    ALCdevice* _device;
    ALCcontext* _context;
    bool _loopback;
    // Null for the system's output, which mixes on its own; set for the loopback.
    LPALCRENDERSAMPLESSOFT _render;
    std::vector<ALuint> _sources;
    std::vector<ALuint> _buffers;
    Efx _efx;
    bool _hasEfx = false;
    ALuint _effect = 0;
    ALuint _slot = 0;
    std::vector<ALuint> _filters;
};

// Takes over `device` whatever the outcome. Until the OpenAlDevice exists, a failure closes it by
// hand; after that the object's destructor does, also when Prepare fails.
std::unique_ptr<AudioDevice> Finish(ALCdevice* device, const ALCint* attributes, bool loopback,
                                    LPALCRENDERSAMPLESSOFT render, int voiceCount, std::string& error) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // Fetched before the device is closed, as the error belongs to it.
        error = AlcError(device, "cannot create an OpenAL context");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto result = std::make_unique<OpenAlDevice>(device, context, loopback, render);
    if (!result->Prepare(voiceCount, error)) return nullptr;
    return result;
}

}  // namespace

std::unique_ptr<AudioDevice> TryOpenOpenAlDevice(int voiceCount, std::string& error) {
    ALCdevice* device = nullptr;
    {
        // Lives only for this block, so standard error is back before the result is looked at.
        const QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        error = "no output device could be opened";
        return nullptr;
    }
    return Finish(device, nullptr, false, nullptr, voiceCount, error);
}

std::unique_ptr<AudioDevice> TryOpenLoopbackDevice(int voiceCount, int sampleRate, std::string& error) {
    // Asked with no device, since the extension is itself the way to open one.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        error = "the loopback functions are missing";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        error = "cannot open the loopback device";
        return nullptr;
    }
    // Checked before the context is made, as the attributes below demand exactly this format.
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        error = "the loopback device cannot render 16-bit stereo at " + std::to_string(sampleRate) + " Hz";
        alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of name and value, ended by a zero. The format has to match Render, which hands over
    // 16-bit stereo; HRTF is turned off, so no head filtering is added to the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    return Finish(device, attributes, true, render, voiceCount, error);
}

}  // namespace brindle::audio
