#include "presentation/audio/sound_library.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace brindle {
namespace {

using Buffer = art::sound::Buffer;

// The effects are made only when one is wanted, all of them then (a sound played later in a run
// allocates nothing), and every clip holds the samples of its own effect: the same 16-bit samples a
// clip made straight from that effect holds.
TEST(SoundLibraryTest, EffectsAreMadeOnFirstUseEachFromItsOwnSound) {
    audio::AudioSystem system;
    SoundLibrary library(system);
    const SoundLibrary::Clips& clips = library.Effect();
    EXPECT_FALSE(clips.fall->IsMade());
    EXPECT_FALSE(clips.revealEnd->IsMade());

    EXPECT_FALSE(clips.turn->Samples().empty());
    const art::sound::SoundEffects e = art::sound::SynthesizeEffects();
    struct Case {
        const audio::AudioClip* clip;
        const Buffer* sound;
    };
    std::vector<Case> cases = {{clips.fall, &e.fall},
                               {clips.land, &e.land},
                               {clips.turn, &e.turn},
                               {clips.puff, &e.puff},
                               {clips.clear, &e.clear},
                               {clips.clearPerfect, &e.clearPerfect},
                               {clips.gameOver, &e.gameOver},
                               {clips.click, &e.click},
                               {clips.locked, &e.locked},
                               {clips.stoneHit, &e.stoneHit},
                               {clips.revealStart, &e.revealStart},
                               {clips.revealEnd, &e.revealEnd},
                               {clips.perfect, &e.perfect}};
    for (std::size_t i = 0; i < e.jump.size(); ++i) cases.push_back({clips.jump[i], &e.jump[i]});
    for (std::size_t i = 0; i < e.gem.size(); ++i) cases.push_back({clips.gem[i], &e.gem[i]});
    for (std::size_t i = 0; i < e.star.size(); ++i) cases.push_back({clips.star[i], &e.star[i]});
    for (const Case& c : cases) {
        EXPECT_TRUE(c.clip->IsMade()) << c.clip->Name();
        const audio::AudioClip expected(c.clip->Name(), c.sound->samples, c.sound->rate);
        const auto got = c.clip->Samples();
        EXPECT_EQ(c.clip->SampleRate(), c.sound->rate) << c.clip->Name();
        EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.Samples().begin(), expected.Samples().end()))
            << c.clip->Name();
    }
}

}  // namespace
}  // namespace brindle
