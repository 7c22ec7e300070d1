#pragma once

#include <filesystem>

#include "engine/platform/data_directory.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/temp_directory.h"

namespace brindle::prefs::testing {

// A fresh data directory for one test, with the process-wide store opened on it; tests never see
// the user's data. Removed with everything in it afterwards (the folder closes the store first).
class TempStore {
public:
    TempStore() {
        platform::SetDataDirectory(_directory.Path());
        ReopenStore();
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::filesystem::path& Directory() const { return _directory.Path(); }
    // Closes and opens the store on the same file, as a restart of the game would.
    void Reopen() { ReopenStore(); }

private:
    test_support::TempDirectory _directory{"prefs"};
};

}  // namespace brindle::prefs::testing
