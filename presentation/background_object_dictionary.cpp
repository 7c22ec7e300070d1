/*
 * Keeps the art of each gimmick and hands it out by lookup. Awake copies `backgroundData` into
 * tables held by the session and then marks them ready; callers can wait for that through
 * IsReady(). The getters share Find, which falls back to Basic and then to null, so without any
 * entry they return empty values. DataFrom builds a list in the form Awake reads out of an art
 * library.
 */
#include "presentation/background_object_dictionary.h"

#include <string>

#include "art/art_library.h"
#include "art/palette.h"
#include "engine/core/log.h"
#include "engine/random/random.h"
#include "state/session.h"

namespace brindle {
namespace {

using Gimmick = LevelGimmick::Gimmick;

struct Entry {
    std::vector<MeshMaterialPair> objects;
    render::TextureHandle plainTexture;
    render::TextureHandle highContrastPlainTexture;
    render::TextureHandle portalTexture;
    BackgroundObjectDictionary::SpriteAsset buttonSprite;
};

// Only members get entries, so a lookup is an index; everything else resolves to Basic.
struct Tables {
    // Indexed by the gimmick's number, so each value that IsMember accepts has to lie between 0
    // and 6.
    std::array<std::optional<Entry>, 7> entries;
    bool isReady = false;
};

Tables& GetTables() {
    return GameSession::Get<Tables>();
}

// The pointer leads into the session's tables, so it must not be kept across a Reset().
const Entry* Find(Gimmick gimmick) {
    Tables& tables = GetTables();
    if (LevelGimmick::IsMember(gimmick)) {
        const auto& own = tables.entries[static_cast<std::size_t>(gimmick)];
        if (own) return &*own;
    }
    const auto& basic = tables.entries[static_cast<std::size_t>(Gimmick::Basic)];
    return basic ? &*basic : nullptr;
}

}  // namespace

void BackgroundObjectDictionary::Awake() {
    Tables& tables = GetTables();
    for (const BackgroundData& data : backgroundData) {
        if (!LevelGimmick::IsMember(data.gimmick)) {
            core::LogWarning("BackgroundObjectDictionary::Awake(): entry for gimmick " +
                             std::to_string(static_cast<int>(data.gimmick)) +
                             " is not a member of LevelGimmick::Gimmick; it is ignored");
            continue;
        }
        auto& slot = tables.entries[static_cast<std::size_t>(data.gimmick)];
        // The tables are not cleared first, so an entry from an earlier Awake also counts as the
        // first one until Reset() is called.
        if (slot) {
            core::LogWarning("BackgroundObjectDictionary::Awake(): gimmick \"" +
                             std::string(LevelGimmick::Name(data.gimmick)) +
                             "\" is listed twice; the first entry is kept");
            continue;
        }
        slot = Entry{data.objectList, data.plainSprite.texture, data.highContrastPlainSprite.texture,
                     data.portalSprite.texture, data.buttonSprite};
    }
    // Set even when no entry was accepted: ready means that the list has been read, not that there
    // is art for a gimmick.
    tables.isReady = true;
}

MeshMaterialPair BackgroundObjectDictionary::GetRandomMeshMaterial(Gimmick gimmick) {
    const Entry* entry = Find(gimmick);
    const int count = entry ? static_cast<int>(entry->objects.size()) : 0;
    // Drawn before the check for an empty list, so the random call is made either way; the index
    // is used only when there is something to pick.
    const int index = random::Random::RangeInt(0, count);
    if (count == 0) return {};
    return entry->objects[static_cast<std::size_t>(index)];
}

render::TextureHandle BackgroundObjectDictionary::GetTexture(Gimmick gimmick) {
    const Entry* entry = Find(gimmick);
    return entry ? entry->plainTexture : render::TextureHandle{};
}

render::TextureHandle BackgroundObjectDictionary::GetHighContrastTexture(Gimmick gimmick) {
    const Entry* entry = Find(gimmick);
    if (entry == nullptr) return {};
    // A gimmick that has an entry but no high-contrast picture shows its own plain ground, not
    // Basic's high-contrast one.
    return entry->highContrastPlainTexture.IsValid() ? entry->highContrastPlainTexture : entry->plainTexture;
}

render::TextureHandle BackgroundObjectDictionary::GetPortalTexture(Gimmick gimmick) {
    const Entry* entry = Find(gimmick);
    return entry ? entry->portalTexture : render::TextureHandle{};
}

BackgroundObjectDictionary::SpriteAsset BackgroundObjectDictionary::GetButtonSprite(Gimmick gimmick) {
    const Entry* entry = Find(gimmick);
    return entry ? entry->buttonSprite : SpriteAsset{};
}

bool BackgroundObjectDictionary::IsReady() {
    return GetTables().isReady;
}

void BackgroundObjectDictionary::Reset() {
    // This lowers `isReady` too, so the background swap holds back until an Awake has filled the
    // tables again.
    GetTables() = Tables{};
}

std::vector<BackgroundObjectDictionary::BackgroundData> BackgroundObjectDictionary::DataFrom(
    const art::ArtLibrary& art) {
    std::vector<BackgroundData> data;
    for (LevelGimmick::Gimmick gimmick : art::AllGimmicks) {
        BackgroundData entry;
        entry.gimmick = gimmick;
        entry.objectList = art.BackgroundObjects(gimmick);
        // The ground and portal pictures take the full 0 to 1 rectangle, whereas a button sprite
        // brings its own, as it may cover just part of its texture.
        entry.plainSprite = {art.PlainTexture(gimmick), {0.0f, 0.0f, 1.0f, 1.0f}};
        entry.highContrastPlainSprite = {art.HighContrastPlainTexture(gimmick), {0.0f, 0.0f, 1.0f, 1.0f}};
        entry.portalSprite = {art.PortalTexture(gimmick), {0.0f, 0.0f, 1.0f, 1.0f}};
        const art::SpriteRef button = art.ButtonSprite(gimmick);
        entry.buttonSprite = {button.texture, button.uvRect};
        data.push_back(std::move(entry));
    }
    return data;
}

}  // namespace brindle
