#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"

namespace brindle::prefs::testing {

// A fresh data directory for one test, with the process-wide store opened on it; tests never see
// the user's data. Removed with everything in it afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindle-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        _directory = pattern;
        platform::SetDataDirectory(_directory);
        ReopenStore();
    }
    ~TempStore() {
        Store().Close();
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::filesystem::path& Directory() const { return _directory; }
    // Closes and opens the store on the same file, as a restart of the game would.
    void Reopen() { ReopenStore(); }

private:
    std::filesystem::path _directory;
};

}  // namespace brindle::prefs::testing
