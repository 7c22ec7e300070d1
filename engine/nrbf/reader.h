#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/nrbf/document.h"

namespace brindle::nrbf {

// Bounds that keep a hostile stream from costing more than a few megabytes or a deep stack. Every length
// and count is also checked against the bytes that remain; these catch what the bytes cannot (runs of
// nulls, nesting).
struct ReadLimits {
    std::size_t maxValues = std::size_t{1} << 20;  // member values and array elements, nulls included
    int maxDepth = 32;                             // records nested inline inside other records
};

struct ReadResult {
    std::optional<Document> document;
    std::string error;  // why the stream was refused, with the byte offset; empty on success

    explicit operator bool() const { return document.has_value(); }
};

// Reads one serialization stream, from its header to its MessageEnd (bytes after that are not looked at,
// as a .NET reader leaves them in the stream). Never throws; any byte sequence gives a result.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// What a damaged stream still holds: every object read whole before its first fault, and that fault
// (empty when the stream is sound). Unlike Read's document, references in it may name objects the
// damage took away: Find answers nullptr for those.
struct PartialRead {
    Document document;
    std::string error;
};
PartialRead ReadWholeObjects(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace brindle::nrbf
