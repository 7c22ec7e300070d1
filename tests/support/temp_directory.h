#pragma once

#include <filesystem>
#include <string_view>

namespace brindle::test_support {

// A fresh folder in the system temporary directory for one test (or one test process), removed with
// everything in it when this goes, whatever permissions a test left on it. A process that dies before
// that (a crash, a sanitizer finding) leaves its folders behind; the next process to make one removes
// them, since every name carries the id of the process that made it.
class TempDirectory {
public:
    // `label` says whose folder it is ("prefs", "game-over"); it becomes part of the name.
    explicit TempDirectory(std::string_view label = "test");
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return _path / child; }
    operator const std::filesystem::path&() const { return _path; }

    // Removes the folders of test processes that no longer run. Done once per process by the first
    // TempDirectory; returns how many it removed.
    static int RemoveLeftovers();

private:
    std::filesystem::path _path;
};

}  // namespace brindle::test_support
