/*
 * Pins down the save format from both sides: captured .NET streams must decode to known records,
 * and the same records must encode to the same bytes. Hand-built streams then go through one
 * parameterised test, which wraps each body in a header, a library record and an end marker. Those
 * cases separate three results: usable records, a readable stream whose root is some other object,
 * and a stream that can't be used. Truncated and random bytes must give the last of these.
 */
#include "progress/progress_serializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/nrbf/writer.h"

namespace brindle {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Record = ProgressStatusRecord;
using Outcome = ProgressSerializer::Outcome;

// Turns two digits at a time into one byte, so "0b" becomes 11. A leftover single digit at the end
// is dropped, and std::stoi throws on a pair that doesn't start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// A .NET BinaryFormatter's stream of ProgressStatus[] { (7, T F T, crown 0), null, (8, F F F, crown 1) }.
const Bytes PeerStream = FromHex(
    "0001000000ffffffff01000000000000000c02000000444c6576656c50726f67726573732c2056657273696f6e3d302e"
    "302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c0701000000"
    "00010000000300000004234c6576656c50726f67726573734d616e616765722b50726f67726573735374617475730200"
    "000009030000000a09040000000503000000234c6576656c50726f67726573734d616e616765722b50726f6772657373"
    "53746174757303000000163c4c6576656c3e6b5f5f4261636b696e674669656c641a3c436f6c6c65637465643e6b5f5f"
    "4261636b696e674669656c641c3c47656d436f6d706c6574653e6b5f5f4261636b696e674669656c6400070008010102"
    "00000007000000090500000000010400000003000000080000000906000000010f0500000003000000010100010f0600"
    "000003000000010000000b");

TEST(ProgressSerializer, ReadsAStreamOfTheDotNetWriter) {
    // The array has three slots but two records come back: the null slot is skipped, not turned
    // into a blank record.
    ProgressSerializer::Decoded decoded = ProgressSerializer().Deserialize(PeerStream);
    ASSERT_EQ(decoded.outcome, Outcome::Records) << decoded.reason;
    EXPECT_EQ(decoded.records, (std::vector<Record>{Record(7, {true, false, true}, false),
                                                    Record(8, {false, false, false}, true)}));
}

// The same writer's stream of ProgressStatus[] { (7, T F T, crown 0), (8, F F F, crown 1) }.
const Bytes PeerStreamWithoutNull = FromHex(
    "0001000000ffffffff01000000000000000c02000000444c6576656c50726f67726573732c2056657273696f6e3d302e"
    "302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c0701000000"
    "00010000000200000004234c6576656c50726f67726573734d616e616765722b50726f67726573735374617475730200"
    "0000090300000009040000000503000000234c6576656c50726f67726573734d616e616765722b50726f677265737353"
    "746174757303000000163c4c6576656c3e6b5f5f4261636b696e674669656c641a3c436f6c6c65637465643e6b5f5f42"
    "61636b696e674669656c641c3c47656d436f6d706c6574653e6b5f5f4261636b696e674669656c640007000801010200"
    "000007000000090500000000010400000003000000080000000906000000010f0500000003000000010100010f060000"
    "0003000000010000000b");

TEST(ProgressSerializer, WritesByteForByteWhatTheDotNetWriterWrites) {
    const std::vector<Record> records{Record(7, {true, false, true}, false),
                                      Record(8, {false, false, false}, true)};
    // A vector of records has no way to hold a null slot, so the expected bytes are those of the
    // stream without one.
    EXPECT_EQ(ProgressSerializer().Serialize(records), PeerStreamWithoutNull);
}

TEST(ProgressSerializer, RoundTripsEmptyOneAndAFullPartition) {
    std::vector<Record> full;
    // Fifty records in falling order, since the comparison below also checks that order survives.
    // The divisors vary the flags: level 105 gets no first star, the second and third stars
    // (divisible by 3 and 5) and a crown (divisible by 7).
    for (int level = 149; level >= 100; --level) {
        full.emplace_back(level, std::array<bool, 3>{level % 2 == 0, level % 3 == 0, level % 5 == 0},
                          level % 7 == 0);
    }
    for (const std::vector<Record>& records :
         {std::vector<Record>{}, std::vector<Record>{Record(499, {true, true, true}, true)}, full}) {
        ProgressSerializer::Decoded decoded =
            ProgressSerializer().Deserialize(ProgressSerializer().Serialize(records));
        // Stops here on failure, so the reason is shown instead of a mismatch of records. The
        // empty list must also come back as Records, not as an error.
        ASSERT_EQ(decoded.outcome, Outcome::Records) << decoded.reason;
        EXPECT_EQ(decoded.records, records);
    }
}

// Hand-made streams for the forms a .NET writer may produce and for other objects.
struct Form {
    const char* name;
    // Must write the root object under id 1, the root id that Decode puts in the header.
    std::function<void(nrbf::Writer&)> body;  // everything after the header and the library (id 2)
    Outcome outcome;
    // Left empty for the outcomes other than Records, so those cases also check that no half-read
    // records come back.
    std::vector<Record> records;

    friend void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }
};

using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;

// The 2 is the id of the library record that Decode writes ahead of the body; the two must agree.
const MemberType StatusElement{BinaryType::Class, PrimitiveType::None, ProgressSerializer::TypeName, 2};
const MemberType IntType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
const MemberType BoolType{BinaryType::Primitive, PrimitiveType::Boolean, {}, 0};
// A member of this type holds a reference, a null or a whole array record in its place, never bare
// flag bytes.
const MemberType BoolArrayType{BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}, 0};

// Names and types pair up by index, and that order is also the order in which a form must write
// its values.
nrbf::ClassMetadata Status(std::vector<std::string> names, std::vector<MemberType> types) {
    nrbf::ClassMetadata m;
    m.name = ProgressSerializer::TypeName;
    m.memberNames = std::move(names);
    // Tested before the move on the next line, which can leave `types` empty.
    m.hasMemberTypes = !types.empty();
    m.memberTypes = std::move(types);
    m.libraryId = 2;
    return m;
}

// Writes a complete array record with its own id. The length comes from `flags`, so a form can ask
// for a wrong count.
void Flags(nrbf::Writer& w, std::int32_t id, std::vector<bool> flags) {
    w.ArraySinglePrimitive(id, static_cast<std::int32_t>(flags.size()), PrimitiveType::Boolean);
    for (bool f : flags) w.Boolean(f);
}

class ProgressSerializerForms : public ::testing::TestWithParam<Form> {};

TEST_P(ProgressSerializerForms, Decode) {
    Bytes out;
    nrbf::Writer w(out);
    w.Header(1);
    w.Library(2, ProgressSerializer::LibraryName);
    GetParam().body(w);
    w.MessageEnd();
    ProgressSerializer::Decoded decoded = ProgressSerializer().Deserialize(out);
    EXPECT_EQ(decoded.outcome, GetParam().outcome) << decoded.reason;
    EXPECT_EQ(decoded.records, GetParam().records);
    // A refusal has to say why.
    if (GetParam().outcome != Outcome::Records) {
        EXPECT_FALSE(decoded.reason.empty());
    }
}

const char* const L = ProgressSerializer::LevelMember;
const char* const C = ProgressSerializer::CollectedMember;
const char* const G = ProgressSerializer::GemCompleteMember;

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressSerializerForms,
    ::testing::Values(
        Form{"NullRunsAndFlagsBeforeTheirRecords",
             [](nrbf::Writer& w) {
                 // The slots must add up to the declared 300: 3 nulls, 1 reference and 296 nulls.
                 // The second run is too long for a one-byte count, hence the other record kind.
                 w.BinaryArraySingle(1, 300, StatusElement);
                 w.Nulls(3);  // ObjectNullMultiple256
                 w.MemberReference(10);
                 w.Nulls(296);  // ObjectNullMultiple
                 // The flags come before record 10, so its reference to 11 points backwards, while
                 // the array's reference to 10 points forwards.
                 Flags(w, 11, {false, true, false});
                 w.ClassWithMembersAndTypes(10, Status({L, C, G}, {IntType, BoolArrayType, BoolType}));
                 w.Int32(42);
                 w.MemberReference(11);
                 w.Boolean(false);
             },
             Outcome::Records,
             {Record(42, {false, true, false}, false)}},
        Form{"MembersInAnotherOrderAndSharedFlags",
             [](nrbf::Writer& w) {
                 w.BinaryArraySingle(1, 2, StatusElement);
                 w.MemberReference(3);
                 w.MemberReference(4);
                 w.ClassWithMembersAndTypes(3, Status({G, C, L}, {BoolType, BoolArrayType, IntType}));
                 w.Boolean(true);
                 w.MemberReference(5);
                 w.Int32(1);
                 // Takes over the names and types of object 3, so the values follow its order
                 // again: crown, flags, level.
                 w.ClassWithId(4, 3);
                 w.Boolean(false);
                 w.MemberReference(5);
                 w.Int32(2);
                 // Both records refer to this one array, written after them, so each must end up
                 // with the same three flags.
                 Flags(w, 5, {true, true, false});
             },
             Outcome::Records,
             {Record(1, {true, true, false}, true), Record(2, {true, true, false}, false)}},
        Form{"MembersWithoutTypesAndInlineRecords",
             [](nrbf::Writer& w) {
                 // The TypesWhenNeeded form: values carry their own types; a struct-like record inline.
                 w.BinaryArraySingle(1, 1, StatusElement);
                 w.Byte(static_cast<std::uint8_t>(nrbf::RecordType::ClassWithMembers));
                 w.Int32(3);
                 w.String(ProgressSerializer::TypeName);
                 w.Int32(3);
                 w.String(L);
                 w.String(C);
                 w.String(G);
                 // The library id closes the class description. No type list follows, so each
                 // primitive value below starts with a record byte and a type byte.
                 w.Int32(2);
                 w.Byte(static_cast<std::uint8_t>(nrbf::RecordType::MemberPrimitiveTyped));
                 w.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
                 w.Int32(9);
                 // The array record stands right where the member's value belongs, with no
                 // reference to it.
                 Flags(w, 4, {false, false, true});
                 w.Byte(static_cast<std::uint8_t>(nrbf::RecordType::MemberPrimitiveTyped));
                 w.Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
                 w.Boolean(true);
             },
             Outcome::Records,
             {Record(9, {false, false, true}, true)}},
        Form{"NullStarFlagsReadAsNoStars",
             [](nrbf::Writer& w) {
                 w.BinaryArraySingle(1, 1, StatusElement);
                 w.MemberReference(3);
                 w.ClassWithMembersAndTypes(3, Status({L, C, G}, {IntType, BoolArrayType, BoolType}));
                 w.Int32(5);
                 // Null in place of the flag array is accepted and must equal a record with no
                 // stars and no crown.
                 w.ObjectNull();
                 w.Boolean(false);
             },
             Outcome::Records,
             {Record(5)}},
        Form{"TwoStarFlags",
             [](nrbf::Writer& w) {
                 w.BinaryArraySingle(1, 1, StatusElement);
                 w.MemberReference(3);
                 w.ClassWithMembersAndTypes(3, Status({L, C, G}, {IntType, BoolArrayType, BoolType}));
                 w.Int32(5);
                 w.MemberReference(4);
                 w.Boolean(false);
                 // Two flags where a record needs three: the stream is refused, not padded with a
                 // false.
                 Flags(w, 4, {true, true});
             },
             Outcome::Unreadable,
             {}},
        Form{"LevelAsInt64",
             [](nrbf::Writer& w) {
                 w.BinaryArraySingle(1, 1, StatusElement);
                 w.MemberReference(3);
                 w.ClassWithMembersAndTypes(
                     3, Status({L, C, G}, {MemberType{BinaryType::Primitive, PrimitiveType::Int64, {}, 0},
                                           BoolArrayType, BoolType}));
                 // The two halves of the 64-bit value 5, low half first. The stream stays well
                 // formed, so only the declared type is at fault.
                 w.Int32(5);
                 w.Int32(0);
                 w.ObjectNull();
                 w.Boolean(false);
             },
             Outcome::Unreadable,
             {}},
        Form{"MissingMember",
             [](nrbf::Writer& w) {
                 w.BinaryArraySingle(1, 1, StatusElement);
                 w.MemberReference(3);
                 // The level is named twice and the crown not at all. The third value is an Int32
                 // to match its declared type, so the layout still reads to the end and the
                 // missing name decides the outcome.
                 w.ClassWithMembersAndTypes(3, Status({L, C, L}, {IntType, BoolArrayType, IntType}));
                 w.Int32(5);
                 w.ObjectNull();
                 w.Int32(6);
             },
             Outcome::Unreadable,
             {}},
        Form{"AString",
             [](nrbf::Writer& w) {
                 w.Byte(static_cast<std::uint8_t>(nrbf::RecordType::BinaryObjectString));
                 w.Int32(1);
                 w.String("hello");
             },
             Outcome::OtherObject,
             {}},
        Form{"AnObjectArrayOfRecords",
             [](nrbf::Writer& w) {
                 w.Byte(static_cast<std::uint8_t>(nrbf::RecordType::ArraySingleObject));
                 w.Int32(1);
                 // Length 0: the kind of array alone must settle the outcome, before there is an
                 // element to look at.
                 w.Int32(0);
             },
             Outcome::OtherObject,
             {}},
        Form{"AnArrayOfAnotherClass",
             [](nrbf::Writer& w) {
                 // Same array kind and library as a real save; just the element's class name
                 // differs.
                 w.BinaryArraySingle(
                     1, 0,
                     MemberType{BinaryType::Class, PrimitiveType::None, "LevelProgressManager+Other", 2});
             },
             Outcome::OtherObject,
             {}},
        Form{"ATwoDimensionalArray",
             [](nrbf::Writer& w) {
                 w.Byte(static_cast<std::uint8_t>(nrbf::RecordType::BinaryArray));
                 w.Int32(1);
                 w.Byte(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Rectangular));
                 // Rank 2, followed by one length per dimension, both 0. The element class is the
                 // right one, so the shape is what rules this array out.
                 w.Int32(2);
                 w.Int32(0);
                 w.Int32(0);
                 w.Byte(static_cast<std::uint8_t>(BinaryType::Class));
                 w.String(ProgressSerializer::TypeName);
                 w.Int32(2);
             },
             Outcome::OtherObject,
             {}}),
    [](const ::testing::TestParamInfo<Form>& param) { return std::string(param.param.name); });

TEST(ProgressSerializer, GarbageAndTruncationsAreUnreadable) {
    const Bytes written =
        ProgressSerializer().Serialize(std::vector<Record>{Record(3, {true, false, false}, false)});
    // Tries each proper prefix, from no bytes at all to one that lacks just the final byte, so a
    // missing end marker alone is enough to refuse the stream.
    for (std::size_t n = 0; n < written.size(); ++n) {
        EXPECT_EQ(ProgressSerializer().Deserialize(std::span(written.data(), n)).outcome, Outcome::Unreadable)
            << n;
    }
    const Bytes garbage{'h', 'e', 'l', 'l', 'o', 0xFF, 0x00};
    EXPECT_EQ(ProgressSerializer().Deserialize(garbage).outcome, Outcome::Unreadable);
}

}  // namespace
}  // namespace brindle
