// Any bytes as prefs.sqlite3 through the store's opening and loading: no crash, no hang, no unbounded
// allocation, and a set always reads back from memory, whatever the file let us write.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/preference_store.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = brindle::fuzzing::ScratchFolder("prefs");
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
