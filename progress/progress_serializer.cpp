/*
 * Turns progress records into a .NET binary-format stream whose root is one array, and back.
 * Writing goes straight through the Writer, while reading first parses the bytes into a Document,
 * lets StatusArray check the root, then has DecodeRecord convert the entries one by one.
 * Deserialize is strict: one bad entry discards the whole result. Salvage works on whatever whole
 * objects a damaged stream still yields, keeps the records that decode and counts those it can
 * tell are lost.
 */
#include "progress/progress_serializer.h"

#include <algorithm>
#include <string_view>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace brindle {
namespace {

using namespace brindle::nrbf;

// Ids must be unique within a stream. Records are numbered from 3 and their star arrays follow
// directly: with 50 records, the records take 3 to 52 and the star arrays 53 to 102.
constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;
constexpr std::int32_t FirstRecordId = 3;

const ClassMetadata& StatusMetadata() {
    static const ClassMetadata metadata = [] {
        ClassMetadata m;
        m.name = ProgressSerializer::TypeName;
        // This is also the order of the values in the stream. Serialize has to write level, stars
        // and crown in the same sequence, because the values carry no names or types of their own.
        m.memberNames = {ProgressSerializer::LevelMember, ProgressSerializer::CollectedMember,
                         ProgressSerializer::GemCompleteMember};
        m.hasMemberTypes = true;
        m.memberTypes = {MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                         MemberType{BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}, 0},
                         MemberType{BinaryType::Primitive, PrimitiveType::Boolean, {}, 0}};
        m.libraryId = LibraryId;
        return m;
    }();
    return metadata;
}

// .NET binds by the simple assembly name; the version and culture of a peer's build do not matter.
bool IsProgressLibrary(std::string_view name) {
    // Without a comma, find returns npos and substr keeps the whole name, so a bare
    // "LevelProgress" matches as well as one followed by version details.
    const std::string_view simple = name.substr(0, name.find(','));
    return simple == "LevelProgress";
}

bool IsStatusClass(const Document& doc, std::string_view className, std::int32_t libraryId) {
    return className == ProgressSerializer::TypeName && IsProgressLibrary(doc.LibraryName(libraryId));
}

// A SingleOffset array passes too, provided its stored bound is 0; absent bounds count as 0.
bool IsSingleDimensionZeroBased(const ArrayObject& array) {
    return (array.arrayType == BinaryArrayType::Single || array.arrayType == BinaryArrayType::SingleOffset) &&
           array.lengths.size() == 1 && (array.lowerBounds.empty() || array.lowerBounds[0] == 0);
}

// One record as the stream holds it; false with the reason when it is not one. `salvaging` allows
// star flags that are missing from the document (taken by the damage after the record).
bool DecodeRecord(const Document& doc, const Object& object, bool salvaging, ProgressStatusRecord& out,
                  std::string& reason) {
    auto refuse = [&](std::string why) {
        reason = std::move(why);
        return false;
    };
    const auto* status = std::get_if<ClassObject>(&object.body);
    if (status == nullptr) return refuse("an array entry is not a record");
    const ClassMetadata& metadata = doc.MetadataOf(*status);
    if (metadata.isSystemClass || !IsStatusClass(doc, metadata.name, metadata.libraryId)) {
        return refuse("an array entry is a " + metadata.name);
    }
    if (metadata.memberNames.size() != 3) return refuse("a record without exactly three members");

    // .NET matches members by name, so their order in the stream is free.
    int level = 0;
    std::array<bool, 3> collected{};
    bool gemComplete = false;
    bool flagsLost = false;
    // One bit per member: level 1, crown 2, stars 4. As there are exactly three members, a total
    // of 7 means each name came once; a repeated or unknown name leaves a bit unset and the record
    // is refused.
    unsigned seen = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& name = metadata.memberNames[i];
        const Value& value = status->values[i];
        // A class may come without member types; then only the values themselves can be checked.
        const MemberType* declared = metadata.hasMemberTypes ? &metadata.memberTypes[i] : nullptr;
        if (name == ProgressSerializer::LevelMember) {
            if (!value.IsPrimitive(PrimitiveType::Int32)) return refuse("the level is not a 32-bit integer");
            level = value.AsInt32();
            seen |= 1u;
        } else if (name == ProgressSerializer::GemCompleteMember) {
            if (!value.IsPrimitive(PrimitiveType::Boolean)) return refuse("the crown flag is not a boolean");
            gemComplete = value.AsBoolean();
            seen |= 2u;
        } else if (name == ProgressSerializer::CollectedMember) {
            if (declared != nullptr && !(declared->binaryType == BinaryType::PrimitiveArray &&
                                         declared->primitive == PrimitiveType::Boolean)) {
                return refuse("the star flags are not declared bool[]");
            }
            // Set before the two early continues below, so null or lost stars still count as a
            // member that was present.
            seen |= 4u;
            // A null array reads as no stars rather than a record the game could not index.
            if (value.IsNull()) continue;
            const Object* target = value.IsReference() ? doc.Find(value.objectId) : nullptr;
            if (target == nullptr && salvaging && value.IsReference()) {
                flagsLost = true;
                continue;
            }
            const auto* flags = target ? std::get_if<ArrayObject>(&target->body) : nullptr;
            if (flags == nullptr || !IsSingleDimensionZeroBased(*flags) ||
                flags->elementType.binaryType != BinaryType::Primitive ||
                flags->elementType.primitive != PrimitiveType::Boolean) {
                return refuse("the star flags are not a bool[]");
            }
            // The copy below indexes three flags, so the length has to be settled first.
            if (flags->elements.size() != 3) return refuse("a record without exactly three star flags");
            for (std::size_t s = 0; s < 3; ++s) collected[s] = flags->elements[s].AsBoolean();
        }
    }
    if (seen != 7u) return refuse("a record lacks one of its members");
    // Lost stars are filled in as all three when the crown flag is set. Without the crown the
    // record is refused, and Salvage counts it as lost instead of returning it with no stars.
    if (flagsLost) {
        if (!gemComplete) return refuse("its star flags were lost");
        collected = {true, true, true};
    }
    // Written only after every check has passed, so a refused record leaves the caller's object as
    // it was.
    out = ProgressStatusRecord(level, collected, gemComplete);
    return true;
}

// A partition file holds 50 records of seven values each; a stream of far more is no file of ours, and
// is not worth holding (the reader's own bound is sized for any stream).
constexpr ReadLimits FileLimits{std::size_t{1} << 16, 32};

// Returns null both for a missing root and for a root of another kind; Salvage tells the two apart
// through doc.Root(). The pointer leads into doc and must not outlive it.
const ArrayObject* StatusArray(const Document& doc) {
    const Object* root = doc.Root();
    const auto* array = root ? std::get_if<ArrayObject>(&root->body) : nullptr;
    // Only ProgressStatus[] itself qualifies: object[] or a multi-dimensional array is another object.
    if (array == nullptr || !IsSingleDimensionZeroBased(*array) ||
        array->elementType.binaryType != BinaryType::Class ||
        !IsStatusClass(doc, array->elementType.className, array->elementType.libraryId)) {
        return nullptr;
    }
    return array;
}

}  // namespace

void ProgressSerializer::Serialize(std::span<const ProgressStatusRecord> statuses,
                                   std::vector<std::uint8_t>& out) const {
    const auto count = static_cast<std::int32_t>(statuses.size());
    const std::int32_t firstFlagsId = FirstRecordId + count;
    // Only an estimate, added to what out already holds: 50 records reserve 256 + 1600 = 1856
    // further bytes.
    out.reserve(out.size() + 256 + statuses.size() * 32);

    Writer w(out);
    w.Header(RootId);
    w.Library(LibraryId, LibraryName);
    w.BinaryArraySingle(RootId, count,
                        MemberType{BinaryType::Class, PrimitiveType::None, TypeName, LibraryId});
    // These are forward references: the loop below must write a record under each of these ids.
    for (std::int32_t i = 0; i < count; ++i) w.MemberReference(FirstRecordId + i);
    for (std::int32_t i = 0; i < count; ++i) {
        const ProgressStatusRecord& status = statuses[static_cast<std::size_t>(i)];
        // Only the first record carries the class description; the later ones refer to its id, so
        // it has to come first. Empty input writes no record and leaves an empty root array.
        if (i == 0) {
            w.ClassWithMembersAndTypes(FirstRecordId, StatusMetadata());
        } else {
            w.ClassWithId(FirstRecordId + i, FirstRecordId);
        }
        w.Int32(status.Level());
        // The stars are a reference to an array written after all the records. With 50 records,
        // the record with id 3 points to 53 and the one with id 4 to 54.
        w.MemberReference(firstFlagsId + i);
        w.Boolean(status.GemComplete());
    }
    for (std::int32_t i = 0; i < count; ++i) {
        w.ArraySinglePrimitive(firstFlagsId + i, 3, PrimitiveType::Boolean);
        for (bool star : statuses[static_cast<std::size_t>(i)].Collected()) w.Boolean(star);
    }
    w.MessageEnd();
}

std::vector<std::uint8_t> ProgressSerializer::Serialize(
    std::span<const ProgressStatusRecord> statuses) const {
    std::vector<std::uint8_t> out;
    Serialize(statuses, out);
    return out;
}

ProgressSerializer::Decoded ProgressSerializer::Deserialize(std::span<const std::uint8_t> bytes) const {
    Decoded out;
    // Drops the records decoded so far, so a failure at the tenth entry does not hand back the
    // first nine.
    auto refuse = [&out](Outcome outcome, std::string reason) {
        out.outcome = outcome;
        out.reason = std::move(reason);
        out.records.clear();
        return out;
    };
    ReadResult read = Read(bytes, FileLimits);
    if (!read) return refuse(Outcome::Unreadable, read.error);
    const Document& doc = *read.document;
    const ArrayObject* root = StatusArray(doc);
    if (root == nullptr)
        return refuse(Outcome::OtherObject, "the root object is not an array of progress records");
    out.records.reserve(root->elements.size());
    std::string reason;
    for (const Value& element : root->elements) {
        // Null entries are skipped, so the result can hold fewer records than the array has
        // elements.
        if (element.IsNull()) continue;
        if (!element.IsReference()) return refuse(Outcome::Unreadable, "an array entry is not a record");
        ProgressStatusRecord record(0);
        if (!DecodeRecord(doc, *doc.Find(element.objectId), false, record, reason))
            return refuse(Outcome::Unreadable, reason);
        out.records.push_back(record);
    }
    out.outcome = Outcome::Records;
    return out;
}

ProgressSerializer::Salvaged ProgressSerializer::Salvage(std::span<const std::uint8_t> bytes) const {
    Salvaged out;
    const PartialRead read = ReadWholeObjects(bytes, FileLimits);
    const Document& doc = read.document;
    // The game writes the array first and whole, then the records, then their star flags; a damaged
    // array leaves only records written inside it, found by their ids.
    std::vector<const Object*> candidates;
    if (const ArrayObject* root = StatusArray(doc)) {
        for (const Value& element : root->elements) {
            // Null entries are passed over without counting as lost; only a reference whose object
            // did not survive counts.
            if (!element.IsReference()) continue;
            if (const Object* object = doc.Find(element.objectId)) {
                candidates.push_back(object);
            } else {
                ++out.lost;
            }
        }
    } else if (doc.Root() == nullptr) {
        // Runs only when there is no root at all. A root of another kind yields neither records
        // nor losses.
        for (const auto& [id, object] : doc.Objects) {
            const auto* status = std::get_if<ClassObject>(&object.body);
            if (status == nullptr || doc.MetadataOf(*status).isSystemClass) continue;
            const ClassMetadata& metadata = doc.MetadataOf(*status);
            if (IsStatusClass(doc, metadata.name, metadata.libraryId)) candidates.push_back(&object);
        }
        // Serialize numbers records in array order, so sorting by id restores that order.
        std::sort(candidates.begin(), candidates.end(),
                  [](const Object* a, const Object* b) { return a->id < b->id; });
    }
    std::string reason;
    // When candidates were found by class, nothing tells how many records there once were, so lost
    // covers only those found but not decodable.
    for (const Object* object : candidates) {
        ProgressStatusRecord record(0);
        if (DecodeRecord(doc, *object, true, record, reason)) {
            out.records.push_back(record);
        } else {
            ++out.lost;
        }
    }
    return out;
}

}  // namespace brindle
