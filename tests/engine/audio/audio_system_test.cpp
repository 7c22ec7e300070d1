#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/allocation_counter.h"

namespace brindle::audio {
namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr int Rate = AudioSystem::LoopbackRate;
// OpenAL Soft dithers its 16-bit output; anything under this is silence.
constexpr int SilencePeak = 8;

std::vector<float> Tone(float seconds, float frequency = 440.0f, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(6.2831853f * frequency * static_cast<float>(i) / Rate);
    return samples;
}

// The loudest sample of each frame the loopback device mixed.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        peaks.reserve(4096);  // the sink below must not allocate in the allocation test
        ASSERT_TRUE(system.OpenLoopbackDevice([this](std::span<const std::int16_t> block) {
            int peak = 0;
            for (std::int16_t s : block) peak = std::max(peak, std::abs(static_cast<int>(s)));
            peaks.push_back(peak);
            samples += block.size();
            for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
                energy[0] += static_cast<double>(block[i]) * block[i];
                energy[1] += static_cast<double>(block[i + 1]) * block[i + 1];
            }
        })) << "OpenAL Soft's loopback device is missing";
        effects = &system.GetMixer().FindOrAddGroup("Effects", system.GetMixer().Master());
        system.GetMixer().ExposeVolume("volume", system.GetMixer().Master());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) system.Update(Frame);
    }
    int PeakOver(std::size_t from, std::size_t to) const {
        int peak = 0;
        for (std::size_t i = from; i < to && i < peaks.size(); ++i) peak = std::max(peak, peaks[i]);
        return peak;
    }
    PlayRequest Request(const AudioClip& clip) const {
        PlayRequest r;
        r.clip = &clip;
        r.group = effects;
        r.reverbSend = 0.0f;
        return r;
    }

    AudioSystem system;
    MixerGroup* effects = nullptr;
    std::vector<int> peaks;
    std::size_t samples = 0;
    double energy[2] = {0.0, 0.0};  // left and right, summed over everything mixed
};

TEST_F(LoopbackTest, SoundWhereAClipPlayedAndSilenceBeforeAndAfter) {
    const AudioClip& clip = system.CreateClip("beep", Tone(0.25f), Rate);
    Frames(30);
    system.Play(Request(clip));
    Frames(60);  // the quarter second and the tail of the release margin
    Frames(30);
    ASSERT_EQ(peaks.size(), 120u);
    EXPECT_EQ(samples, 120u * 800u * 2u) << "exactly 800 stereo frames per 1/60 s";
    EXPECT_LT(PeakOver(0, 30), SilencePeak);
    EXPECT_GT(PeakOver(30, 45), 3000);
    EXPECT_LT(PeakOver(50, 120), SilencePeak);
}

// A clip made on first use is made once, when it is played, and reaches the device then; a device
// change uploads only the clips already made, so it makes none.
TEST_F(LoopbackTest, AClipMadeOnFirstUseIsMadeWhenPlayedAndHeard) {
    int made = 0;
    const auto make = [&made] {
        ++made;
        return Tone(0.25f);
    };
    {
        AudioSystem other;
        const AudioClip& waiting = other.CreateClipOnFirstUse("beep", Rate, make);
        other.OpenNullDevice();
        EXPECT_FALSE(waiting.IsMade());
        EXPECT_EQ(made, 0);
    }
    const AudioClip& clip = system.CreateClipOnFirstUse("beep", Rate, make);
    Frames(30);
    EXPECT_EQ(made, 0);
    system.Play(Request(clip));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip.IsMade());
    EXPECT_EQ(clip.Samples().size(), static_cast<std::size_t>(0.25f * Rate));
    Frames(60);
    system.Play(Request(clip));
    Frames(30);
    EXPECT_EQ(made, 1);
    EXPECT_LT(PeakOver(0, 30), SilencePeak);
    EXPECT_GT(PeakOver(30, 45), 3000);
    EXPECT_GT(PeakOver(90, 105), 3000);
}

TEST_F(LoopbackTest, TheMasterAtItsFloorSilencesWhatPlaysAndWhatStarts) {
    const AudioClip& clip = system.CreateClip("hum", Tone(2.0f), Rate);
    system.Play(Request(clip));
    Frames(10);
    EXPECT_GT(PeakOver(0, 10), 3000);
    system.GetMixer().SetFloat("volume", Mixer::MinDb);
    Frames(10);
    system.Play(Request(clip));
    Frames(20);
    EXPECT_LT(PeakOver(12, 40), SilencePeak);
    system.GetMixer().SetFloat("volume", 0.0f);
    Frames(10);
    EXPECT_GT(PeakOver(41, 50), 3000);
}

TEST_F(LoopbackTest, OneShotsOverlapAndAddUp) {
    // 480 Hz runs whole cycles in 5 frames, so the second start lines up with the first.
    const AudioClip& clip = system.CreateClip("beep", Tone(0.5f, 480.0f, 0.2f), Rate);
    system.Play(Request(clip));
    Frames(5);
    const int one = PeakOver(1, 5);
    system.Play(Request(clip));  // louder, not replaced
    Frames(5);
    EXPECT_EQ(system.ActiveVoices(), 2);
    EXPECT_GT(PeakOver(5, 10), one + one / 4);
}

TEST_F(LoopbackTest, PlayingInSteadyPlayAllocatesNothing) {
    const AudioClip& clip = system.CreateClip("tick", Tone(0.05f), Rate);
    for (int i = 0; i < 40; ++i) {  // every voice has played once: the device's own lists are warm
        system.Play(Request(clip));
        Frames(1);
    }
    test_support::CountAllocations counter;
    for (int i = 0; i < 200; ++i) {
        system.Play(Request(clip));
        Frames(1);
    }
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
}

TEST_F(LoopbackTest, APanPutsTheSoundOnItsSide) {
    const AudioClip& clip = system.CreateClip("hum", Tone(0.2f), Rate);
    struct Case {
        float pan;
        double leftOverRightDb;  // at least (positive) or at most (negative); 0: even
    };
    for (const Case c : {Case{-0.6f, 4.0}, Case{0.0f, 0.0}, Case{0.6f, -4.0}, Case{-1.0f, 8.0}}) {
        energy[0] = energy[1] = 0.0;
        PlayRequest r = Request(clip);
        r.pan = c.pan;
        system.Play(r);
        Frames(10);
        const double db = 10.0 * std::log10(energy[0] / energy[1]);
        if (c.leftOverRightDb > 0.0)
            EXPECT_GT(db, c.leftOverRightDb) << "pan " << c.pan;
        else if (c.leftOverRightDb < 0.0)
            EXPECT_LT(db, c.leftOverRightDb) << "pan " << c.pan;
        else
            EXPECT_NEAR(db, 0.0, 0.5) << "pan " << c.pan;
        Frames(20);
    }
}

TEST_F(LoopbackTest, FadingOutRampsEverythingDownRendersTheFadeAndStopsIt) {
    const AudioClip& hum = system.CreateClip("hum", Tone(1.0f), Rate);
    PlayRequest loop = Request(hum);
    loop.loop = true;
    system.Play(loop);
    system.Play(Request(hum));
    Frames(10);
    const std::size_t before = peaks.size();
    system.FadeOutAll(0.3);
    EXPECT_EQ(system.ActiveVoices(), 0);
    // Ten-millisecond blocks: thirty of them, the first near full level, each quieter, the last near silent.
    ASSERT_EQ(peaks.size() - before, 30u);
    EXPECT_GT(peaks[before], 3000);
    for (std::size_t i = before + 1; i < peaks.size(); ++i)
        EXPECT_LE(peaks[i], peaks[i - 1] + SilencePeak) << i;
    EXPECT_LT(peaks.back(), peaks[before] / 10);
    Frames(5);
    EXPECT_LT(PeakOver(peaks.size() - 4, peaks.size()), SilencePeak);
    // The next sound is heard at its own level again.
    system.Play(Request(hum));
    Frames(5);
    EXPECT_GT(PeakOver(peaks.size() - 4, peaks.size()), 3000);
}

// The null device keeps the same books, so headless runs behave like real ones.
TEST(AudioSystemTest, AVoiceIsHeldForItsClipAtItsPitch) {
    AudioSystem system;
    const AudioClip& clip = system.CreateClip("half", Tone(0.5f), Rate);
    struct Case {
        float pitch;
        int framesHeld;  // 0.5 s / pitch + the release margin, in whole frames
    };
    for (const Case c : {Case{1.0f, 36}, Case{2.0f, 21}, Case{0.5f, 66}}) {
        PlayRequest r;
        r.clip = &clip;
        r.pitch = c.pitch;
        const VoiceHandle handle = system.Play(r);
        int frames = 0;
        while (system.IsPlaying(handle) && frames < 1000) {
            system.Update(Frame);
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesHeld, 1) << "pitch " << c.pitch;
    }
}

TEST(AudioSystemTest, AFullPoolCutsTheOldestOneShotAndKeepsLoops) {
    AudioSystem system;
    const AudioClip& clip = system.CreateClip("long", Tone(5.0f), Rate);
    PlayRequest loop;
    loop.clip = &clip;
    loop.loop = true;
    const VoiceHandle music = system.Play(loop);
    PlayRequest shot;
    shot.clip = &clip;
    const VoiceHandle first = system.Play(shot);
    for (int i = 2; i < AudioSystem::VoiceCount; ++i) system.Play(shot);
    EXPECT_EQ(system.ActiveVoices(), AudioSystem::VoiceCount);
    const VoiceHandle newcomer = system.Play(shot);
    EXPECT_TRUE(system.IsPlaying(newcomer));
    EXPECT_TRUE(system.IsPlaying(music));
    EXPECT_FALSE(system.IsPlaying(first));
    // The newcomer took the first one-shot's voice; the old handle stays dead.
    EXPECT_EQ(newcomer.voice, first.voice);
}

TEST(AudioSystemTest, TheListenerHearsEveryStartWithItsGroupAndWhetherItIsMuted) {
    AudioSystem system;
    Mixer& mixer = system.GetMixer();
    MixerGroup& music = mixer.FindOrAddGroup("Music", mixer.Master());
    const AudioClip& clip = system.CreateClip("music", Tone(0.1f), Rate);
    std::vector<std::pair<std::string, bool>> heard;
    system.SetPlayListener([&heard](const PlayEvent& e) { heard.emplace_back(e.group->Name(), e.muted); });
    PlayRequest r;
    r.clip = &clip;
    r.group = &music;
    system.Play(r);
    mixer.Master().SetVolumeDb(Mixer::MinDb);
    system.Play(r);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"Music", false}, {"Music", true}}));
}

TEST(AudioSystemTest, NothingToPlayStartsNothing) {
    AudioSystem system;
    const AudioClip& empty = system.CreateClip("empty", {}, Rate);
    PlayRequest r;
    EXPECT_FALSE(system.IsPlaying(system.Play(r)));
    r.clip = &empty;
    EXPECT_FALSE(system.IsPlaying(system.Play(r)));
    EXPECT_EQ(system.ActiveVoices(), 0);
}

}  // namespace
}  // namespace brindle::audio
