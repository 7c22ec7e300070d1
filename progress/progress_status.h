#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

namespace brindle {

// The saved record of one level and its read-only view; nested under LevelProgressManager by aliases,
// defined here so the file format can use them without the manager.
class ProgressStatusView {
public:
    virtual const std::array<bool, 3>& Collected() const = 0;
    virtual bool GemComplete() const = 0;

protected:
    ~ProgressStatusView() = default;
};

class ProgressStatusRecord final : public ProgressStatusView {
public:
    explicit ProgressStatusRecord(int level) : _level(level) {}
    ProgressStatusRecord(int level, std::array<bool, 3> collected, bool gemComplete)
        : _level(level), _collected(collected), _gemComplete(gemComplete) {}
    ProgressStatusRecord(const ProgressStatusRecord&) = default;
    ProgressStatusRecord& operator=(const ProgressStatusRecord&) = default;
    ~ProgressStatusRecord() = default;

    int Level() const { return _level; }
    const std::array<bool, 3>& Collected() const override { return _collected; }
    bool GemComplete() const override { return _gemComplete; }

    void SetCollected(int index, bool value) { _collected[static_cast<std::size_t>(index)] = value; }
    void SetGemComplete(bool value) { _gemComplete = value; }

    friend bool operator==(const ProgressStatusRecord& a, const ProgressStatusRecord& b) {
        return a._level == b._level && a._collected == b._collected && a._gemComplete == b._gemComplete;
    }

private:
    int _level;
    std::array<bool, 3> _collected{};
    bool _gemComplete = false;
};

// The records of one partition by level, enumerated in insertion order (the order the save file keeps).
// References to records stay valid while records are added.
class PartitionRecords {
public:
    ProgressStatusRecord* Find(int level) {
        auto it = _index.find(level);
        return it == _index.end() ? nullptr : &_records[it->second];
    }
    const ProgressStatusRecord* Find(int level) const {
        auto it = _index.find(level);
        return it == _index.end() ? nullptr : &_records[it->second];
    }

    // A record of a level already present replaces it where it stands.
    ProgressStatusRecord& Add(const ProgressStatusRecord& status) {
        if (ProgressStatusRecord* existing = Find(status.Level())) {
            *existing = status;
            return *existing;
        }
        _index.emplace(status.Level(), _records.size());
        return _records.emplace_back(status);
    }

    std::size_t Size() const { return _records.size(); }
    bool Empty() const { return _records.empty(); }
    std::vector<ProgressStatusRecord> Values() const { return {_records.begin(), _records.end()}; }
    auto begin() const { return _records.begin(); }
    auto end() const { return _records.end(); }

private:
    std::deque<ProgressStatusRecord> _records;
    std::unordered_map<int, std::size_t> _index;
};

}  // namespace brindle
