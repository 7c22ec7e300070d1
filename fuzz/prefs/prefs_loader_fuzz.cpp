// Any bytes as prefs.sqlite3 through the store's opening and loading: no crash, no hang, no unbounded
// allocation, and a set always reads back from memory, whatever the file let us write.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        brindle::core::SetLogSink([](brindle::core::LogLevel, std::string_view) {});
        // In memory where there is a tmpfs: the store syncs its writes, and a disk makes that the cost.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "brindle-fuzz-prefs-XXXXXX").string();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    {
        std::ofstream out(folder / brindle::prefs::PreferenceStore::FileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    brindle::prefs::PreferenceStore store;
    const bool persistent = store.TryOpen(folder);
    (void)store.GetInt("next_level");
    (void)store.GetString("first_version");
    store.SetInt("fuzz", 7);
    if (store.GetInt("fuzz") != 7) __builtin_trap();
    store.Close();
    if (persistent) {
        // The closed file opens again (or is moved aside) like any other.
        brindle::prefs::PreferenceStore again;
        (void)again.TryOpen(folder);
    }
    return 0;
}
