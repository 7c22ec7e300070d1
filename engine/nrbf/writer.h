#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/nrbf/format.h"

namespace brindle::nrbf {

// Appends MS-NRBF records to a byte buffer. It writes records, not object graphs: the caller decides
// the ids and the order, which is what lets it match a given writer record for record.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}

    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t libraryId, std::string_view name);
    // Class name, member names, member types and library; the member values follow.
    void ClassWithMembersAndTypes(std::int32_t objectId, const ClassMetadata& metadata);
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    // A single-dimensional, zero-based array of any element type; the elements follow.
    void BinaryArraySingle(std::int32_t objectId, std::int32_t length, const MemberType& elementType);
    // The raw values follow.
    void ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType type);
    void MemberReference(std::int32_t idRef);
    void ObjectNull();
    // The shortest form .NET uses for `count` consecutive null array elements.
    void Nulls(std::int32_t count);
    void MessageEnd();

    // Raw values (MemberPrimitiveUnTyped and the elements of primitive arrays).
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    void Byte(std::uint8_t value) { _out.push_back(value); }
    void Int32(std::int32_t value);
    void String(std::string_view value);  // LengthPrefixedString

private:
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void MemberTypeInfo(const MemberType& type);

    std::vector<std::uint8_t>& _out;
};

}  // namespace brindle::nrbf
