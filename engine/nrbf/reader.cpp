/*
 * Decodes a .NET binary-format stream into a Document in one forward pass. ReadStream checks the
 * header, then takes top-level records until MessageEnd; ReadObject picks the reader for a record
 * type, and the class and array readers recurse through ReadValueRecord. Nested objects land in
 * the same flat table as top-level ones, and their holder keeps only a reference by id. References
 * may point forwards, so they are collected and checked after the last record. A failing step
 * returns false with its message in _error, and its callers pass that straight up.
 */
#include "engine/nrbf/reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace brindle::nrbf {
namespace {

constexpr int MaxRank = 32;

// Type codes that have a raw encoding. None, Null and String are in the enum but refused, and so
// is a cast byte that matches no enumerator, such as 4.
bool IsWirePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
        default:
            return false;
    }
}

// The fewest bytes one raw value of the type can take, so counts can be checked before reading.
std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char and Decimal vary in length: a Char starts at one byte, and a Decimal is a string
        // whose length prefix alone takes one. Callers divide by the result, so it must not be 0.
        default:
            return 1;
    }
}

// The state of a single read. Both entry points move the document out and neither resets the
// cursor, so an instance serves one Run or RunPartial.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
        : _bytes(bytes), _valueBudget(limits.maxValues), _maxDepth(limits.maxDepth) {}

    // All or nothing: on failure the caller gets only the error, and the partly built document
    // goes away with the parser.
    ReadResult Run() {
        ReadResult result;
        if (!ReadStream()) {
            result.error = std::move(_error);
            return result;
        }
        result.document = std::move(_document);
        return result;
    }

    // Objects are added to the document only once read to their last byte, so whatever it holds when
    // the stream fails came whole before the fault.
    PartialRead RunPartial() {
        PartialRead result;
        // After a failure the document's references may not resolve, because their check is the
        // last step of ReadStream.
        if (!ReadStream()) result.error = std::move(_error);
        result.document = std::move(_document);
        return result;
    }

private:
    // ---- errors and raw bytes ----

    bool Fail(std::string_view what) {
        // The first message wins, so a later failure can't hide the original cause. The offset is
        // where the most recently marked record starts, not the byte where reading stopped.
        if (_error.empty()) {
            _error = std::string(what) + " at byte " + std::to_string(_recordStart);
        }
        return false;
    }

    // The unsigned subtraction relies on _pos never passing the end, so whatever advances _pos has
    // to check this first.
    std::size_t Remaining() const { return _bytes.size() - _pos; }

    bool ReadBytes(void* out, std::size_t count) {
        if (Remaining() < count) return Fail("stream ends inside a record");
        std::memcpy(out, _bytes.data() + _pos, count);
        _pos += count;
        return true;
    }

    bool ReadU8(std::uint8_t& out) { return ReadBytes(&out, 1); }

    template <typename T>
    bool ReadLittle(T& out) {
        std::uint8_t raw[sizeof(T)];
        if (!ReadBytes(raw, sizeof(T))) return false;
        std::uint64_t v = 0;
        // Assembled by shifts, so the host's byte order doesn't matter: 0x2A 0x01 gives 42 + 1 *
        // 256 = 298.
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t{raw[i]} << (8 * i);
        out = static_cast<T>(v);
        return true;
    }

    bool ReadI32(std::int32_t& out) {
        std::uint32_t u = 0;
        if (!ReadLittle(u)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }

    // Reads a count of items that take at least minBytesEach bytes apiece, and refuses it before
    // the caller sizes anything by it. With 10 bytes left and 4 per item, 3 fails because 10 / 4 =
    // 2. minBytesEach must not be 0.
    bool ReadCount(std::int32_t& out, std::size_t minBytesEach, std::string_view what) {
        if (!ReadI32(out)) return false;
        if (out < 0) return Fail(std::string(what) + " is negative");
        if (static_cast<std::size_t>(out) > Remaining() / minBytesEach) {
            return Fail(std::string(what) + " exceeds the bytes that remain");
        }
        return true;
    }

    bool ReadString(std::string& out) {
        // 7-bit groups, low first, at most five bytes, never past 2^31 - 1.
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!ReadU8(b)) return false;
            // The fifth group starts at bit 28, so only its low three bits fit below 2^31. The
            // mask also catches a continuation bit, which is what ends the loop at five bytes.
            if (i == 4 && (b & 0xF8) != 0) return Fail("string length out of range");
            // For example 0xAC 0x02 gives 44 + 2 * 128 = 300.
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the copy, so a declared length can neither read past the span nor force a
        // large allocation.
        if (length > Remaining()) return Fail("string runs past the end of the stream");
        out.assign(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return true;
    }

    // Charges a budget shared by the whole stream. It bounds memory where the byte count can't: a
    // five-byte null run can stand for up to 2^31 - 1 elements.
    bool Spend(std::size_t values) {
        if (values > _valueBudget) return Fail("stream holds more values than allowed");
        _valueBudget -= values;
        return true;
    }

    // ---- primitives ----

    bool ReadPrimitiveType(PrimitiveType& out) {
        std::uint8_t raw = 0;
        if (!ReadU8(raw)) return false;
        out = static_cast<PrimitiveType>(raw);
        if (!IsWirePrimitive(out)) return Fail("unknown primitive type");
        return true;
    }

    // Reads a value that has no record header of its own, so the caller must already know its
    // type.
    bool ReadRawPrimitive(PrimitiveType type, Value& out) {
        out.kind = Value::Kind::Primitive;
        out.primitive = type;
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte: {
                std::uint8_t v = 0;
                if (!ReadU8(v)) return false;
                // Any non-zero byte becomes 1, so equal booleans have equal bits.
                out.bits = type == PrimitiveType::Boolean ? (v != 0 ? 1u : 0u) : v;
                return true;
            }
            case PrimitiveType::SByte: {
                std::uint8_t v = 0;
                if (!ReadU8(v)) return false;
                // The step through int8 does the sign extension: 0xFF becomes -1 and then 64 set
                // bits, where a direct cast would store 255.
                out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(v)));
                return true;
            }
            case PrimitiveType::Int16: {
                std::uint16_t v = 0;
                if (!ReadLittle(v)) return false;
                out.bits =
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(v)));
                return true;
            }
            case PrimitiveType::Int32: {
                std::uint32_t v = 0;
                if (!ReadLittle(v)) return false;
                out.bits =
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(v)));
                return true;
            }
            case PrimitiveType::UInt16: {
                std::uint16_t v = 0;
                if (!ReadLittle(v)) return false;
                out.bits = v;
                return true;
            }
            case PrimitiveType::UInt32:
            // Single shares the unsigned path because its bit pattern is kept, not converted to a
            // number.
            case PrimitiveType::Single: {
                std::uint32_t v = 0;
                if (!ReadLittle(v)) return false;
                out.bits = v;
                return true;
            }
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                return ReadLittle(out.bits);
            case PrimitiveType::Char:
                return ReadUtf8Char(out.bits);
            case PrimitiveType::Decimal: {
                std::string text;
                if (!ReadString(text)) return false;
                // The index is taken before the push, so the first decimal gets 0. Its text stays
                // in Decimals even if the object around it later fails.
                out.bits = _document.Decimals.size();
                _document.Decimals.push_back(std::move(text));
                return true;
            }
            default:
                return Fail("unknown primitive type");
        }
    }

    // Decodes one UTF-8 character, whose lead byte tells how many continuation bytes follow. For
    // example 0xC3 0xA9 gives (3 << 6) | 0x29 = 192 + 41 = 233.
    bool ReadUtf8Char(std::uint64_t& out) {
        std::uint8_t lead = 0;
        if (!ReadU8(lead)) return false;
        int extra = 0;
        std::uint32_t cp = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            cp = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            // 0x80 to 0xBF are continuation bytes and can't start a character.
            return Fail("malformed UTF-8 character");
        }
        // Needed because leads from 0xF8 up miss the four-byte branch and fall into the three-byte
        // one.
        if (lead >= 0xF8) return Fail("malformed UTF-8 character");
        for (int i = 0; i < extra; ++i) {
            std::uint8_t b = 0;
            if (!ReadU8(b)) return false;
            if ((b & 0xC0) != 0x80) return Fail("malformed UTF-8 character");
            cp = (cp << 6) | (b & 0x3Fu);
        }
        out = cp;
        return true;
    }

    // ---- stream ----

    bool ReadStream() {
        _recordStart = 0;
        std::uint8_t type = 0;
        if (!ReadU8(type)) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            return Fail("stream does not start with a header record");
        }
        std::int32_t headerId = 0, major = 0, minor = 0;
        // The root id is only stored here, since its object comes later. headerId is read just to
        // move past it.
        if (!ReadI32(_document.RootId) || !ReadI32(headerId) || !ReadI32(major) || !ReadI32(minor))
            return false;
        if (major != 1 || minor != 0) return Fail("unsupported format version");

        for (;;) {
            _recordStart = _pos;
            if (!ReadU8(type)) return false;
            const auto record = static_cast<RecordType>(type);
            // Bytes after this record are not looked at.
            if (record == RecordType::MessageEnd) break;
            if (record == RecordType::BinaryLibrary) {
                if (!ReadLibrary()) return false;
                continue;
            }
            // ReadObject stores the object itself, so the id it gives back isn't needed at the top
            // level.
            std::int32_t id = 0;
            if (!ReadObject(record, 0, id)) return false;
        }

        if (_document.Root() == nullptr) return Fail("the root object is missing");
        for (std::int32_t id : _references) {
            if (_document.Find(id) == nullptr) {
                // A dangling reference is found only after all records are read, so the offset
                // given is the end of what was read.
                _recordStart = _pos;
                return Fail("reference to object " + std::to_string(id) + " that the stream never holds");
            }
        }
        return true;
    }

    // A library must come before the class or member type that names it. Its ids are kept apart
    // from object ids, so a library and an object may share a number.
    bool ReadLibrary() {
        std::int32_t id = 0;
        std::string name;
        if (!ReadI32(id) || !ReadString(name)) return false;
        if (!_document.Libraries.emplace(id, std::move(name)).second) return Fail("library id used twice");
        return true;
    }

    // Called before an object's contents are read, so a nested record can't take the id of an
    // object that still encloses it. The document alone couldn't tell, because the outer object is
    // added last. Negative ids are accepted.
    bool ClaimId(std::int32_t id) {
        if (id == 0) return Fail("object id 0");
        if (!_ids.insert(id).second) return Fail("object id " + std::to_string(id) + " used twice");
        return true;
    }

    // A referenceable record (class, array or string) whose type byte has been read.
    bool ReadObject(RecordType record, int depth, std::int32_t& id) {
        // Nested records are read by recursion, so this bounds the call stack. Top-level records
        // have depth 0, and a depth equal to the limit still passes.
        if (depth > _maxDepth) return Fail("records nested too deeply");
        switch (record) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClass(record, depth, id);
            case RecordType::BinaryObjectString: {
                StringObject string;
                if (!ReadI32(id) || !ClaimId(id) || !ReadString(string.text)) return false;
                // ClaimId has ruled out duplicates, so emplace can't drop the new object.
                _document.Objects.emplace(id, Object{id, std::move(string)});
                return true;
            }
            case RecordType::BinaryArray:
                return ReadBinaryArray(depth, id);
            case RecordType::ArraySinglePrimitive:
                return ReadArraySinglePrimitive(id);
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadArraySingle(record, depth, id);
            default:
                return Fail("unexpected record type " + std::to_string(static_cast<int>(record)));
        }
    }

    // Reads the data that follows a binary type code: a primitive code, a class name, a class name
    // and library id, or nothing at all.
    bool ReadMemberType(BinaryType binaryType, MemberType& out) {
        out.binaryType = binaryType;
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return ReadPrimitiveType(out.primitive);
            case BinaryType::SystemClass:
                return ReadString(out.className);
            case BinaryType::Class:
                if (!ReadString(out.className) || !ReadI32(out.libraryId)) return false;
                if (_document.Libraries.count(out.libraryId) == 0)
                    return Fail("member type names an unknown library");
                return true;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return Fail("unknown binary type");
    }

    bool ReadBinaryType(BinaryType& out) {
        std::uint8_t raw = 0;
        if (!ReadU8(raw)) return false;
        // The codes run from 0 to 7 without gaps, so an upper bound is enough.
        if (raw > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return Fail("unknown binary type");
        out = static_cast<BinaryType>(raw);
        return true;
    }

    // A ClassWithId record reuses the metadata of an earlier object, while the other forms define
    // their own. Both paths then share the code that reads the member values.
    bool ReadClass(RecordType record, int depth, std::int32_t& id) {
        std::size_t metadataIndex = 0;
        if (record == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!ReadI32(id) || !ReadI32(metadataId)) return false;
            // Keyed by object id, and ClassWithId objects are registered too: if 5 defines a class
            // and 9 reuses it from 5, a later record may name either 5 or 9.
            auto it = _metadataOfObject.find(metadataId);
            if (it == _metadataOfObject.end()) return Fail("ClassWithId names no earlier class record");
            metadataIndex = it->second;
            if (!ClaimId(id)) return false;
        } else {
            ClassMetadata metadata;
            std::int32_t memberCount = 0;
            if (!ReadI32(id) || !ClaimId(id) || !ReadString(metadata.name)) return false;
            // A name takes at least its one length byte, hence the minimum of 1.
            if (!ReadCount(memberCount, 1, "member count")) return false;
            metadata.memberNames.resize(static_cast<std::size_t>(memberCount));
            for (std::string& name : metadata.memberNames) {
                if (!ReadString(name)) return false;
            }
            metadata.hasMemberTypes = record == RecordType::SystemClassWithMembersAndTypes ||
                                      record == RecordType::ClassWithMembersAndTypes;
            metadata.isSystemClass = record == RecordType::SystemClassWithMembers ||
                                     record == RecordType::SystemClassWithMembersAndTypes;
            if (metadata.hasMemberTypes) {
                // The count was checked before the names used up bytes, so it is checked again for
                // the one-byte type codes.
                if (static_cast<std::size_t>(memberCount) > Remaining())
                    return Fail("member types run past the end");
                metadata.memberTypes.resize(static_cast<std::size_t>(memberCount));
                // The stream holds all the type codes first and their extra data afterwards, so
                // the codes are kept for a second pass.
                std::vector<BinaryType> binaryTypes(static_cast<std::size_t>(memberCount));
                for (BinaryType& t : binaryTypes) {
                    if (!ReadBinaryType(t)) return false;
                }
                for (std::size_t i = 0; i < binaryTypes.size(); ++i) {
                    if (!ReadMemberType(binaryTypes[i], metadata.memberTypes[i])) return false;
                }
            }
            // System class records have no library field, so reading one would shift everything
            // after it.
            if (!metadata.isSystemClass) {
                if (!ReadI32(metadata.libraryId)) return false;
                if (_document.Libraries.count(metadata.libraryId) == 0)
                    return Fail("class names an unknown library");
            }
            metadataIndex = _document.Classes.size();
            _document.Classes.push_back(std::move(metadata));
        }
        // Registered before the values are read, so an object nested in this one can already reuse
        // its class, as when a list node holds the next node.
        _metadataOfObject.emplace(id, metadataIndex);

        ClassObject object;
        object.metadataIndex = metadataIndex;
        const std::size_t memberCount = _document.Classes[metadataIndex].memberNames.size();
        // A short ClassWithId record can call for many members, so the budget is charged before
        // the values are allocated.
        if (!Spend(memberCount)) return false;
        object.values.resize(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            // The metadata vector may grow while nested records are read: index it afresh each time.
            const ClassMetadata& metadata = _document.Classes[metadataIndex];
            // Members declared Primitive are raw bytes without a header. The others, and all
            // members of a class without member types, come as records.
            if (metadata.hasMemberTypes && metadata.memberTypes[i].binaryType == BinaryType::Primitive) {
                if (!ReadRawPrimitive(metadata.memberTypes[i].primitive, object.values[i])) return false;
                continue;
            }
            std::int32_t nulls = 0;
            if (!ReadValueRecord(depth + 1, object.values[i], false, nulls)) return false;
        }
        _document.Objects.emplace(id, Object{id, std::move(object)});
        return true;
    }

    // A member value or array element written as a record. Only array elements may be runs of nulls
    // (ObjectNullMultiple); `nulls` then tells how many elements the one record stands for.
    bool ReadValueRecord(int depth, Value& out, bool inArray, std::int32_t& nulls) {
        // Goes round again only after a library record, which may stand ahead of a value but isn't
        // one.
        for (;;) {
            _recordStart = _pos;
            std::uint8_t type = 0;
            if (!ReadU8(type)) return false;
            const auto record = static_cast<RecordType>(type);
            switch (record) {
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary()) return false;
                    continue;
                case RecordType::ObjectNull:
                    out = Value{};
                    return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) return Fail("a run of nulls outside an array");
                    std::int32_t count = 0;
                    if (record == RecordType::ObjectNullMultiple256) {
                        std::uint8_t small = 0;
                        if (!ReadU8(small)) return false;
                        count = small;
                    } else if (!ReadI32(count)) {
                        return false;
                    }
                    // Catches negative counts too. A 0 must not get through, because ReadElements
                    // takes nulls == 0 to mean one ordinary value.
                    if (count < 1) return Fail("a run of nulls with no nulls");
                    nulls = count;
                    out = Value{};
                    return true;
                }
                case RecordType::MemberReference: {
                    out = Value{};
                    out.kind = Value::Kind::Reference;
                    if (!ReadI32(out.objectId)) return false;
                    _references.push_back(out.objectId);
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType primitive = PrimitiveType::None;
                    // The record names its own type, which lets a primitive stand where none was
                    // declared, such as an Int32 in an array of Object.
                    return ReadPrimitiveType(primitive) && ReadRawPrimitive(primitive, out);
                }
                default: {
                    std::int32_t id = 0;
                    // An inline object is stored under its own id and the value refers to it, just
                    // as a MemberReference would. It needs no entry in _references, being in the
                    // document already.
                    if (!ReadObject(record, depth, id)) return false;
                    out = Value{};
                    out.kind = Value::Kind::Reference;
                    out.objectId = id;
                    return true;
                }
            }
        }
    }

    // Fills the array with count elements. The element type must be set first, since it decides
    // between raw primitives and records.
    bool ReadElements(ArrayObject& array, std::size_t count, int depth) {
        if (array.elementType.binaryType == BinaryType::Primitive) {
            const PrimitiveType primitive = array.elementType.primitive;
            // Eight Int32 values need 32 bytes; with 30 left, 30 / 4 = 7 and the array fails
            // before anything is allocated.
            if (count > Remaining() / MinimumSize(primitive))
                return Fail("array runs past the end of the stream");
            if (!Spend(count)) return false;
            array.elements.resize(count);
            for (Value& v : array.elements) {
                if (!ReadRawPrimitive(primitive, v)) return false;
            }
            return true;
        }
        // Null runs let count far exceed the bytes that remain, so the reservation is capped and
        // the vector grows as needed.
        array.elements.reserve(std::min(count, Remaining()));
        while (array.elements.size() < count) {
            Value v;
            std::int32_t nulls = 0;
            if (!ReadValueRecord(depth + 1, v, true, nulls)) return false;
            const std::size_t n = nulls > 0 ? static_cast<std::size_t>(nulls) : 1;
            // The loop condition keeps the subtraction above 0. With 3 of 5 elements read, a run
            // of 3 fails because only 2 are left.
            if (n > count - array.elements.size()) return Fail("a run of nulls overruns its array");
            if (!Spend(n)) return false;
            array.elements.insert(array.elements.end(), n, v);
        }
        return true;
    }

    bool ReadBinaryArray(int depth, std::int32_t& id) {
        ArrayObject array;
        std::uint8_t arrayType = 0;
        std::int32_t rank = 0;
        if (!ReadI32(id) || !ClaimId(id) || !ReadU8(arrayType)) return false;
        if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
            return Fail("unknown array type");
        array.arrayType = static_cast<BinaryArrayType>(arrayType);
        // Each dimension has a four-byte length, hence the 4.
        if (!ReadCount(rank, 4, "array rank")) return false;
        if (rank < 1 || rank > MaxRank) return Fail("array rank out of range");
        std::size_t total = 1;
        array.lengths.resize(static_cast<std::size_t>(rank));
        for (std::int32_t& length : array.lengths) {
            if (!ReadI32(length)) return false;
            if (length < 0) return Fail("negative array length");
            // Dividing keeps the product from overflowing: with a budget of 1000 and lengths 50
            // and 30, the second step finds 50 > 1000 / 30 = 33 and fails. A 0 length skips the
            // division and makes the total 0. Nothing is charged yet; ReadElements does that.
            if (length != 0 && total > _valueBudget / static_cast<std::size_t>(length)) {
                return Fail("stream holds more values than allowed");
            }
            total *= static_cast<std::size_t>(length);
        }
        const bool hasBounds = array.arrayType == BinaryArrayType::SingleOffset ||
                               array.arrayType == BinaryArrayType::JaggedOffset ||
                               array.arrayType == BinaryArrayType::RectangularOffset;
        // The lower bounds follow as a block after all the lengths, not paired with them.
        if (hasBounds) {
            array.lowerBounds.resize(static_cast<std::size_t>(rank));
            for (std::int32_t& bound : array.lowerBounds) {
                if (!ReadI32(bound)) return false;
            }
        }
        BinaryType elementType = BinaryType::Object;
        if (!ReadBinaryType(elementType) || !ReadMemberType(elementType, array.elementType)) return false;
        if (!ReadElements(array, total, depth)) return false;
        _document.Objects.emplace(id, Object{id, std::move(array)});
        return true;
    }

    bool ReadArraySinglePrimitive(std::int32_t& id) {
        ArrayObject array;
        std::int32_t length = 0;
        // The element type comes after the length, so 1 is the only minimum known here.
        // ReadElements checks again with the real size.
        if (!ReadI32(id) || !ClaimId(id) || !ReadCount(length, 1, "array length")) return false;
        array.lengths = {length};
        array.elementType.binaryType = BinaryType::Primitive;
        if (!ReadPrimitiveType(array.elementType.primitive)) return false;
        // Raw primitives don't nest, so the depth passed here is not used.
        if (!ReadElements(array, static_cast<std::size_t>(length), 0)) return false;
        _document.Objects.emplace(id, Object{id, std::move(array)});
        return true;
    }

    bool ReadArraySingle(RecordType record, int depth, std::int32_t& id) {
        ArrayObject array;
        std::int32_t length = 0;
        // Not ReadCount, because null runs allow a valid length greater than the bytes that
        // remain.
        if (!ReadI32(id) || !ClaimId(id) || !ReadI32(length)) return false;
        if (length < 0) return Fail("negative array length");
        array.lengths = {length};
        // Neither type is Primitive, so ReadElements reads the elements as records.
        array.elementType.binaryType =
            record == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        if (!ReadElements(array, static_cast<std::size_t>(length), depth)) return false;
        _document.Objects.emplace(id, Object{id, std::move(array)});
        return true;
    }

    // Not owned. Strings are copied out of it, so the finished document doesn't depend on the
    // caller's buffer.
    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
    std::size_t _recordStart = 0;
    // Values the rest of the stream may still hold.
    std::size_t _valueBudget;
    int _maxDepth;
    std::string _error;
    Document _document;
    // Ids claimed so far, including those of objects still being read.
    std::unordered_set<std::int32_t> _ids;
    // Class object id -> index into the document's Classes.
    std::unordered_map<std::int32_t, std::size_t> _metadataOfObject;
    // Targets of MemberReference records, repeats included.
    std::vector<std::int32_t> _references;
};

}  // namespace

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return Parser(bytes, limits).Run();
}

PartialRead ReadWholeObjects(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return Parser(bytes, limits).RunPartial();
}

}  // namespace brindle::nrbf
