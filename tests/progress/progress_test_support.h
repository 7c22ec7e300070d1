/*
 * Gives each progress test its own temporary data directory, cleared manager state and a captured
 * log, plus helpers that read and write save files without the manager.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "progress/level_progress_manager.h"
#include "tests/support/temp_directory.h"

namespace brindle::testing {

// A fresh data directory per test, nothing in memory, and the log captured.
class ProgressFixture : public ::testing::Test {
protected:
    using Manager = LevelProgressManager;
    using Record = LevelProgressManager::ProgressStatus;

    void SetUp() override {
        _temp = std::make_unique<test_support::TempDirectory>("progress");
        _dataDir = _temp->Path();
        platform::SetDataDirectory(_dataDir);
        Manager::ResetInMemoryState();
        // The sink captures `this`, so it must be removed before the fixture goes away.
        core::SetLogSink([this](core::LogLevel, std::string_view line) {
            std::lock_guard lock(_logMutex);
            _log.emplace_back(line);
        });
    }

    void TearDown() override {
        // Wait first: a save still running could write into the directory or log through the sink,
        // and both are taken away below.
        Manager::SaveFileIO::WaitForSaves();
        core::SetLogSink({});
        Manager::ResetInMemoryState();
        _temp.reset();
    }

    std::vector<std::string> Log() {
        // Returns a copy made under the lock, so a line logged meanwhile can't disturb the caller.
        std::lock_guard lock(_logMutex);
        return _log;
    }

    static std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
        // A file that can't be opened yields an empty vector, not an error.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The records a partition's file holds, read without the manager.
    static std::vector<Record> FileRecords(int partition) {
        // The outcome is dropped, so a missing file gives an empty list, just like an empty
        // partition.
        return ProgressSerializer()
            .Deserialize(FileBytes(Manager::SaveFileIO::GetFilePath(partition)))
            .records;
    }

    std::unique_ptr<test_support::TempDirectory> _temp;
    std::filesystem::path _dataDir;
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

}  // namespace brindle::testing
