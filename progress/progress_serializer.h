#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "progress/progress_status.h"

namespace brindle {

// Save files are MS-NRBF streams holding one array of the .NET type below, so a .NET BinaryFormatter
// reads what the game writes and the other way round.
class ProgressSerializer {
public:
    static constexpr const char* LibraryName =
        "LevelProgress, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* TypeName = "LevelProgressManager+ProgressStatus";
    // Storage names of the auto-implemented properties Level, Collected and GemComplete.
    static constexpr const char* LevelMember = "<Level>k__BackingField";
    static constexpr const char* CollectedMember = "<Collected>k__BackingField";
    static constexpr const char* GemCompleteMember = "<GemComplete>k__BackingField";

    enum class Outcome { Records, OtherObject, Unreadable };

    struct Decoded {
        Outcome outcome = Outcome::Unreadable;
        std::vector<ProgressStatusRecord> records;  // in array order; null entries are left out
        std::string reason;                         // for the log when not Records
    };

    // The records and ids exactly as a .NET writer lays them out: the array, then every record, then
    // every record's star flags.
    void Serialize(std::span<const ProgressStatusRecord> statuses, std::vector<std::uint8_t>& out) const;
    std::vector<std::uint8_t> Serialize(std::span<const ProgressStatusRecord> statuses) const;

    // Any stream a .NET writer can produce for such an array; anything else is OtherObject or Unreadable.
    Decoded Deserialize(std::span<const std::uint8_t> bytes) const;

    struct Salvaged {
        std::vector<ProgressStatusRecord> records;  // in array order
        std::size_t lost = 0;                       // records read before the damage but not kept
    };
    // The records of a damaged stream that were read whole before the damage, each as Deserialize
    // would give it; a record that does not decode costs only itself. A crowned record whose star
    // flags the damage took keeps three stars: a crown is only ever won with all three. For a sound
    // stream this is exactly what Deserialize reads.
    Salvaged Salvage(std::span<const std::uint8_t> bytes) const;
};

}  // namespace brindle
