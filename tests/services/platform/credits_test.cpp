/*
 * Checks the credits from their text to the panel that shows them. The parser turns plain text
 * into headings and entries, and the embedded text is compared with the file in the source tree.
 * The panel tests then boot the menus, press the real buttons and let time pass, watching the
 * group's progress and the event raised on closing.
 */
#include "services/platform/credits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "flow/level_flow/game_starter.h"
#include "scenes/menus_scene.h"
#include "services/platform/credits_button.h"
#include "tests/menus/menus_fixture.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

using Kind = CreditsLine::Kind;

TEST(CreditsTest, HeadingsEntriesAndBlankLinesParse) {
    struct Case {
        const char* text;
        std::vector<CreditsLine> lines;
    };
    // An unindented line is a heading, one indented by spaces or a tab is an entry, and blank
    // lines give nothing. An entry splits at its first colon, so "a: b: c" keeps "b: c" as its
    // detail; without a colon the detail is empty. Spaces and carriage returns around the parts
    // are trimmed, and the last line needs no newline.
    const Case cases[] = {
        {"Libraries\n  SDL 2: zlib License\n",
         {{Kind::Heading, "Libraries", ""}, {Kind::Entry, "SDL 2", "zlib License"}}},
        {"\n\n  Only a name\n\n", {{Kind::Entry, "Only a name", ""}}},
        {"Fonts\r\n\tDejaVu Sans:  Bitstream Vera License \r\n",
         {{Kind::Heading, "Fonts", ""}, {Kind::Entry, "DejaVu Sans", "Bitstream Vera License"}}},
        {"  a: b: c", {{Kind::Entry, "a", "b: c"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCredits(c.text), c.lines) << c.text;
}

// The player must find every library with its licence; the game carries the file as it is in the tree.
TEST(CreditsTest, TheEmbeddedListIsTheFileAndNamesEveryLicence) {
    const char* source = std::getenv("BRINDLE_SOURCE_DIR");
    // The test run has to set this variable; going on without it would build a string from a null
    // pointer.
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/data/credits.txt", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    // Both sides are raw bytes, since the file is opened in binary mode: a change of line endings
    // alone fails this.
    EXPECT_EQ(CreditsText(), file.str());

    const std::vector<CreditsLine> lines = ParseCredits(CreditsText());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().name, "Made by");
    int entries = 0;
    for (const CreditsLine& line : lines) {
        if (line.kind != Kind::Entry) continue;
        ++entries;
        EXPECT_FALSE(line.detail.empty()) << line.name << " has no licence or role";
    }
    EXPECT_GT(entries, 5);
}

class CreditsPanelTest : public menus_testing::MenusFixture {
protected:
    // Has to run before Get, which looks inside the loaded menus scene.
    void Boot() {
        Build("Flow", [](scene::Scene& s) { s.CreateObject("GameFlow").AddComponent<GameStarter>(); });
        BuildMenus();
        Frames(1);
    }
    static scene::GameObject& Get(const std::string& name) {
        scene::GameObject* found = nullptr;
        // A lambda cannot name itself, so it is handed to itself as an argument. The walk goes
        // parent first and keeps the first match; inactive objects are found too, which the tests
        // need for the hidden close button.
        auto walk = [&](auto&& self, scene::GameObject& o) -> void {
            if (o.Name() == name && !found) found = &o;
            for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
        };
        for (scene::GameObject* root : Scenes().FindScene(MenusSceneName)->RootObjects()) walk(walk, *root);
        if (!found) ADD_FAILURE() << "no object " << name;
        return *found;
    }
    static pelago::ui::UIElementGroup& Group() {
        return *Get("CreditsPanel").GetComponent<pelago::ui::UIElementGroup>();
    }
};

TEST_F(CreditsPanelTest, ClosingRaisesTheEventOnlyOnceThePanelIsGone) {
    Boot();
    int closed = 0;
    rx::Subscription watch = CreditsButton::OnCloseCredits.Subscribe([&] { ++closed; });
    EXPECT_FALSE(Get("CreditsCloseButton").ActiveInHierarchy());

    Click(Get("CreditsButton"));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Group().Progress(), 1.0f);
    ASSERT_TRUE(Get("CreditsCloseButton").ActiveInHierarchy());

    Click(Get("CreditsCloseButton"));
    // 0.2 s falls inside the closing and 0.35 s after its end, so the event is tied to the end of
    // the animation and not to the press.
    Seconds(0.2f);
    EXPECT_EQ(closed, 0) << "raised while the panel was still closing";
    Seconds(0.15f);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(Group().Progress(), 0.0f);
    EXPECT_FALSE(Get("CreditsCloseButton").ActiveInHierarchy());

    // Called directly because the close button is inactive by now. The half second after it is
    // longer than a whole closing, so a late second event would be counted.
    Get("CreditsButton").GetComponent<CreditsButton>()->Close();  // already closed: nothing to tell
    Seconds(0.5f);
    EXPECT_EQ(closed, 1);
}

// While the panel shows, a press on the menu under it lands on the panel's backdrop.
TEST_F(CreditsPanelTest, TheOpenPanelKeepsPressesFromTheMenu) {
    Boot();
    menus_testing::StartRecorder starts;
    Click(Get("CreditsButton"));
    // Long enough for the panel to be fully open, as the test above shows.
    Seconds(0.4f);
    Click(Get("PlayButton"));
    Frames(2);
    EXPECT_TRUE(starts.started.empty());
}

}  // namespace
}  // namespace brindle
