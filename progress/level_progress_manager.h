#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/static_event.h"
#include "engine/rx/unit.h"
#include "progress/progress_serializer.h"
#include "progress/progress_status.h"
#include "progress/save_queue.h"

namespace brindle {

// What the player has achieved on each level (stars and crowns), the buffer of the level being played,
// and the save files. Main thread only; only the writing of a save file runs on a worker.
class LevelProgressManager {
public:
    using IProgressStatus = ProgressStatusView;
    using ProgressStatus = ProgressStatusRecord;

    static constexpr int LevelsPerPartition = 50;
    static constexpr int PartitionCount = 20;
    static constexpr int LevelCount = 500;

    // The current run's stars of one level.
    class RealtimeProgress {
    public:
        RealtimeProgress() = default;
        RealtimeProgress(const RealtimeProgress&) = delete;
        RealtimeProgress& operator=(const RealtimeProgress&) = delete;

        std::array<rx::ReadOnlyReactiveProperty<bool>, 3> Slots() const {
            return {_slots[0].AsReadOnly(), _slots[1].AsReadOnly(), _slots[2].AsReadOnly()};
        }

    private:
        friend class LevelProgressManager;
        std::array<rx::ReactiveProperty<bool>, 3> _slots;
    };

    // A save in flight. It completes on the main thread, in SaveFileIO::PumpCompletions.
    class SaveTask {
    public:
        SaveTask() = default;
        bool IsCompleted() const { return !_task || _task->completed; }
        // Meaningful once completed.
        const SaveResult& Result() const;

    private:
        friend class LevelProgressManager;
        explicit SaveTask(std::shared_ptr<const SaveQueue::Task> task) : _task(std::move(task)) {}
        std::shared_ptr<const SaveQueue::Task> _task;
    };

    class SaveFileIO {
    public:
        static std::filesystem::path DirectoryPath();
        static std::string FilePathPrefix();
        static std::filesystem::path GetFilePath(int startLevel);
        static ProgressSerializer CreateSerializer() { return {}; }

        // Queues the records (copied here, on the main thread) for the worker.
        static SaveTask Save(std::vector<ProgressStatus> statusesArray, int partition);
        // None when the file is absent or holds no array of records; the latter is logged.
        static std::optional<std::vector<ProgressStatus>> Load(int partition);
        // For tools that only read: the records of a partition's file as it is, writing nothing (no
        // folder made, nothing moved aside, salvaged or written back). `why` says what was wrong when
        // the answer is not Read; Absent leaves `records` empty.
        enum class Inspection { Read, Absent, Damaged, Unreadable };
        static Inspection Inspect(int partition, std::vector<ProgressStatus>& records, std::string& why);
        // Waits for queued saves, so none of them brings a file back.
        static void ResetSaveFiles();

        // The frame loop calls this once per frame: completes finished saves on the main thread.
        static void PumpCompletions();
        // For tools and tests: blocks until every queued save is written, then pumps.
        static void WaitForSaves();
    };

    static int GetPartition(int level) { return level / LevelsPerPartition; }
    static const PartitionRecords& ProgressStatusPartition(int partition);
    static const IProgressStatus& GetProgressStatus(int level);
    static bool HasCollected(int level, int idx);
    static std::pair<int, int> GetStarsCrownsCollected();

    static void CollectStar(int level, int idx);
    static void CollectGem(int level);
    static void SetGemObjective(int level, int objective);
    static std::shared_ptr<const RealtimeProgress> GetRealtimeProgress(int level);
    static void ClearRealtimeProgress();
    static void Clear();
    static void HandleLevelClear(int levelCleared);
    static bool CollectedMoreStarsThanBefore(const ProgressStatus& targetStatus);
    static bool CollectedEveryGems(int levelCleared);

    // (levelCleared, count), raised at the end of HandleLevelClear.
    static inline rx::StaticEvent<int, int> OnLevelClear;
    static rx::Observable<rx::Unit> OnCollectGem();
    static rx::Observable<rx::Unit> OnCollectStar();
    static rx::Observable<int> OnStarSaved();

    // Forgets everything held in memory (records, buffers, live slots) so the next use reads the files
    // again; subscriptions stay. For tools and tests.
    static void ResetInMemoryState();

private:
    static PartitionRecords& MutablePartition(int partition);
};

}  // namespace brindle
