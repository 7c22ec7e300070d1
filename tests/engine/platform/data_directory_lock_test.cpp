#include "engine/platform/data_directory_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/temp_directory.h"

namespace brindle::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DataDirectoryLockTest : public ::testing::Test {
protected:
    test_support::TempDirectory _temp{"lock"};
    const fs::path& _dir = _temp.Path();
};

// Each claim opens the directory anew, so within one process it meets a second claim as another
// process would.
TEST_F(DataDirectoryLockTest, ASecondClaimIsRefusedUntilTheFirstLetsGo) {
    const fs::path data = _dir / "data";
    DataDirectoryClaim first = ClaimDataDirectory(data, 0ms);
    ASSERT_TRUE(first.Ok()) << first.message;
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_empty(data)) << "the lock writes nothing into the directory";

    const DataDirectoryClaim second = ClaimDataDirectory(data, 0ms);
    EXPECT_EQ(second.exitCode, DataDirectoryInUseExit);
    EXPECT_NE(second.message.find("already running with the data directory \"" + data.string() + "\""),
              std::string::npos)
        << second.message;
    EXPECT_FALSE(second.lock.Held());

    // A tool waits: the game ending meanwhile lets it in.
    std::thread game([&first] {
        std::this_thread::sleep_for(100ms);
        first.lock.Release();
    });
    const DataDirectoryClaim tool = ClaimDataDirectory(data, ToolLockWait);
    game.join();
    EXPECT_TRUE(tool.Ok()) << tool.message;
}

TEST_F(DataDirectoryLockTest, UnusableDirectoriesAreNamedInTheMessage) {
    std::ofstream(_dir / "file") << "x";
    struct Case {
        fs::path path;
        std::string says;
    };
    const Case cases[] = {
        {"", "the data directory \"\" is empty"},
        {_dir / "file", "\"" + (_dir / "file").string() + "\": it is not a directory"},
        {_dir / "file" / "below", "cannot create the data directory \"" + (_dir / "file" / "below").string()},
        {_dir / "esc\x1b[2Jape", "esc\\x1b[2Jape"},
    };
    std::ofstream(_dir / "esc\x1b[2Jape") << "x";
    for (const Case& c : cases) {
        const DataDirectoryClaim claim = ClaimDataDirectory(c.path, 0ms);
        EXPECT_EQ(claim.exitCode, DataDirectoryUnusableExit) << c.path;
        EXPECT_NE(claim.message.find(c.says), std::string::npos) << claim.message;
        EXPECT_EQ(claim.message.find('\x1b'), std::string::npos);
    }
}

}  // namespace
}  // namespace brindle::platform
