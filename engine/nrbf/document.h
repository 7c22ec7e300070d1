#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/nrbf/format.h"

namespace brindle::nrbf {

// One member value or array element as it stood in the stream.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::int32_t objectId = 0;  // Reference: the object in Document::Objects (inline records included)
    // Primitive payload: integers sign- or zero-extended, Boolean 0 or 1, Single and Double as their IEEE
    // bits, Char as its code point, TimeSpan and DateTime as their 64 bits, Decimal as an index into
    // Document::Decimals.
    std::uint64_t bits = 0;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
    bool IsReference() const { return kind == Kind::Reference; }
    bool AsBoolean() const { return bits != 0; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
};

struct ClassObject {
    std::size_t metadataIndex = 0;  // into Document::Classes
    std::vector<Value> values;      // in the order of the metadata's member names
};

struct ArrayObject {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;  // empty unless an offset array type
    MemberType elementType;
    std::vector<Value> elements;  // row-major
};

struct StringObject {
    std::string text;  // UTF-8 as stored
};

struct Object {
    std::int32_t id = 0;
    std::variant<ClassObject, ArrayObject, StringObject> body;
};

// A decoded stream: every object by id, the shared class metadata and the libraries. Every reference
// in it resolves (the reader checks that before handing it out).
struct Document {
    std::int32_t RootId = 0;
    std::unordered_map<std::int32_t, Object> Objects;
    std::vector<ClassMetadata> Classes;
    std::unordered_map<std::int32_t, std::string> Libraries;
    std::vector<std::string> Decimals;

    const Object* Find(std::int32_t id) const {
        auto it = Objects.find(id);
        return it == Objects.end() ? nullptr : &it->second;
    }
    const Object* Root() const { return Find(RootId); }
    const ClassMetadata& MetadataOf(const ClassObject& object) const { return Classes[object.metadataIndex]; }
    // Empty for an unknown id.
    std::string_view LibraryName(std::int32_t libraryId) const {
        auto it = Libraries.find(libraryId);
        return it == Libraries.end() ? std::string_view() : std::string_view(it->second);
    }
};

}  // namespace brindle::nrbf
