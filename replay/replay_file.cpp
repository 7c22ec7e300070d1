/*
 * Turns a replay into bytes and back, and reads one from disk. EncodeReplay appends the fields in
 * a fixed order, then the taps as gaps, then a checksum; DecodeReplay must take them in that same
 * order, so the two change together. Decoding settles size, magic, format version and checksum
 * before it looks at any other field, and hands out a replay only when every check has passed.
 * ReadReplayFile gathers a bounded number of bytes, passes them to DecodeReplay and puts the
 * file's name before the reason for a refusal.
 */
#include "replay/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/core/printable.h"
#include "engine/platform/stored_file.h"
#include "state/game_speed_setting.h"
#include "state/level.h"

namespace brindle {
namespace {

// Keeps the low eight bits only; the caller sees to it that the value fits.
void PutU8(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
}
// Shifts rather than copying memory, so the low byte comes first whatever the machine's byte
// order: 0x1234 is written as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes AC 02: its
// low seven bits 0x2C with the top bit, then 300 >> 7 = 2.
void PutGap(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Reads forward through the bytes; once a read runs short, every later one fails too.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    // Compares with what is left instead of adding n to the position, so a large n cannot
    // overflow; the position never passes the end. `at` points into the caller's bytes, and on
    // failure neither it nor the position changes.
    bool Take(std::size_t n, const std::uint8_t*& at) {
        if (_bytes.size() - _at < n) return false;
        at = _bytes.data() + _at;
        _at += n;
        return true;
    }
    bool U8(std::uint32_t& value) { return Little(1, value); }
    bool U16(std::uint32_t& value) { return Little(2, value); }
    bool U32(std::uint32_t& value) { return Little(4, value); }
    // Low half first, as PutU64 writes it; `value` is set only when both halves were read.
    bool U64(std::uint64_t& value) {
        std::uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high)) return false;
        value = (std::uint64_t{high} << 32) | low;
        return true;
    }
    // Unsigned LEB128 of at most five bytes that fits 32 bits.
    bool Gap(std::uint32_t& value) {
        value = 0;
        // Shifts 0, 7, 14, 21 and 28 allow five bytes. A fifth byte that still announces another
        // ends the loop and fails.
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint32_t byte = 0;
            if (!U8(byte)) return false;
            // At shift 28 only four bits of the 32 remain, so a last byte of 0x0F fits and 0x10 is
            // refused instead of losing its high bits.
            if (shift == 28 && (byte & 0x70) != 0) return false;
            value |= (byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    std::size_t Offset() const { return _at; }
    std::size_t Left() const { return _bytes.size() - _at; }

private:
    // n is at most 4, which keeps the largest shift at 24, within the 32 bits.
    bool Little(int n, std::uint32_t& value) {
        const std::uint8_t* at = nullptr;
        if (!Take(static_cast<std::size_t>(n), at)) return false;
        value = 0;
        for (int i = 0; i < n; ++i) value |= std::uint32_t{at[i]} << (8 * i);
        return true;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

// Pairs a missing replay with its reason, so callers can test `replay` alone.
DecodedReplay Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

constexpr std::size_t ChecksumBytes = 4;

constexpr std::uint32_t TurtleFlag = 1u;
constexpr int SpeedShift = 1;
constexpr std::uint32_t SpeedMask = 3u << SpeedShift;
// Bits 0 to 2, or 7 in all. A new flag must be added here too, or DecodeReplay refuses the files
// that carry it.
constexpr std::uint32_t KnownFlags = TurtleFlag | SpeedMask;

// A game speed's code in the flags: its place among the choices, full speed 0, so a file from
// before the setting reads as full speed.
std::uint32_t SpeedCode(int percent) {
    // The index found below is what the file stores, so the order of Choices is part of the
    // format: reordering them would change the speed of files already written.
    const int speed = GameSpeedSetting::Nearest(percent);
    for (std::size_t i = 0; i < GameSpeedSetting::Choices.size(); ++i) {
        if (GameSpeedSetting::Choices[i] == speed) return static_cast<std::uint32_t>(i);
    }
    return 0;
}

}  // namespace

// The reflected CRC-32, one table lookup a byte. The table is built on the first call and only
// read after that. Empty input gives 0, as the starting value and the final inversion cancel out.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> Table = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Each round shifts out the lowest bit and mixes in the polynomial when that bit was
            // set; eight rounds cover one byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) crc = Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Checks nothing and shortens only the version. The caller supplies strictly increasing taps, a
// non-empty version and values within the limits, or DecodeReplay refuses the result.
std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
    std::vector<std::uint8_t> out;
    // The fixed fields and the checksum take 43 bytes, and two bytes hold a gap of up to 16383, so
    // the buffer seldom has to grow.
    out.reserve(48 + replay.gameVersion.size() + replay.taps.size() * 2);
    for (const char c : ReplayMagic) out.push_back(static_cast<std::uint8_t>(c));
    PutU16(out, ReplayFormatVersion);
    PutU16(out, static_cast<std::uint32_t>(replay.stage));
    PutU8(out, (replay.turtle ? TurtleFlag : 0u) | (SpeedCode(replay.speed) << SpeedShift));
    // Cut to the longest version DecodeReplay accepts, which also fits the one-byte length.
    const std::size_t versionBytes = std::min(replay.gameVersion.size(), MaxGameVersionBytes);
    PutU8(out, static_cast<std::uint32_t>(versionBytes));
    for (std::size_t i = 0; i < versionBytes; ++i)
        out.push_back(static_cast<std::uint8_t>(replay.gameVersion[i]));
    PutU64(out, replay.stageDigest);
    const RunOutcome& outcome = replay.outcome;
    PutU32(out, outcome.frames);
    PutU8(out, static_cast<std::uint32_t>(outcome.end));
    PutU16(out, static_cast<std::uint32_t>(outcome.finalStage));
    PutU8(out, static_cast<std::uint32_t>(outcome.stars));
    PutU8(out, static_cast<std::uint32_t>(outcome.gems));
    // A tile of -1 is written as FFFFFFFF and turns back into -1 when decoded.
    PutU32(out, static_cast<std::uint32_t>(outcome.furthestTile));
    PutU32(out, static_cast<std::uint32_t>(outcome.deathTile));
    PutU32(out, static_cast<std::uint32_t>(replay.taps.size()));
    std::uint32_t last = 0;
    for (const std::uint32_t frame : replay.taps) {
        // Taps at 10, 25 and 325 give the gaps 10, 15 and 300, written as 0A 0F AC 02.
        PutGap(out, frame - last);
        last = frame;
    }
    // The checksum is worked out before PutU32 appends it, so it covers everything but itself.
    PutU32(out, Crc32(out));
    return out;
}

DecodedReplay DecodeReplay(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxReplayFileBytes) {
        return Refuse("it is larger than " + std::to_string(MaxReplayFileBytes) + " bytes");
    }
    Reader in(bytes);
    const std::uint8_t* magic = nullptr;
    // Take runs first, so input shorter than the magic is refused before memcmp reads it.
    if (!in.Take(sizeof ReplayMagic, magic) || std::memcmp(magic, ReplayMagic, sizeof ReplayMagic) != 0) {
        return Refuse("it is not a replay (no BRPL at its start)");
    }
    std::uint32_t format = 0;
    if (!in.U16(format)) return Refuse("it is truncated in its header");
    // Judged before the checksum, so a file in another format is refused for its version, however
    // the rest of it is laid out.
    if (format != ReplayFormatVersion) {
        return Refuse("its format version " + std::to_string(format) + " is not one this game reads (" +
                      std::to_string(ReplayFormatVersion) + ")");
    }
    // The checksum first: whatever else is wrong with a damaged file, damage is the reason to give.
    if (bytes.size() < in.Offset() + ChecksumBytes) return Refuse("it is truncated in its header");
    // At least ten bytes are present here, so the subtraction cannot wrap and the read of the
    // stored checksum cannot run short.
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - ChecksumBytes);
    Reader tail(bytes.subspan(body.size()));
    std::uint32_t stored = 0;
    (void)tail.U32(stored);
    if (Crc32(body) != stored)
        return Refuse("its checksum does not match (the file is damaged or truncated)");

    // Starts again over the body alone, so no field or tap can be read out of the checksum; the
    // magic and version already checked are skipped.
    Reader r(body);
    const std::uint8_t* skip = nullptr;
    (void)r.Take(sizeof ReplayMagic + 2, skip);
    Replay replay;
    // Read into 32-bit values and range-checked before they are narrowed to the replay's own
    // types.
    std::uint32_t stage = 0, flags = 0, versionBytes = 0;
    if (!r.U16(stage) || !r.U8(flags) || !r.U8(versionBytes)) return Refuse("it is truncated in its header");
    if (stage > static_cast<std::uint32_t>(Level::LevelMax)) {
        return Refuse("its stage " + std::to_string(stage) + " is out of range (0 to " +
                      std::to_string(Level::LevelMax) + ")");
    }
    if ((flags & ~KnownFlags) != 0) return Refuse("its header has unknown flags");
    const std::uint32_t speedCode = (flags & SpeedMask) >> SpeedShift;
    // Two bits can hold 0 to 3, but there are only three speeds, so 3 is refused before it can
    // index Choices.
    if (speedCode >= GameSpeedSetting::Choices.size()) return Refuse("its game speed is unknown");
    if (versionBytes == 0 || versionBytes > MaxGameVersionBytes)
        return Refuse("its game version is malformed");
    const std::uint8_t* version = nullptr;
    if (!r.Take(versionBytes, version)) return Refuse("it is truncated in its header");
    for (std::uint32_t i = 0; i < versionBytes; ++i) {
        // Printable ASCII without the space, so a version can be put in a message as it stands.
        if (version[i] < 0x21 || version[i] > 0x7e) return Refuse("its game version is malformed");
    }
    replay.stage = static_cast<int>(stage);
    replay.turtle = (flags & TurtleFlag) != 0;
    replay.speed = GameSpeedSetting::Choices[speedCode];
    replay.gameVersion.assign(reinterpret_cast<const char*>(version), versionBytes);

    std::uint32_t frames = 0, end = 0, finalStage = 0, stars = 0, gems = 0, furthest = 0, death = 0,
                  count = 0;
    if (!r.U64(replay.stageDigest) || !r.U32(frames) || !r.U8(end) || !r.U16(finalStage) || !r.U8(stars) ||
        !r.U8(gems) || !r.U32(furthest) || !r.U32(death) || !r.U32(count)) {
        return Refuse("it is truncated in its header");
    }
    if (frames == 0 || frames > MaxReplayFrames)
        return Refuse("its length of " + std::to_string(frames) + " frames is out of range");
    if (end > static_cast<std::uint32_t>(RunEnd::Finished)) return Refuse("its way of ending is unknown");
    // A run only moves forward through the stages, so it cannot end before the one it started on.
    if (finalStage < stage || finalStage > static_cast<std::uint32_t>(Level::LevelMax)) {
        return Refuse("its final stage " + std::to_string(finalStage) + " is out of range");
    }
    if (stars > 3) return Refuse("its star count " + std::to_string(stars) + " is out of range");
    if (count > MaxReplayTaps) return Refuse("its tap count " + std::to_string(count) + " is out of range");
    // Every tap takes one byte at least: a count the bytes cannot hold is refused before any allocation.
    if (count > r.Left()) return Refuse("it is truncated in its taps");
    RunOutcome& outcome = replay.outcome;
    outcome.frames = frames;
    outcome.end = static_cast<RunEnd>(end);
    outcome.finalStage = static_cast<int>(finalStage);
    outcome.stars = static_cast<int>(stars);
    outcome.gems = static_cast<int>(gems);
    outcome.furthestTile = static_cast<int>(furthest);
    outcome.deathTile = static_cast<int>(death);
    // The conversion to int makes large values negative: FFFFFFFF is the allowed -1, while
    // FFFFFFFE becomes -2 and is refused.
    if (outcome.furthestTile < -1 || outcome.deathTile < -1) return Refuse("its tiles are out of range");

    replay.taps.reserve(count);
    // 64 bits wide so that a huge gap cannot wrap past the check below: 10 plus a gap of FFFFFFFF
    // would come out as 9 in 32 bits.
    std::uint64_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t gap = 0;
        if (!r.Gap(gap)) return Refuse("it is truncated in its taps");
        // A gap of 0 would repeat a frame, or put the first tap on frame 0, while taps count from
        // 1.
        if (gap == 0) return Refuse("its taps are out of order (tap " + std::to_string(i + 1) + ")");
        at += gap;
        if (at > frames) return Refuse("its tap " + std::to_string(i + 1) + " lies after the run's end");
        replay.taps.push_back(static_cast<std::uint32_t>(at));
    }
    // The tap count must use up the body exactly; leftover bytes mean the count and the data
    // disagree.
    if (r.Left() != 0) return Refuse("it has bytes after its taps");
    return {std::move(replay), {}};
}

DecodedReplay ReadReplayFile(const std::filesystem::path& path) {
    const std::string shown = core::Escaped(path.string());
    auto fail = [&shown](const std::string& why) { return Refuse("the replay " + shown + " " + why); };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. Neither affects reading a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot be opened: ") + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::string error;
    struct stat info {};
    // Asks the open descriptor, not the path, so the kind checked belongs to the very file that is
    // read.
    if (::fstat(fd, &info) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = std::string("cannot be read: it is ") + platform::FileKind(info.st_mode);
    }
    std::uint8_t chunk[4096];
    // Skipped when a check above failed. Failures in here set `error` and leave the loop as well,
    // so the one close below serves every way out.
    while (error.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // A signal interrupted the read before any data came; it is tried again.
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<std::size_t>(n) > MaxReplayFileBytes) {
            // Counted before the append, so the buffer stays within the limit even if the file
            // grows meanwhile; exactly 262144 bytes still pass.
            error = "is refused: it is larger than " + std::to_string(MaxReplayFileBytes) + " bytes";
        } else {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (!error.empty()) return fail(error);
    DecodedReplay decoded = DecodeReplay(bytes);
    // DecodeReplay's reasons begin with "it" or "its" so that they read on after this prefix, as
    // in "is refused: its game speed is unknown".
    if (!decoded.replay) decoded.error = "the replay " + shown + " is refused: " + decoded.error;
    return decoded;
}

}  // namespace brindle
