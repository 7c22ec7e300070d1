// The installed game finds its files relative to its own prefix, and fonts in their fallback order.
#include "engine/platform/install_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_directory.h"

namespace brindle::platform {
namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, GameFilesLieBesideTheExecutablesFolder) {
    // The test binaries live in build/bin like the game, so the build tree has the installed shape.
    const fs::path bin = ExecutableDirectory();
    ASSERT_FALSE(bin.empty());
    EXPECT_TRUE(fs::exists(bin / "test-engine-platform"));
    EXPECT_EQ(GameFilesDirectory(), bin.parent_path() / "share" / "brindle");
}

TEST(InstallLayout, FontsAreLookedUpInOrder) {
    const test_support::TempDirectory root("fonts");
    const fs::path installed = root / "share" / "fonts", system = root / "system";
    fs::create_directories(installed);
    fs::create_directories(system);
    std::ofstream(installed / "Both.ttf") << "x";
    std::ofstream(system / "Both.ttf") << "x";
    std::ofstream(system / "SystemOnly.ttf") << "x";
    fs::create_directory(installed / "Folder.ttf");  // not a file: skipped

    struct Case {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"Both.ttf", installed / "Both.ttf"},
        {"SystemOnly.ttf", system / "SystemOnly.ttf"},
        {"Folder.ttf", system / "Folder.ttf"},
        {"Missing.ttf", system / "Missing.ttf"},  // the last place, so the error names it
        {"/elsewhere/Given.ttf", "/elsewhere/Given.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFontIn(c.name, {installed, system}), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace brindle::platform
