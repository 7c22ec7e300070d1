/*
 * Builds binary object streams with the writer and feeds them to the reader, checking both the
 * object graph it returns and the message it gives when it refuses. Valid streams start with a
 * header naming the root's id, go on with records that may refer to objects defined later, and
 * finish with an end record. Malformed ones break one such rule at a time, some through raw bytes.
 * A successful result owns the document, so references into it hold only while the result lives.
 */
#include "engine/nrbf/reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/nrbf/writer.h"

namespace brindle::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

ClassMetadata PointClass() {
    ClassMetadata m;
    m.name = "Sample.Point";
    // Names and member types are parallel lists: x is an inline 32-bit integer and tags a boolean
    // array.
    m.memberNames = {"x", "tags"};
    m.hasMemberTypes = true;
    m.memberTypes = {MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                     MemberType{BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}, 0}};
    // Must match the id of a Library record written before the class.
    m.libraryId = 2;
    return m;
}

// Point[] { Point(5, [true,false]), null, null, Point(-3, shared tags) } in the order a .NET writer uses:
// the array, then the objects its elements refer to, then their members' arrays.
Bytes SampleStream() {
    Bytes out;
    Writer w(out);
    // Names object 1, the array below, as the root.
    w.Header(1);
    w.Library(2, "Sample, Version=1.0.0.0");
    // Four slots, filled by one reference, a run of two nulls and another reference.
    w.BinaryArraySingle(1, 4, MemberType{BinaryType::Class, PrimitiveType::None, "Sample.Point", 2});
    w.MemberReference(3);
    w.Nulls(2);
    w.MemberReference(4);
    // Object 3 carries the full class description, and its member values follow in the declared
    // order: x as a bare integer, tags as a reference to object 5, which comes later.
    w.ClassWithMembersAndTypes(3, PointClass());
    w.Int32(5);
    w.MemberReference(5);
    // Object 4 borrows its class description from object 3 and holds just values, so it has to
    // come after object 3.
    w.ClassWithId(4, 3);
    w.Int32(-3);
    w.MemberReference(5);  // both points share one array
    w.ArraySinglePrimitive(5, 2, PrimitiveType::Boolean);
    w.Boolean(true);
    w.Boolean(false);
    w.MessageEnd();
    return out;
}

// The id must belong to a class object: the result of Find is dereferenced unchecked, and std::get
// throws if the object is of another kind.
const ClassObject& ClassAt(const Document& doc, std::int32_t id) {
    return std::get<ClassObject>(doc.Find(id)->body);
}

TEST(NrbfReader, ReadsAGraphWithSharedMetadataNullRunsAndForwardReferences) {
    const Bytes bytes = SampleStream();
    ReadResult result = Read(bytes);
    ASSERT_TRUE(result) << result.error;
    const Document& doc = *result.document;

    const auto& root = std::get<ArrayObject>(doc.Root()->body);
    ASSERT_EQ(root.elements.size(), 4u);
    EXPECT_EQ(root.elementType.className, "Sample.Point");
    EXPECT_EQ(doc.LibraryName(root.elementType.libraryId), "Sample, Version=1.0.0.0");
    EXPECT_TRUE(root.elements[1].IsNull());
    EXPECT_TRUE(root.elements[2].IsNull());

    const ClassObject& first = ClassAt(doc, root.elements[0].objectId);
    const ClassObject& second = ClassAt(doc, root.elements[3].objectId);
    // Both points refer to one stored class description instead of a copy each.
    EXPECT_EQ(first.metadataIndex, second.metadataIndex);
    EXPECT_EQ(doc.MetadataOf(second).memberNames[1], "tags");
    EXPECT_EQ(first.values[0].AsInt32(), 5);
    EXPECT_EQ(second.values[0].AsInt32(), -3);
    ASSERT_TRUE(second.values[1].IsReference());
    const auto& tags = std::get<ArrayObject>(doc.Find(second.values[1].objectId)->body);
    ASSERT_EQ(tags.elements.size(), 2u);
    EXPECT_TRUE(tags.elements[0].AsBoolean());
    EXPECT_FALSE(tags.elements[1].AsBoolean());
}

TEST(NrbfReader, EveryTruncationIsRefusedWithoutCrashing) {
    // Tries each prefix from the empty stream up to the one lacking just the final byte, so a cut
    // falls at every byte position, inside records as well as between them.
    const Bytes bytes = SampleStream();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ReadResult result = Read(std::span(bytes.data(), n));
        EXPECT_FALSE(result) << "prefix of " << n << " bytes";
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(NrbfReader, WriterEncodesStringLengthsInSevenBitGroups) {
    // The lengths sit around the points where the prefix grows. One byte holds seven bits, up to
    // 127; two hold fourteen, up to 16383; 16384 needs a third. For example 300 is 2 * 128 + 44,
    // written as 0xAC 0x02, low group first with the top bit marking that more follows.
    for (std::size_t length : {0u, 1u, 127u, 128u, 300u, 16384u}) {
        Bytes out;
        Writer w(out);
        w.Header(1);
        w.Library(2, "L");
        // A second buffer holds nothing but the string, so subtracting the text length leaves the
        // size of the prefix.
        Bytes raw;
        Writer s(raw);
        s.String(std::string(length, 'a'));
        const std::size_t prefix = raw.size() - length;
        EXPECT_EQ(prefix, length < 128 ? 1u : length < 16384 ? 2u : 3u);

        // The record type goes straight into the buffer the writer appends to, so the id and text
        // that follow complete the record.
        out.push_back(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        w.Int32(1);
        w.String(std::string(length, 'a'));
        w.MessageEnd();
        ReadResult result = Read(out);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(std::get<StringObject>(result.document->Root()->body).text.size(), length);
    }
}

// One way to break a stream, paired with a fragment of the message expected. Matching a fragment
// shows that the stream was refused for the intended reason and not by some earlier check.
struct Malformed {
    const char* name;
    std::function<void(Writer&)> body;  // records after the header
    const char* error;                  // a part of the message

    // Makes GoogleTest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }
};

class NrbfReaderRefuses : public ::testing::TestWithParam<Malformed> {};

TEST_P(NrbfReaderRefuses, Stream) {
    Bytes out;
    Writer w(out);
    // The shared header makes 1 the root id, so a case that is not about the root gives its main
    // object that id.
    w.Header(1);
    GetParam().body(w);
    ReadResult result = Read(out);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

// Apart from their one defect the cases are kept valid, so that no other check answers first. The
// name of a case also becomes the test's name, which is why it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NrbfReaderRefuses,
    ::testing::Values(
        Malformed{"NoMessageEnd", [](Writer& w) { w.ArraySinglePrimitive(1, 0, PrimitiveType::Int32); },
                  "ends inside"},
        Malformed{"MissingRoot",
                  [](Writer& w) {
                      // The array is valid, but its id is 7 while the header names 1 as the root.
                      w.ArraySinglePrimitive(7, 0, PrimitiveType::Int32);
                      w.MessageEnd();
                  },
                  "root object is missing"},
        Malformed{"DanglingReference",
                  [](Writer& w) {
                      w.BinaryArraySingle(1, 1, MemberType{BinaryType::Object, PrimitiveType::None, {}, 0});
                      // References may point forward, so this one is wrong only because no later
                      // record defines object 9.
                      w.MemberReference(9);
                      w.MessageEnd();
                  },
                  "never holds"},
        Malformed{"DuplicateId",
                  [](Writer& w) {
                      w.ArraySinglePrimitive(1, 0, PrimitiveType::Int32);
                      w.ArraySinglePrimitive(1, 0, PrimitiveType::Int32);
                      w.MessageEnd();
                  },
                  "used twice"},
        Malformed{"NullRunOverrunsArray",
                  [](Writer& w) {
                      w.BinaryArraySingle(1, 3, MemberType{BinaryType::Object, PrimitiveType::None, {}, 0});
                      // Four nulls for three slots.
                      w.Nulls(4);
                      w.MessageEnd();
                  },
                  "overruns"},
        Malformed{"NullRunAsMember",
                  [](Writer& w) {
                      // The library is declared so that the class itself is accepted and the
                      // reader gets as far as its member.
                      w.Library(2, "L");
                      ClassMetadata m;
                      m.name = "C";
                      m.memberNames = {"o"};
                      m.hasMemberTypes = true;
                      m.memberTypes = {MemberType{BinaryType::Object, PrimitiveType::None, {}, 0}};
                      m.libraryId = 2;
                      w.ClassWithMembersAndTypes(1, m);
                      // A member takes a single value, so a run of two nulls has no place to go.
                      w.Nulls(2);
                      w.MessageEnd();
                  },
                  "outside an array"},
        Malformed{"ClassOfUnknownLibrary",
                  [](Writer& w) {
                      ClassMetadata m;
                      m.name = "C";
                      m.hasMemberTypes = true;
                      // No Library record declares id 5. The class has no members, so no values
                      // are needed after it.
                      m.libraryId = 5;
                      w.ClassWithMembersAndTypes(1, m);
                      w.MessageEnd();
                  },
                  "unknown library"},
        Malformed{"ClassWithIdBeforeItsMetadata",
                  [](Writer& w) {
                      // Object 1 asks for the class description of object 2, which has not
                      // appeared.
                      w.ClassWithId(1, 2);
                      w.MessageEnd();
                  },
                  "no earlier class"},
        Malformed{"HugeLengthInATinyStream",
                  [](Writer& w) {
                      // Over two billion eight-byte elements would need about 16 GiB, while just
                      // the end record follows. The length has to be compared with the bytes left
                      // before memory is reserved for it.
                      w.ArraySinglePrimitive(1, 0x7FFFFFFF, PrimitiveType::Int64);
                      w.MessageEnd();
                  },
                  "exceeds the bytes"},
        Malformed{"NullRunsBeyondTheValueBudget",
                  [](Writer& w) {
                      w.BinaryArraySingle(1, 0x7FFFFFFF,
                                          MemberType{BinaryType::Object, PrimitiveType::None, {}, 0});
                      // A null run takes a few bytes however many slots it fills, so the size of
                      // the stream cannot bound it. A separate limit on the number of values does.
                      w.Nulls(0x7FFFFFFF);
                      w.MessageEnd();
                  },
                  "more values than allowed"},
        Malformed{"RectangularBeyondTheBudgetByOverflow",
                  [](Writer& w) {
                      // Written field by field: record type, object id, array kind, rank 3, three
                      // lengths and the element type. The lengths multiply to 2 to the power of
                      // 48, which wraps to 0 in 32 bits, so a product kept in 32 bits would pass
                      // the budget check.
                      w.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
                      w.Int32(1);
                      w.Byte(static_cast<std::uint8_t>(BinaryArrayType::Rectangular));
                      w.Int32(3);
                      w.Int32(0x10000);
                      w.Int32(0x10000);
                      w.Int32(0x10000);
                      w.Byte(static_cast<std::uint8_t>(BinaryType::Object));
                      w.MessageEnd();
                  },
                  "more values than allowed"},
        Malformed{"UnknownPrimitiveType",
                  [](Writer& w) {
                      // The value 4 is not a primitive type the reader knows. The byte after it
                      // stands in for the one element, so the stream does not fail for being too
                      // short.
                      w.ArraySinglePrimitive(1, 1, static_cast<PrimitiveType>(4));
                      w.Byte(0);
                      w.MessageEnd();
                  },
                  "unknown primitive"},
        Malformed{"MethodCallRecord", [](Writer& w) { w.Byte(21); }, "unexpected record type 21"},
        Malformed{"OverlongStringLength",
                  [](Writer& w) {
                      w.Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                      w.Int32(1);
                      // Five groups of seven set bits encode 2 to the power of 35 minus 1, more
                      // than a 32-bit length can hold. The final byte has its top bit clear, so
                      // the prefix does end and it is the value that is refused.
                      for (int i = 0; i < 4; ++i) w.Byte(0xFF);
                      w.Byte(0x7F);
                  },
                  "length out of range"}),
    [](const ::testing::TestParamInfo<Malformed>& param) { return std::string(param.param.name); });

TEST(NrbfReader, RefusesAStreamWithoutItsHeaderOrOfAnotherVersion) {
    Bytes noHeader{static_cast<std::uint8_t>(RecordType::MessageEnd)};
    EXPECT_NE(Read(noHeader).error.find("header"), std::string::npos);

    Bytes other;
    Writer w(other);
    // The header is spelled out by hand to set its version: record type 0, root id 1, header id
    // -1, then major version 2 and minor version 0.
    w.Byte(0);
    w.Int32(1);
    w.Int32(-1);
    w.Int32(2);
    w.Int32(0);
    EXPECT_NE(Read(other).error.find("version"), std::string::npos);
}

TEST(NrbfReader, InlineNestingBeyondTheDepthLimitIsRefused) {
    // object[] { object[] { object[] { ... } } } written inline, deeper than the limit allows.
    Bytes out;
    Writer w(out);
    w.Header(1);
    const int depth = 40;
    // Each array has one slot, and the next array record fills it, so the nesting reaches 40
    // levels. The null after the loop fills the innermost slot.
    for (int i = 0; i < depth; ++i) {
        w.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
        w.Int32(i + 1);
        w.Int32(1);
    }
    w.ObjectNull();
    w.MessageEnd();
    // The same bytes pass with a depth limit of 64 and fail with 8. The first limit is equal in
    // both calls, so depth alone decides.
    EXPECT_TRUE(Read(out, ReadLimits{1024, 64}));
    ReadResult limited = Read(out, ReadLimits{1024, 8});
    EXPECT_FALSE(limited);
    EXPECT_NE(limited.error.find("nested too deeply"), std::string::npos);
}

TEST(NrbfReader, ReadsEveryPrimitiveWidth) {
    Bytes out;
    Writer w(out);
    w.Header(1);
    w.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
    w.Int32(1);
    // The element count must equal the number of typed calls below.
    w.Int32(5);
    // Writes one self-describing element: the record type, the primitive's type and then its raw
    // bytes.
    auto typed = [&](PrimitiveType t, std::initializer_list<std::uint8_t> raw) {
        w.Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        w.Byte(static_cast<std::uint8_t>(t));
        for (std::uint8_t b : raw) w.Byte(b);
    };
    typed(PrimitiveType::Int16, {0xFE, 0xFF});
    typed(PrimitiveType::SByte, {0x80});
    typed(PrimitiveType::Char, {0xE2, 0x82, 0xAC});
    typed(PrimitiveType::Int64, {1, 0, 0, 0, 0, 0, 0, 0x80});
    typed(PrimitiveType::Decimal, {3, '1', '.', '5'});
    w.MessageEnd();
    ReadResult result = Read(out);
    ASSERT_TRUE(result) << result.error;
    const auto& e = std::get<ArrayObject>(result.document->Root()->body).elements;
    // Signed values are widened to 64 bits with their sign. The bytes FE FF, low byte first, are
    // 0xFFFE, which is -2, and the single byte 0x80 is -128.
    EXPECT_EQ(static_cast<std::int64_t>(e[0].bits), -2);
    EXPECT_EQ(static_cast<std::int64_t>(e[1].bits), -128);
    // A character is stored as UTF-8, so the three bytes E2 82 AC decode to the one code point
    // 0x20AC.
    EXPECT_EQ(e[2].bits, 0x20ACu);
    EXPECT_EQ(e[3].bits, 0x8000000000000001u);
    // A decimal arrives as text with a length prefix. The text is kept in a list on the document,
    // and the element's bits hold its index there.
    EXPECT_EQ(result.document->Decimals[e[4].bits], "1.5");
}

}  // namespace
}  // namespace brindle::nrbf
