/*
 * Turns the table of gem texts and light colours into one shared set of records and hands out a
 * reference to it. The records live in a store of the game session and are filled in two steps:
 * the words on the first call, the pictures on the first call that brings a loaded art library.
 * The index ties it together: table row, record, picture in the gem sheet and child of the
 * manager.
 */
#include "scenes/gem_data.h"

#include "art/art_library.h"
#include "art/gem_pictures.h"
#include "art/image.h"
#include "state/session.h"

namespace brindle {
namespace {

// One table row, with the light still written as hex text. A row left out at the end of the table
// would still compile and leave null pointers in its place.
struct Words {
    const char* name;
    const char* gemName;
    const char* hint;
    const char* condition;
    const char* light;
};

// In the order of the manager's children (scenes/gems_scene.cpp); each look is the picture of the
// same index in the gem sheet.
constexpr std::array<Words, GemDataCount> Authored = {{
    {"Foxeyeolite", "Sidewind Opal", "The wind over the meadow blows sideways. So can you.",
     "Swipe quickly sideways during a run.", "#FFB070"},
    {"GoldenOracleBone", "Shell of Patience", "Slow and steady, a dozen times over.",
     "Start 12 stages with the turtle.", "#FFE08A"},
    {"HeartOfGold", "Desert Heart", "Deep in the dunes of stage 42, one tile hides a heart.",
     "Fall off stage 42 from its 43rd tile.", "#FF7A8A"},
    {"HopeDiamond", "Stubborn Star", "Never give up. Not even the ninth time.",
     "Fall 10 times on the same stage.", "#D8F0FF"},
    {"LepusLazuli", "Hare Lapis", "A tortoise in a hare's coat?",
     "Touch a rabbit tile while the turtle is on.", "#7FA6FF"},
    {"SevenCitrine", "Lucky Citrine", "Seventy-seven and seven: lucky numbers.",
     "Fall off stage 77 from its 8th tile.", "#FFF07A"},
    {"ShortCutQuartz", "Shortcut Quartz", "Who says you must touch every tile?",
     "Skip ahead over tiles, then clear the stage without falling.", "#FFB0E0"},
    {"SilverOracleBone", "Silver Shell", "", "Start a stage with the turtle.", "#E8EEF6"},
    {"StageClearSecretGem", "Summit Garnet", "Far, far along the track, past the snow peaks.",
     "Clear stage 100.", "#FF8AA6"},
    {"VoidStone", "Hollow Onyx", "Sometimes less is more.", "Clear a stage without a single star.",
     "#B89AE0"},
    {"BlueButton", "Patron's Sapphire", "Thank you for watching. Again, and again.", "Watch 28 videos.",
     "#80C0FF"},
    {"Mutestone", "Hush Stone", "Listen closely to the silence.", "Clear a stage with the sound off.",
     "#C0E0C8"},
    {"PelagoCrystal", "Makers' Crystal", "Who built all these tiles?", "Read the credits.", "#A0FFF4"},
}};

// A register of the game session: the pictures are handles of the session's renderer.
struct GemDataStore {
    std::array<SecretGemData, GemDataCount> set;
    // Two flags, because the words need no library while the pictures may have to wait for one.
    bool written = false;
    bool pictured = false;
};

}  // namespace

const std::array<SecretGemData, GemDataCount>& GemDataSet(const art::ArtLibrary* art) {
    GemDataStore& store = GameSession::Get<GemDataStore>();
    std::array<SecretGemData, GemDataCount>& set = store.set;
    if (!store.written) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            const Words& w = Authored[i];
            set[i].name = w.name;
            set[i].gemName = w.gemName;
            set[i].hint = w.hint;
            set[i].condition = w.condition;
            set[i].lightColor = art::Hex(w.light);
        }
        store.written = true;
    }
    // A call with no library, or one not loaded yet, leaves the pictures unset. A later call fills
    // them into the same records, so references handed out before see them too. After that the
    // library passed in is no longer looked at.
    if (!store.pictured && art && art->IsLoaded()) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            const art::SpriteRef ref =
                art->Sprite(art::Sheet::Gems, art::gem_regions::Gem(static_cast<int>(i)));
            set[i].sprite = canvas::Sprite{ref.texture, ref.uvRect, {}};
        }
        store.pictured = true;
    }
    return set;
}

}  // namespace brindle
