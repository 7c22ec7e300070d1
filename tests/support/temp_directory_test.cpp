/*
 * Checks both ways a temporary folder goes away: with its TempDirectory, and through the sweep for
 * folders of dead processes. The sweep test makes its folders by hand, using the naming scheme
 * that the sweep reads the process id from.
 */
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace brindle::test_support {
namespace {

namespace fs = std::filesystem;

TEST(TempDirectory, GoesWithEverythingInItEvenWhatATestLockedAway) {
    fs::path path;
    {
        TempDirectory dir("locked");
        path = dir.Path();
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_EQ(path.parent_path(), fs::temp_directory_path());
        fs::create_directories(dir / "save" / "deep");
        std::ofstream(dir / "save" / "deep" / "ssf0.sav") << "x";
        // Without any rights on "save", what lies below cannot normally be listed or deleted until
        // they are given back.
        fs::permissions(dir / "save", fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempDirectory, LeftoversOfProcessesThatDiedAreRemovedAndLiveOnesKept) {
    const pid_t child = ::fork();
    // _exit() ends the child at once, without running the exit handlers or flushing the buffers it
    // copied from the test process.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // reaped: the id names no process now

    const fs::path dead = fs::temp_directory_path() / ("brindle-test-" + std::to_string(child) + "-x-aaaaaa");
    const fs::path live =
        fs::temp_directory_path() / ("brindle-test-" + std::to_string(::getpid()) + "-x-bbbbbb");
    fs::create_directories(dead / "inner");
    fs::create_directories(live);
    TempDirectory::RemoveLeftovers();  // a test process running beside us may sweep it first
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    // No TempDirectory owns this folder, so the test removes it itself.
    fs::remove_all(live);
}

}  // namespace
}  // namespace brindle::test_support
