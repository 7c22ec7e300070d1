/*
 * Boils a stage's tuning and the autopilot's run of it down to one text line, and a whole sweep to
 * one closing line. SweepLine feeds map code, tuning and outcomes into a running hash, then writes
 * the outcomes beside it in words. SweepDigest hashes the finished lines, so a change in one
 * stage's hash carries through to the total.
 */
#include "play/sweep_digest.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

#include "generation/level_gimmick.h"
#include "generation/level_tuning.h"
#include "generation/map_code_factory.h"
#include "track/tile_id_decoder.h"

namespace brindle {
namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

struct Hash {
    std::uint64_t value = FnvOffset;

    // FNV-1a: xor first, then multiply, wrapping at 64 bits. Swapping the two steps would change
    // the digests.
    void Byte(unsigned char b) {
        value ^= b;
        value *= FnvPrime;
    }
    // Takes eight bytes, lowest first by shifting, so neither the host's byte order nor the
    // caller's integer width matters; -1 feeds eight 0xFF bytes.
    void Int(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
    }
    // Bit for bit: a tuning value that moves in its last place moves the digest.
    void Float(float v) { Int(std::bit_cast<std::uint32_t>(v)); }
    // The length goes in first, so "ab" then "c" hashes other bytes than "a" then "bc".
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        for (const char c : s) Byte(static_cast<unsigned char>(c));
    }
};

std::string Hex(std::uint64_t value) {
    // Sixteen zero-padded digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

}  // namespace

// The order and number of the values fed in are part of the digest: adding, dropping or moving one
// changes the stages' hashes even when play is the same.
std::string SweepLine(const StageReport& r) {
    Hash h;
    h.Int(r.stage);
    h.Text(MapCodeFactory::GetCode(r.stage));
    h.Int(static_cast<int>(LevelGimmick::Get(r.stage)));
    // Scale and narrow width are looked up by tile id, speed and camera by stage.
    const int firstTile = TileIDDecoder::LevelToId(r.stage);
    h.Float(ScaleDecider::GetTileScale(firstTile));
    h.Int(ScaleDecider::GetNarrowTileWidthLevel(firstTile));
    const SteadySpeedSetting speed = PlayerSpeedControllerFactory::Get(r.stage);
    h.Float(speed.Speed);
    h.Float(speed.Multiplier);
    const CameraControllerChoice camera = TapResponsiveCameraControllerFactory::Get(r.stage);
    h.Int(static_cast<int>(camera.Kind));
    h.Float(camera.DefaultFov);
    h.Float(camera.ZoomInFov);
    h.Float(camera.ZoomOutFov);
    h.Int(r.cleared ? 1 : 0);
    h.Int(r.frames);
    h.Int(r.starsPicked);
    h.Int(r.stars);
    h.Int(r.gems);
    h.Int(r.gemObjective);
    h.Int(r.crown ? 1 : 0);
    // No fall feeds -1, which keeps it apart from a fall on tile 0.
    h.Int(r.deathTileId.value_or(-1));
    for (const auto& [frame, what] : r.timeline) {
        h.Int(frame);
        h.Byte(static_cast<unsigned char>(what));
    }

    int taps = 0;
    std::string starFrames;
    for (const auto& [frame, what] : r.timeline) {
        if (what == 't') ++taps;
        // The first star opens with "@", later ones with a comma: 301 and 652 give "@301,652".
        if (what == 's') starFrames += (starFrames.empty() ? "@" : ",") + std::to_string(frame);
    }
    std::string line = std::to_string(r.stage) + " " + Hex(h.value) + (r.cleared ? " cleared" : " fell") +
                       " frames=" + std::to_string(r.frames) + " taps=" + std::to_string(taps) +
                       " stars=" + std::to_string(r.starsPicked) + starFrames +
                       " gems=" + std::to_string(r.gems) + "/" + std::to_string(r.gemObjective);
    if (r.crown) line += " crown";
    if (r.deathTileId) line += " tile=" + std::to_string(*r.deathTileId);
    return line;
}

// Order counts, and an empty list yields FnvOffset unchanged.
std::uint64_t SweepDigest(const std::vector<std::string>& lines) {
    Hash h;
    for (const std::string& line : lines) h.Text(line);
    return h.value;
}

std::string SweepDigestLine(const std::vector<std::string>& lines) {
    return "all " + Hex(SweepDigest(lines));
}

}  // namespace brindle
