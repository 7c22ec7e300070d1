/*
 * Encodes records of the .NET remoting format by appending them to the caller's buffer, in the
 * layout that reader.cpp parses. Each method writes a type byte and then the record's fields,
 * built from Byte, Int32 and String. Nothing checks the order of calls: the caller starts with
 * Header, follows each class or array record with its values, and finishes with MessageEnd.
 */
#include "engine/nrbf/writer.h"

namespace brindle::nrbf {

// Low byte first: 300 becomes 2C 01 00 00. The shifts work on the unsigned form, so -1 gives four
// FF bytes.
void Writer::Int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) _out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The length goes out in 7-bit groups, low first, with the top bit set while more follow: 300
// becomes AC 02. The loop runs at least once, so an empty string still writes its 0 byte.
void Writer::String(std::string_view value) {
    auto length = static_cast<std::uint32_t>(value.size());
    do {
        auto group = static_cast<std::uint8_t>(length & 0x7Fu);
        length >>= 7;
        if (length != 0) group = static_cast<std::uint8_t>(group | 0x80u);
        _out.push_back(group);
    } while (length != 0);
    _out.insert(_out.end(), value.begin(), value.end());
}

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    // Major version 1 and minor version 0, the only pair the reader accepts.
    Int32(1);
    Int32(0);
}

void Writer::Library(std::int32_t libraryId, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(libraryId);
    String(name);
}

void Writer::MemberTypeInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            String(type.className);
            break;
        case BinaryType::Class:
            String(type.className);
            Int32(type.libraryId);
            break;
        default:
            break;
    }
}

// Needs one entry in memberTypes for each name, because the record holds a single count for both.
// The library id must already have been written with Library, or the reader refuses the class.
void Writer::ClassWithMembersAndTypes(std::int32_t objectId, const ClassMetadata& metadata) {
    Record(RecordType::ClassWithMembersAndTypes);
    Int32(objectId);
    String(metadata.name);
    Int32(static_cast<std::int32_t>(metadata.memberNames.size()));
    for (const std::string& name : metadata.memberNames) String(name);
    for (const MemberType& type : metadata.memberTypes) Byte(static_cast<std::uint8_t>(type.binaryType));
    for (const MemberType& type : metadata.memberTypes) MemberTypeInfo(type);
    Int32(metadata.libraryId);
}

// metadataId is the object id of an earlier class record, not a library id or an index.
void Writer::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void Writer::BinaryArraySingle(std::int32_t objectId, std::int32_t length, const MemberType& elementType) {
    Record(RecordType::BinaryArray);
    Int32(objectId);
    Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    // The rank, which is why just one length follows.
    Int32(1);
    Int32(length);
    Byte(static_cast<std::uint8_t>(elementType.binaryType));
    MemberTypeInfo(elementType);
}

void Writer::ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType type) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(objectId);
    Int32(length);
    Byte(static_cast<std::uint8_t>(type));
}

void Writer::MemberReference(std::int32_t idRef) {
    Record(RecordType::MemberReference);
    Int32(idRef);
}

void Writer::ObjectNull() {
    Record(RecordType::ObjectNull);
}

// Writes nothing for 0, and picks the record by count: 255 becomes a two-byte record, 256 a
// five-byte one. The reader accepts runs of two or more only inside arrays.
void Writer::Nulls(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        ObjectNull();
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void Writer::MessageEnd() {
    Record(RecordType::MessageEnd);
}

}  // namespace brindle::nrbf
