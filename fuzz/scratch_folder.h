#pragma once
// The folder a file fuzzer writes its input into, made once per process and removed at its exit.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace brindle::fuzzing {

// `label` names the folder. The log is silenced: every input would log a line.
inline const std::filesystem::path& ScratchFolder(const char* label) {
    static const std::filesystem::path folder = [label] {
        core::SetLogSink([](core::LogLevel, std::string_view) {});
        // In memory where there is a tmpfs: SQLite syncs its writes, and a disk makes that the cost.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string("brindle-fuzz-") + label + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        static const std::string* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*made, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace brindle::fuzzing
