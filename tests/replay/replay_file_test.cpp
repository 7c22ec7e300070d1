/*
 * Pins down the binary replay format from three sides: encoding and decoding give back the same
 * replay, the bytes sit at fixed offsets, and unacceptable input is refused with a telling reason.
 * Most tests start from the encoding of Sample(), and the damage tests change single bytes at the
 * offsets named below. Because a checksum covers the content, a changed file is normally resealed
 * first, or each case would stop at the checksum. The last test goes through ReadReplayFile, which
 * adds the path to the message and refuses anything but a regular file.
 */
#include "replay/replay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

// The offsets and expected bytes further down are worked out from these values, the five-character
// version included, so changing one here means going through those too.
Replay Sample() {
    Replay r;
    r.stage = 42;
    r.turtle = true;
    r.gameVersion = "1.2.3";
    r.stageDigest = 0x0123456789abcdefull;
    r.outcome = {1200, RunEnd::Fell, 43, 2, 5, 43017, 43017};
    r.taps = {30, 31, 95, 200, 1199};
    return r;
}

// Puts a valid checksum on bytes changed after encoding, so a test reaches the check behind it.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
    // The last four bytes are the old checksum. They are cut off before the new one is computed
    // over the rest and appended, lowest byte first.
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = Crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return bytes;
}

// Where the fields sit in Sample()'s encoding.
constexpr std::size_t StageAt = 6, FlagsAt = 8, VersionAt = 10, FramesAt = 23, StarsAt = 30, CountAt = 40,
                      TapsAt = 44;

TEST(ReplayFile, RoundTripsEveryField) {
    Replay noTaps = Sample();
    noTaps.turtle = false;
    noTaps.taps.clear();
    // A run left before reaching any tile has -1 in both tile fields, so negative values have to
    // survive the trip as well.
    noTaps.outcome = {1, RunEnd::Left, 42, 0, 0, -1, -1};
    Replay farApart = Sample();
    farApart.outcome.frames = MaxReplayFrames;
    farApart.taps = {1, 128, 16384, MaxReplayFrames};  // gaps of one, two, three and four bytes
    farApart.outcome.end = RunEnd::Finished;
    Replay slowed = Sample();
    slowed.speed = 70;
    Replay lessSlowed = noTaps;
    lessSlowed.speed = 85;
    for (const Replay& replay : {Sample(), noTaps, farApart, slowed, lessSlowed}) {
        const DecodedReplay decoded = DecodeReplay(EncodeReplay(replay));
        ASSERT_TRUE(decoded.replay) << decoded.error;
        EXPECT_EQ(*decoded.replay, replay);
    }
}

TEST(ReplayFile, TheSampleLayoutIsAsDocumented) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(Sample());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "BRPL");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[StageAt], 42);
    EXPECT_EQ(bytes[FlagsAt], 1);
    EXPECT_EQ(std::string(bytes.begin() + VersionAt, bytes.begin() + VersionAt + 5), "1.2.3");
    // The frame count is stored low byte first: 1200 is 0xB0 + 0x04 * 256. The shift binds tighter
    // than the bitwise or.
    EXPECT_EQ(bytes[FramesAt] | bytes[FramesAt + 1] << 8, 1200);
    EXPECT_EQ(bytes[StarsAt], 2);
    EXPECT_EQ(bytes[CountAt], 5);
    // 30, 1, 64, 105, 999: the last gap takes two bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + TapsAt, bytes.end() - 4),
              (std::vector<std::uint8_t>{30, 1, 64, 105, 0xE7, 0x07}));
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(Sample());
    // Goes from the empty file to one byte short, so the cut falls within every field, the taps
    // and the checksum in turn.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const DecodedReplay decoded = DecodeReplay(cut);
        EXPECT_FALSE(decoded.replay) << size;
        EXPECT_FALSE(decoded.error.empty()) << size;
    }
}

TEST(ReplayFile, DamagedOrMadeUpContentIsRefusedWithItsReason) {
    const std::vector<std::uint8_t> good = EncodeReplay(Sample());
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
        const char* reason;
    };
    // Works on a copy, so the cases stay independent. Passing false for reseal leaves the old
    // checksum in place, for the case that is about the checksum itself.
    auto changed = [&good](std::size_t at, std::uint8_t value, bool reseal = true) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return reseal ? Resealed(bytes) : bytes;
    };
    // The values follow from the sample: 0x02 in the stage's high byte gives 512 + 42 = 554, and
    // flags 9 add an unused bit to the turtle bit. A second gap of 0 puts tap 2 in the frame of
    // tap 1. Frames become 0x0410 = 1040, which is before the last tap at 1199. A count of 200
    // asks for far more taps than the six bytes present.
    const Case cases[] = {
        {"magic", [&] { return changed(0, 'X'); }, "not a replay"},
        {"format version", [&] { return changed(4, 2); }, "format version 2"},
        {"one bit flipped", [&] { return changed(TapsAt + 2, 65, false); }, "checksum"},
        {"stage out of range", [&] { return changed(StageAt + 1, 0x02); }, "stage 554 is out of range"},
        {"unknown flag", [&] { return changed(FlagsAt, 9); }, "unknown flags"},
        {"a fourth game speed", [&] { return changed(FlagsAt, 7); }, "game speed is unknown"},
        {"control byte in the version", [&] { return changed(VersionAt + 1, '\n'); }, "game version"},
        {"more stars than a stage has", [&] { return changed(StarsAt, 4); }, "star count 4"},
        {"two taps in one frame", [&] { return changed(TapsAt + 1, 0); }, "out of order (tap 2)"},
        {"a tap after the end", [&] { return changed(FramesAt, 0x10); }, "lies after the run's end"},
        {"a huge tap count", [&] { return changed(CountAt + 3, 0x7f); }, "tap count"},
        {"more taps than bytes", [&] { return changed(CountAt, 200); }, "truncated in its taps"},
        {"bytes after the taps",
         [&] {
             std::vector<std::uint8_t> bytes = good;
             // The extra byte goes in ahead of the checksum, since Resealed drops the last four
             // bytes and would otherwise cut off the wrong ones.
             bytes.insert(bytes.end() - 4, 7);
             return Resealed(bytes);
         },
         "bytes after its taps"},
        {"larger than any replay",
         [&] {
             std::vector<std::uint8_t> bytes = good;
             // One byte over the limit, and not resealed: the size has to be refused before the
             // checksum is looked at.
             bytes.resize(MaxReplayFileBytes + 1);
             return bytes;
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        const DecodedReplay decoded = DecodeReplay(c.bytes());
        EXPECT_FALSE(decoded.replay) << c.name;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.name << ": " << decoded.error;
    }
}

TEST(ReplayFile, TheFileReaderNamesTheFileAndReadsOnlyRegularFiles) {
    test_support::TempDirectory dir("replay");
    const std::filesystem::path good = dir / "good.brpl";
    const std::vector<std::uint8_t> bytes = EncodeReplay(Sample());
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const DecodedReplay read = ReadReplayFile(good);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(*read.replay, Sample());

    const std::filesystem::path fifo = dir / "pipe.brpl";
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path damaged = dir / "damaged.brpl";
    std::ofstream(damaged, std::ios::binary) << "BRPL\x01";
    for (const auto& [path, reason] :
         {std::pair{dir / "missing.brpl", "cannot be opened"}, std::pair{dir.Path(), "it is a directory"},
          std::pair{fifo, "it is a pipe"}, std::pair{damaged, "is refused: it is truncated"}}) {
        const DecodedReplay decoded = ReadReplayFile(path);
        EXPECT_FALSE(decoded.replay);
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the path.
        EXPECT_EQ(decoded.error.rfind("the replay " + path.string() + " ", 0), 0u) << decoded.error;
        EXPECT_NE(decoded.error.find(reason), std::string::npos) << decoded.error;
        EXPECT_EQ(decoded.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace brindle
