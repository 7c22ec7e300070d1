/*
 * Keeps the level records in memory, in partitions of 50 levels that are read from disk at first
 * use, and turns a finished run into a queued save. During a run CollectStar and CollectGem fill
 * the shared State. HandleLevelClear then merges the buffered stars into the level's record,
 * empties the buffer, queues the whole partition if needed and raises the clear events. SaveFileIO
 * maps a partition to its file, reads it on the calling thread and hands writes to SaveQueue.
 * SetGemObjective has to come before HandleLevelClear for a crown to be possible, and
 * PumpCompletions has to keep running for failed saves to be noticed.
 */
#include "flow/progress/level_progress_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/rx/subject.h"

namespace brindle {
namespace {

using Manager = LevelProgressManager;

// A partition file is about 1.6 KB; anything far larger is not ours and is not read into memory.
constexpr std::size_t MaxSaveFileBytes = std::size_t{1} << 20;

struct State {
    // A null slot means not loaded yet; a loaded partition without records is a non-null, empty
    // PartitionRecords.
    std::array<std::unique_ptr<PartitionRecords>, Manager::PartitionCount> progressStatusPartitions;
    // Pairs of level and star index (0 to 2), in pickup order.
    std::vector<std::pair<int, int>> starCollectionBuffer;
    std::unordered_map<int, int> gemTargets;
    std::unordered_map<int, int> gemCollected;
    // Shared ownership lets a caller keep its slots after ClearRealtimeProgress has emptied the
    // map.
    std::unordered_map<int, std::shared_ptr<Manager::RealtimeProgress>> realtimeProgresses;
    // Partitions whose latest save failed: their next HandleLevelClear saves even without a change.
    std::bitset<Manager::PartitionCount> failedSaves;
    rx::Subject<rx::Unit> onCollectGem;
    rx::Subject<rx::Unit> onCollectStar;
    rx::Subject<int> onStarSaved;

    // Clearing the buffer keeps this capacity, so up to 16 pickups in a run do not allocate here.
    State() { starCollectionBuffer.reserve(16); }
};

// Built at the first call, so it does not depend on the initialization order of statics in other
// source files.
State& S() {
    static State state;
    return state;
}

bool IsValidPartition(int partition) {
    return partition >= 0 && partition < Manager::PartitionCount;
}

// The sign test is needed because integer division truncates toward zero: -1 / 50 is 0 and would
// pass as partition 0. At the top, 999 / 50 = 19 is accepted and 1000 / 50 = 20 is not.
bool IsValidLevel(int level) {
    return level >= 0 && IsValidPartition(Manager::GetPartition(level));
}

bool IsValidStar(int idx) {
    return idx >= 0 && idx < 3;
}

// Leaves the records empty when nothing could be loaded. If the file holds a level twice, the
// later record wins but keeps the earlier one's place, because Add replaces in place.
void LoadProgressStatusPartition(int partition, PartitionRecords& records) {
    if (auto loaded = Manager::SaveFileIO::Load(partition)) {
        for (const Manager::ProgressStatus& status : *loaded) records.Add(status);
    }
}

enum class FileRead { Read, Absent, Failed };

// Appends to bytes and uses an empty error string as the sign of success, so the caller must pass
// error in empty. After Failed, bytes may hold part of the file. A missing file gets its own
// outcome so that Load can pass over it without logging.
FileRead ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                       std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Absent;
        error = std::string("cannot open it: ") + std::strerror(errno);
        return FileRead::Failed;
    }
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("read failed: ") + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // Tested before the chunk is appended, so bytes stays within the limit; a file of exactly
        // 1048576 bytes is still accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > MaxSaveFileBytes) {
            error = "larger than " + std::to_string(MaxSaveFileBytes) + " bytes";
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return error.empty() ? FileRead::Read : FileRead::Failed;
}

}  // namespace

// ---- SaveTask ----

const SaveResult& Manager::SaveTask::Result() const {
    // A default-constructed SaveTask has no queue entry and counts as completed, so it needs a
    // result to refer to.
    static const SaveResult none;
    return _task ? _task->result : none;
}

// ---- SaveFileIO ----

std::filesystem::path Manager::SaveFileIO::DirectoryPath() {
    return platform::DataDirectory() / "save";
}

std::string Manager::SaveFileIO::FilePathPrefix() {
    return (DirectoryPath() / "ssf").string();
}

// Save and Load pass the partition index here, not a level: levels 150 to 199 are in partition 3
// and therefore in ssf3.sav.
std::filesystem::path Manager::SaveFileIO::GetFilePath(int startLevel) {
    return FilePathPrefix() + std::to_string(startLevel) + ".sav";
}

Manager::SaveTask Manager::SaveFileIO::Save(std::vector<ProgressStatus> statusesArray, int partition) {
    return SaveTask(
        SaveQueue::Instance().Enqueue(partition, GetFilePath(partition), std::move(statusesArray)));
}

std::optional<std::vector<Manager::ProgressStatus>> Manager::SaveFileIO::Load(int partition) {
    const std::filesystem::path file = GetFilePath(partition);
    std::error_code ec;
    std::filesystem::create_directories(DirectoryPath(), ec);
    // Not fatal: the read below still runs and decides the outcome.
    if (ec) {
        core::LogError("SaveFileIO::Load(): cannot create " + DirectoryPath().string() + " (" + ec.message() +
                       ")");
    }

    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (ReadWholeFile(file, bytes, error)) {
        case FileRead::Absent:
            return std::nullopt;
        case FileRead::Failed:
            core::LogError("SaveFileIO::Load(): " + file.string() + " cannot be read (" + error +
                           "); partition " + std::to_string(partition) +
                           " starts empty and is rewritten at its next save");
            return std::nullopt;
        case FileRead::Read:
            break;
    }

    ProgressSerializer::Decoded decoded = CreateSerializer().Deserialize(bytes);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    if (decoded.outcome == ProgressSerializer::Outcome::Records) return std::move(decoded.records);
    const char* what = decoded.outcome == ProgressSerializer::Outcome::OtherObject
                           ? " holds some other object ("
                           : " is not a progress file (";
    core::LogError("SaveFileIO::Load(): " + file.string() + what + decoded.reason + "); partition " +
                   std::to_string(partition) + " starts empty and is rewritten at its next save");
    return std::nullopt;
}

// Touches the files only. Records already in memory stay until ResetInMemoryState drops them, and
// a later save would write them out again.
void Manager::SaveFileIO::ResetSaveFiles() {
    WaitForSaves();
    std::error_code ec;
    std::filesystem::remove_all(DirectoryPath(), ec);
    if (ec)
        core::LogError("SaveFileIO::ResetSaveFiles(): cannot delete " + DirectoryPath().string() + " (" +
                       ec.message() + ")");
}

// Results are applied in the order the saves finished, so the last one decides: a failure followed
// by a success leaves the partition's flag cleared.
void Manager::SaveFileIO::PumpCompletions() {
    for (const SaveResult& result : SaveQueue::Instance().Pump()) {
        // Needed because the bitset's operator[] does no bounds check.
        if (IsValidPartition(result.partition))
            S().failedSaves[static_cast<std::size_t>(result.partition)] = !result.succeeded;
    }
}

// The pump must follow the wait: an idle queue has written its files, but tasks are marked
// completed and failures noted only by pumping.
void Manager::SaveFileIO::WaitForSaves() {
    SaveQueue::Instance().WaitUntilIdle();
    PumpCompletions();
}

// ---- records ----

PartitionRecords& Manager::MutablePartition(int partition) {
    if (!IsValidPartition(partition)) {
        // Only reachable through a level outside 0..999; such a record is kept nowhere.
        static PartitionRecords scratch;
        // Emptied on each call, so a record added through an earlier invalid partition does not
        // show up in this one.
        scratch = PartitionRecords();
        return scratch;
    }
    auto& slot = S().progressStatusPartitions[static_cast<std::size_t>(partition)];
    // The slot is filled even when loading finds nothing, so a missing file is not looked up again
    // at each access.
    if (!slot) {
        slot = std::make_unique<PartitionRecords>();
        LoadProgressStatusPartition(partition, *slot);
    }
    return *slot;
}

const PartitionRecords& Manager::ProgressStatusPartition(int partition) {
    return MutablePartition(partition);
}

// Adds a blank record when the level has none, so that the returned reference points into the
// partition. That blank record is written with the rest at the partition's next save.
const Manager::IProgressStatus& Manager::GetProgressStatus(int level) {
    if (!IsValidLevel(level)) {
        core::LogWarning("LevelProgressManager::GetProgressStatus(): level " + std::to_string(level) +
                         " is outside the stored range; it has no record");
        // One object shared by all out-of-range queries; the next such call overwrites what an
        // earlier reference shows.
        static ProgressStatus none(-1);
        none = ProgressStatus(level);
        return none;
    }
    PartitionRecords& records = MutablePartition(GetPartition(level));
    if (ProgressStatus* status = records.Find(level)) return *status;
    return records.Add(ProgressStatus(level));
}

// Looks the record up without creating it, unlike GetProgressStatus.
bool Manager::HasCollected(int level, int idx) {
    if (!IsValidLevel(level) || !IsValidStar(idx)) return false;
    const ProgressStatus* status = MutablePartition(GetPartition(level)).Find(level);
    return status != nullptr && status->Collected()[static_cast<std::size_t>(idx)];
}

// Goes through levels 0 to 499, so the first call loads partitions 0 to 9 from disk and leaves a
// record for each of these levels. Levels 500 to 999 can be stored but are not counted.
std::pair<int, int> Manager::GetStarsCrownsCollected() {
    int stars = 0;
    int crowns = 0;
    for (int level = 0; level < LevelCount; ++level) {
        const IProgressStatus& status = GetProgressStatus(level);
        stars += static_cast<int>(std::count(status.Collected().begin(), status.Collected().end(), true));
        if (status.GemComplete()) ++crowns;
    }
    return {stars, crowns};
}

// ---- the run ----

void Manager::CollectStar(int level, int idx) {
    if (!IsValidStar(idx)) {
        core::LogWarning("LevelProgressManager::CollectStar(): star " + std::to_string(idx) + " of level " +
                         std::to_string(level) + " does not exist; a level has stars 0 to 2");
        return;
    }
    S().starCollectionBuffer.emplace_back(level, idx);
    // The public getter hands out a read-only view; the object itself was created non-const, so
    // casting the const away to write is valid.
    const auto progress = std::const_pointer_cast<RealtimeProgress>(GetRealtimeProgress(level));
    // Set before the notification, so a subscriber to OnCollectStar already sees the new slot
    // value. The saved record changes only in HandleLevelClear.
    progress->_slots[static_cast<std::size_t>(idx)].SetValue(true);
    S().onCollectStar.OnNext(rx::Unit{});
}

void Manager::CollectGem(int level) {
    ++S().gemCollected[level];
    S().onCollectGem.OnNext(rx::Unit{});
}

// Calling it again replaces the target but keeps the gems counted so far, because try_emplace
// leaves an existing entry alone.
void Manager::SetGemObjective(int level, int objective) {
    S().gemTargets[level] = objective;
    // The level's counters exist once its gems are placed, so picking them up in play never allocates.
    S().gemCollected.try_emplace(level, 0);
    GetRealtimeProgress(level);
}

// Creates the slots at the first request. After ClearRealtimeProgress a new request makes a new
// object, so holders of the old one see no further stars and must ask again.
std::shared_ptr<const Manager::RealtimeProgress> Manager::GetRealtimeProgress(int level) {
    auto& slot = S().realtimeProgresses[level];
    if (!slot) slot = std::make_shared<RealtimeProgress>();
    return slot;
}

void Manager::ClearRealtimeProgress() {
    S().realtimeProgresses.clear();
}

void Manager::Clear() {
    S().starCollectionBuffer.clear();
    // Zeroed, not erased: a level's entry was made when its gems were placed (see SetGemObjective).
    for (auto& entry : S().gemCollected) entry.second = 0;
}

// Compares the size of the run's buffer with the stars on record: 2 buffered against 1 saved is
// true, 2 against 2 is false. It has to run before Clear empties the buffer.
bool Manager::CollectedMoreStarsThanBefore(const ProgressStatus& targetStatus) {
    const auto before = std::count(targetStatus.Collected().begin(), targetStatus.Collected().end(), true);
    return static_cast<std::ptrdiff_t>(S().starCollectionBuffer.size()) > before;
}

bool Manager::CollectedEveryGems(int levelCleared) {
    // No objective recorded means the level's gems were never placed: no crown can be earned there.
    auto target = S().gemTargets.find(levelCleared);
    if (target == S().gemTargets.end()) return false;
    auto collected = S().gemCollected.find(levelCleared);
    // An objective of 0 is met without a pickup, since 0 >= 0.
    return (collected == S().gemCollected.end() ? 0 : collected->second) >= target->second;
}

void Manager::HandleLevelClear(int levelCleared) {
    State& state = S();
    int count = 0;
    if (IsValidLevel(levelCleared)) {
        const int partition = GetPartition(levelCleared);
        PartitionRecords& records = MutablePartition(partition);
        ProgressStatus* status = records.Find(levelCleared);
        if (status == nullptr) status = &records.Add(ProgressStatus(levelCleared));

        // Decided once, before the loop changes the record. With star 0 saved and stars 1 and 2
        // buffered, 2 > 1 holds; asked again after star 1 was set it would be 2 > 2, and star 2
        // would be lost.
        const bool more = CollectedMoreStarsThanBefore(*status);
        for (const auto& [level, idx] : state.starCollectionBuffer) {
            (void)level;  // the buffer only ever holds the level just played
            ++count;
            // Flags are only set here, so stars from earlier runs stay in the record.
            if (more) status->SetCollected(idx, true);
        }
        bool crowned = false;
        // A crown needs three buffered stars in this same run as well as the gems. It adds one to
        // the count, so three stars with a crown are reported as 4.
        if (count >= 3 && CollectedEveryGems(levelCleared)) {
            status->SetGemComplete(true);
            ++count;
            crowned = true;
        }
        // Has to follow CollectedEveryGems, because it zeroes the gem counts, and it precedes the
        // events, so listeners find the buffer already empty.
        Clear();
        if (more || crowned || state.failedSaves[static_cast<std::size_t>(partition)]) {
            SaveFileIO::Save(records.Values(), partition);
        }
    } else {
        core::LogWarning("LevelProgressManager::HandleLevelClear(): level " + std::to_string(levelCleared) +
                         " is outside the stored range; nothing is saved");
        // Taken before Clear, which would make it 0.
        count = static_cast<int>(state.starCollectionBuffer.size());
        Clear();
    }
    // Raised for out-of-range levels too. By now the record is updated and its save, if one was
    // needed, is queued.
    state.onStarSaved.OnNext(count);
    OnLevelClear.Invoke(levelCleared, count);
}

rx::Observable<rx::Unit> Manager::OnCollectGem() {
    return S().onCollectGem.AsObservable();
}
rx::Observable<rx::Unit> Manager::OnCollectStar() {
    return S().onCollectStar.AsObservable();
}
rx::Observable<int> Manager::OnStarSaved() {
    return S().onStarSaved.AsObservable();
}

// Leaves the save queue alone: a save already queued is still written. References obtained from
// GetProgressStatus or ProgressStatusPartition dangle afterwards, since the partitions are
// destroyed.
void Manager::ResetInMemoryState() {
    State& state = S();
    for (auto& partition : state.progressStatusPartitions) partition.reset();
    state.starCollectionBuffer.clear();
    state.gemTargets.clear();
    state.gemCollected.clear();
    state.realtimeProgresses.clear();
    state.failedSaves.reset();
}

}  // namespace brindle
