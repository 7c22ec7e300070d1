#include "progress/level_progress_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/stored_file.h"
#include "engine/rx/subject.h"
#include "state/game_start_data_board.h"
#include "state/run_speed.h"
#include "state/session.h"

namespace brindle {
namespace {

using Manager = LevelProgressManager;

// A partition file is about 1.6 KB; anything far larger is not ours and is not read into memory.
constexpr std::size_t MaxSaveFileBytes = std::size_t{1} << 20;

struct State {
    std::array<std::unique_ptr<PartitionRecords>, Manager::PartitionCount> progressStatusPartitions;
    std::vector<std::pair<int, int>> starCollectionBuffer;
    std::unordered_map<int, int> gemTargets;
    std::unordered_map<int, int> gemCollected;
    std::unordered_map<int, std::shared_ptr<Manager::RealtimeProgress>> realtimeProgresses;
    // Partitions whose latest save failed: their next HandleLevelClear saves even without a change.
    std::bitset<Manager::PartitionCount> failedSaves;
    // Partitions whose file could not be read: left alone, never written in this run.
    std::bitset<Manager::PartitionCount> unwritable;
    rx::Subject<rx::Unit> onCollectGem;
    rx::Subject<rx::Unit> onCollectStar;
    rx::Subject<int> onStarSaved;

    State() { starCollectionBuffer.reserve(16); }
};

State& S() {
    return GameSession::Get<State>();
}

bool IsValidPartition(int partition) {
    return partition >= 0 && partition < Manager::PartitionCount;
}

bool IsValidLevel(int level) {
    return level >= 0 && IsValidPartition(Manager::GetPartition(level));
}

bool IsValidStar(int idx) {
    return idx >= 0 && idx < 3;
}

void LoadProgressStatusPartition(int partition, PartitionRecords& records) {
    if (auto loaded = Manager::SaveFileIO::Load(partition)) {
        for (const Manager::ProgressStatus& status : *loaded) records.Add(status);
    }
}

// Absent and Read are the usual cases. Unreadable: the file may be fine (no permission, an I/O error,
// not a regular file) and is left alone. Damaged: its bytes are not a save file of ours.
enum class FileRead { Read, Absent, Unreadable, Damaged };

FileRead ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                       std::string& error) {
    // Non-blocking, so a pipe or a device put in the file's place cannot hold up start-up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        // A link to nothing is the player's (a file kept elsewhere, not there now): writing a save in
        // its place would break it.
        struct stat link {};
        if (openError == ENOENT && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            error = "it is a link that leads nowhere";
            return FileRead::Unreadable;
        }
        if (openError == ENOENT) return FileRead::Absent;
        error = std::string("cannot open it: ") + std::strerror(openError);
        return FileRead::Unreadable;
    }
    FileRead outcome = FileRead::Read;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::string("cannot stat it: ") + std::strerror(errno);
        outcome = FileRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        error = std::string("it is ") + platform::FileKind(info.st_mode);
        outcome = FileRead::Unreadable;
    }
    std::uint8_t chunk[4096];
    while (outcome == FileRead::Read) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("read failed: ") + std::strerror(errno);
            outcome = FileRead::Unreadable;
            break;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > MaxSaveFileBytes) {
            error = "larger than " + std::to_string(MaxSaveFileBytes) + " bytes";
            outcome = FileRead::Damaged;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return outcome;
}

// Where the bytes of `file` live: the file a link leads to, else `file` itself.
std::filesystem::path Resolved(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(file, ec)) return file;
    const std::filesystem::path target = std::filesystem::canonical(file, ec);
    return ec ? file : target;
}

// The file `file` stands for (through a link, its target) renamed to `.corrupt-<UTC time>` beside it
// (with -2, -3... when taken), so a link stays in place for the fresh file; empty when that failed.
std::filesystem::path MoveAside(const std::filesystem::path& link, std::string& error) {
    const std::filesystem::path file = Resolved(link);
    const std::string base = file.string() + ".corrupt-" + platform::UtcFileStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return {};
    }
    return target;
}

// Temporary files that a killed process left behind. Only other processes' ones: ours may be in
// flight, and the directory lock says no other process is writing here now.
void RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + TemporarySuffix;
    const std::string own = prefix + std::to_string(::getpid()) + "-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.rfind(own, 0) == 0) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

// "3, 5 to 9, 12": the stages of some records, for the log.
std::string StageList(const std::vector<Manager::ProgressStatus>& records) {
    std::vector<int> levels;
    for (const Manager::ProgressStatus& record : records) levels.push_back(record.Level());
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::string text;
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(levels[i]);
        if (j > i) text += " to " + std::to_string(levels[j]);
        i = j + 1;
    }
    return text;
}

std::string StageRange(int partition) {
    const int first = partition * Manager::LevelsPerPartition;
    return std::to_string(first) + " to " + std::to_string(first + Manager::LevelsPerPartition - 1);
}

}  // namespace

// ---- SaveTask ----

const SaveResult& Manager::SaveTask::Result() const {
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

std::filesystem::path Manager::SaveFileIO::GetFilePath(int startLevel) {
    return FilePathPrefix() + std::to_string(startLevel) + ".sav";
}

Manager::SaveTask Manager::SaveFileIO::Save(std::vector<ProgressStatus> statusesArray, int partition) {
    if (IsValidPartition(partition) && S().unwritable[static_cast<std::size_t>(partition)]) {
        // Its file could not be read: writing over it would lose what it holds.
        auto refused = std::make_shared<SaveQueue::Task>();
        refused->completed = true;
        refused->result = {partition, GetFilePath(partition), false,
                           "its file could not be read, so it is not written in this run"};
        return SaveTask(std::move(refused));
    }
    return SaveTask(
        SaveQueue::Instance().Enqueue(partition, GetFilePath(partition), std::move(statusesArray)));
}

std::optional<std::vector<Manager::ProgressStatus>> Manager::SaveFileIO::Load(int partition) {
    const std::filesystem::path file = GetFilePath(partition);
    std::error_code ec;
    std::filesystem::create_directories(DirectoryPath(), ec);
    if (ec) {
        core::LogError("SaveFileIO::Load(): cannot create " + core::Escaped(DirectoryPath().string()) + " (" +
                       ec.message() + ")");
    }
    RemoveLeftoverTemporaries(Resolved(file));
    const std::string stages = "stages " + StageRange(partition);
    auto leaveAlone = [&](const std::string& why) {
        if (IsValidPartition(partition)) S().unwritable[static_cast<std::size_t>(partition)] = true;
        // Once per file and process: tools read the files again after a run.
        static std::set<std::filesystem::path> reported;
        if (!reported.insert(file).second) return std::nullopt;
        core::LogError("SaveFileIO::Load(): " + core::Escaped(file.string()) + " cannot be read (" + why +
                       "); it is left as it is, and " + stages + " are not saved in this run");
        return std::nullopt;
    };

    // The records of a partition's file; the ones of other partitions are dropped with a log line.
    auto ofThisPartition = [&](std::vector<ProgressStatus>& decoded) {
        std::vector<ProgressStatus> records;
        records.reserve(decoded.size());
        for (ProgressStatus& record : decoded) {
            if (record.Level() >= 0 && GetPartition(record.Level()) == partition) records.push_back(record);
        }
        if (const std::size_t dropped = decoded.size() - records.size(); dropped > 0) {
            core::LogWarning("SaveFileIO::Load(): dropped " + std::to_string(dropped) + " record(s) of " +
                             core::Escaped(file.string()) + " that are not of " + stages);
        }
        return records;
    };

    std::vector<std::uint8_t> bytes;
    std::string error;
    std::vector<ProgressStatus> salvaged;
    switch (ReadWholeFile(file, bytes, error)) {
        case FileRead::Absent:
            return std::nullopt;
        case FileRead::Unreadable:
            return leaveAlone(error);
        case FileRead::Damaged:
            break;
        case FileRead::Read: {
            ProgressSerializer::Decoded decoded = CreateSerializer().Deserialize(bytes);
            if (decoded.outcome == ProgressSerializer::Outcome::Records)
                return ofThisPartition(decoded.records);
            error = (decoded.outcome == ProgressSerializer::Outcome::OtherObject
                         ? "it holds some other object: "
                         : "it is not a progress file: ") +
                    decoded.reason;
            if (decoded.outcome == ProgressSerializer::Outcome::Unreadable) {
                ProgressSerializer::Salvaged kept = CreateSerializer().Salvage(bytes);
                salvaged = ofThisPartition(kept.records);
            }
            break;
        }
    }

    std::string moveError;
    const std::filesystem::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        leaveAlone(error + "; moving it aside failed: " + moveError);
        if (salvaged.empty()) return std::nullopt;
        return salvaged;
    }
    if (salvaged.empty()) {
        core::LogError("SaveFileIO::Load(): " + core::Escaped(file.string()) + " is damaged (" + error +
                       "); moved it to " + core::Escaped(aside.string()) + ", and " + stages +
                       " start empty");
        return std::nullopt;
    }
    // The file is gone from its place now: what was kept must be written back, or the next start would
    // find no file at all.
    Save(salvaged, partition);
    core::LogError("SaveFileIO::Load(): " + core::Escaped(file.string()) + " is damaged (" + error +
                   "); moved it to " + core::Escaped(aside.string()) + "; kept the " +
                   std::to_string(salvaged.size()) + " whole record(s) before the damage (stages " +
                   StageList(salvaged) + ") and wrote them back to " + core::Escaped(file.string()) +
                   "; the other stages of " + StageRange(partition) + " start empty");
    return salvaged;
}

Manager::SaveFileIO::Inspection Manager::SaveFileIO::Inspect(int partition,
                                                             std::vector<ProgressStatus>& records,
                                                             std::string& why) {
    records.clear();
    const std::filesystem::path file = GetFilePath(partition);
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (ReadWholeFile(file, bytes, error)) {
        case FileRead::Absent:
            return Inspection::Absent;
        case FileRead::Unreadable:
            why = core::Escaped(file.string()) + " cannot be read (" + error + ")";
            return Inspection::Unreadable;
        case FileRead::Damaged:
            why = core::Escaped(file.string()) + " is damaged (" + error + ")";
            return Inspection::Damaged;
        case FileRead::Read:
            break;
    }
    ProgressSerializer::Decoded decoded = CreateSerializer().Deserialize(bytes);
    if (decoded.outcome != ProgressSerializer::Outcome::Records) {
        why = core::Escaped(file.string()) + " is damaged (" +
              (decoded.outcome == ProgressSerializer::Outcome::OtherObject ? "it holds some other object: "
                                                                           : "it is not a progress file: ") +
              decoded.reason + ")";
        return Inspection::Damaged;
    }
    for (ProgressStatus& record : decoded.records)
        if (record.Level() >= 0 && GetPartition(record.Level()) == partition) records.push_back(record);
    return Inspection::Read;
}

void Manager::SaveFileIO::ResetSaveFiles() {
    WaitForSaves();
    std::error_code ec;
    std::filesystem::remove_all(DirectoryPath(), ec);
    if (ec)
        core::LogError("SaveFileIO::ResetSaveFiles(): cannot delete " +
                       core::Escaped(DirectoryPath().string()) + " (" + ec.message() + ")");
}

void Manager::SaveFileIO::PumpCompletions() {
    for (const SaveResult& result : SaveQueue::Instance().Pump()) {
        if (IsValidPartition(result.partition))
            S().failedSaves[static_cast<std::size_t>(result.partition)] = !result.succeeded;
    }
}

void Manager::SaveFileIO::WaitForSaves() {
    SaveQueue::Instance().WaitUntilIdle();
    PumpCompletions();
}

// ---- records ----

PartitionRecords& Manager::MutablePartition(int partition) {
    if (!IsValidPartition(partition)) {
        // Only reachable through a level outside 0..999; such a record is kept nowhere.
        static PartitionRecords scratch;
        scratch = PartitionRecords();
        return scratch;
    }
    auto& slot = S().progressStatusPartitions[static_cast<std::size_t>(partition)];
    if (!slot) {
        slot = std::make_unique<PartitionRecords>();
        LoadProgressStatusPartition(partition, *slot);
    }
    return *slot;
}

const PartitionRecords& Manager::ProgressStatusPartition(int partition) {
    return MutablePartition(partition);
}

const Manager::IProgressStatus& Manager::GetProgressStatus(int level) {
    if (!IsValidLevel(level)) {
        core::LogWarning("LevelProgressManager::GetProgressStatus(): level " + std::to_string(level) +
                         " is outside the stored range; it has no record");
        static ProgressStatus none(-1);
        none = ProgressStatus(level);
        return none;
    }
    PartitionRecords& records = MutablePartition(GetPartition(level));
    if (ProgressStatus* status = records.Find(level)) return *status;
    return records.Add(ProgressStatus(level));
}

bool Manager::HasCollected(int level, int idx) {
    if (!IsValidLevel(level) || !IsValidStar(idx)) return false;
    const ProgressStatus* status = MutablePartition(GetPartition(level)).Find(level);
    return status != nullptr && status->Collected()[static_cast<std::size_t>(idx)];
}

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
    const auto progress = std::const_pointer_cast<RealtimeProgress>(GetRealtimeProgress(level));
    progress->_slots[static_cast<std::size_t>(idx)].SetValue(true);
    S().onCollectStar.OnNext(rx::Unit{});
}

void Manager::CollectGem(int level) {
    ++S().gemCollected[level];
    S().onCollectGem.OnNext(rx::Unit{});
}

void Manager::SetGemObjective(int level, int objective) {
    S().gemTargets[level] = objective;
    // The level's counters exist once its gems are placed, so picking them up in play never allocates.
    S().gemCollected.try_emplace(level, 0);
    GetRealtimeProgress(level);
}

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

bool Manager::CollectedMoreStarsThanBefore(const ProgressStatus& targetStatus) {
    const auto before = std::count(targetStatus.Collected().begin(), targetStatus.Collected().end(), true);
    return static_cast<std::ptrdiff_t>(S().starCollectionBuffer.size()) > before;
}

bool Manager::CollectedEveryGems(int levelCleared) {
    // No objective recorded means the level's gems were never placed: no crown can be earned there.
    auto target = S().gemTargets.find(levelCleared);
    if (target == S().gemTargets.end()) return false;
    auto collected = S().gemCollected.find(levelCleared);
    return (collected == S().gemCollected.end() ? 0 : collected->second) >= target->second;
}

void Manager::HandleLevelClear(int levelCleared) {
    State& state = S();
    int count = 0;
    if (GameStartDataBoard::IsReplay) {
        // A replay's stars were the recorded run's; it keeps none of its own.
        count = static_cast<int>(state.starCollectionBuffer.size());
        Clear();
    } else if (IsValidLevel(levelCleared)) {
        const int partition = GetPartition(levelCleared);
        PartitionRecords& records = MutablePartition(partition);
        ProgressStatus* status = records.Find(levelCleared);
        if (status == nullptr) status = &records.Add(ProgressStatus(levelCleared));

        const bool more = CollectedMoreStarsThanBefore(*status);
        for (const auto& [level, idx] : state.starCollectionBuffer) {
            (void)level;  // the buffer only ever holds the level just played
            ++count;
            if (more) status->SetCollected(idx, true);
        }
        bool crowned = false;
        // A slowed run keeps its stars; the crown is for the stage as it was made to be played.
        if (count >= 3 && CollectedEveryGems(levelCleared) && !RunSpeed::Reduced()) {
            status->SetGemComplete(true);
            ++count;
            crowned = true;
        }
        Clear();
        const auto slot = static_cast<std::size_t>(partition);
        if ((more || crowned || state.failedSaves[slot]) && !state.unwritable[slot]) {
            SaveFileIO::Save(records.Values(), partition);
        }
    } else {
        core::LogWarning("LevelProgressManager::HandleLevelClear(): level " + std::to_string(levelCleared) +
                         " is outside the stored range; nothing is saved");
        count = static_cast<int>(state.starCollectionBuffer.size());
        Clear();
    }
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

void Manager::ResetInMemoryState() {
    State& state = S();
    for (auto& partition : state.progressStatusPartitions) partition.reset();
    state.starCollectionBuffer.clear();
    state.gemTargets.clear();
    state.gemCollected.clear();
    state.realtimeProgresses.clear();
    state.failedSaves.reset();
    state.unwritable.reset();
}

}  // namespace brindle
