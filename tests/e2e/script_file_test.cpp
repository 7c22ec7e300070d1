// Values of --script and --data-dir that cannot be used: the game exits 2 at once with one clear
// message that names the value, every byte from outside escaped.
#include "app/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// One row of the table. `args` is a callable rather than a ready list because the test's folder
// does not exist yet when the table is built, and because some rows must first create a file or a
// pipe there.
struct BadValue {
    const char* name;
    // The arguments, made in the test's folder.
    std::function<std::vector<std::string>(const fs::path&)> args;
    // Looked for anywhere in the error stream, so a row gives only the telling part. An escaped
    // byte is spelled out here: "\\x1b" is four visible characters, not the byte itself.
    std::string says;
};

// googletest finds this by argument-dependent lookup and prints the row's name for the parameter.
void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

// Only builds the arguments and does not create the script, so a path to nothing can be passed
// too. The data directory goes beside the script, inside the test's folder.
std::vector<std::string> Script(const fs::path& script) {
    return {"--headless", "--script", script.string(), "--data-dir",
            (script.parent_path() / "data").string()};
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned and the game can read it.
fs::path Written(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

class BadValues : public ::testing::TestWithParam<BadValue> {
protected:
    test_support::TempDirectory temp{"values"};
    // Refers into `temp`, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& dir = temp.Path();
};

TEST_P(BadValues, ExitTwoWithOneEscapedLine) {
    const testing::Outcome r = testing::RunGame(GetParam().args(dir));
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw escape byte reached the terminal";
    // A value the options reject carries the hint to --help on a line of its own after it.
    std::string message = r.err;
    if (const std::string hint = "Run 'brindle --help' to see the options.\n"; message.ends_with(hint))
        message.resize(message.size() - hint.size());
    // A message without its final newline fails as well, since the count would be 0.
    EXPECT_EQ(testing::Count(message, "\n"), 1u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadValues,
    ::testing::Values(
        BadValue{"ScriptIsADirectory", [](const fs::path& d) { return Script(d); }, "it is a directory"},
        BadValue{"ScriptIsADevice",
                 [](const fs::path& d) {
                     // Reading this device never reaches an end, so the refusal cannot depend on
                     // having read the whole script.
                     return std::vector<std::string>{"--headless", "--script", "/dev/zero", "--data-dir",
                                                     (d / "data").string()};
                 },
                 "cannot read the script /dev/zero: it is a device"},
        BadValue{"ScriptIsAPipe",
                 [](const fs::path& d) {
                     ::mkfifo((d / "pipe").c_str(), 0644);
                     // Nobody opens the pipe for writing, so a plain blocking open for reading
                     // would hang until RunGame's deadline kills the game, giving exit code -1
                     // instead of 2.
                     return Script(d / "pipe");
                 },
                 "it is a pipe"},
        BadValue{"ScriptIsMissing", [](const fs::path& d) { return Script(d / "none.script"); },
                 "none.script: No such file or directory"},
        BadValue{"ScriptLineTooLong",
                 [](const fs::path& d) {
                     // The first line is short, so the reported number must be 2; the second has 5
                     // + 5000 = 5005 bytes, over the 4096 allowed.
                     return Script(
                         Written(d / "long.script", "wait 1\nwait " + std::string(5000, '1') + "\n"));
                 },
                 "line 2: the line is longer than 4096 bytes"},
        BadValue{"ScriptTooLarge",
                 [](const fs::path& d) {
                     // Each added line is 34 bytes, far below the line limit, so only the total
                     // size can be at fault. With a limit of 1048576 the loop stops after 30841
                     // lines, at 1048594 bytes.
                     std::string text;
                     while (text.size() <= MaxScriptBytes) text += "# a comment line, again and again\n";
                     return Script(Written(d / "large.script", text));
                 },
                 "it is larger than 1048576 bytes"},
        BadValue{"ScriptEchoesEscapedBytes",
                 [](const fs::path& d) { return Script(Written(d / "esc.script", "wait \x1b[2J\x07\n")); },
                 "not '\\x1b[2J\\x07'"},
        BadValue{"ScriptNameIsEscaped", [](const fs::path& d) { return Script(d / "red\x1b[31m.script"); },
                 "red\\x1b[31m.script"},
        BadValue{"EmptyScript",
                 [](const fs::path&) {
                     // RunGame uses no shell, so the empty string reaches the game as an argument
                     // of its own.
                     return std::vector<std::string>{"--headless", "--script", ""};
                 },
                 "--script \"\": the value is empty"},
        BadValue{"OptionValueIsEscaped",
                 [](const fs::path&) {
                     return std::vector<std::string>{"--headless", "--autoplay", "--until-stage", "1\x1b[2J"};
                 },
                 "Value 1\\x1b[2J not in range"},
        BadValue{"EmptyDataDir",
                 [](const fs::path&) {
                     return std::vector<std::string>{"--headless", "--autoplay", "--until-stage",
                                                     "1",          "--data-dir", ""};
                 },
                 "--data-dir \"\": the value is empty"},
        BadValue{"DataDirIsAFile",
                 [](const fs::path& d) {
                     // The name itself holds an escape byte, so this row checks both the refusal
                     // of a regular file and the escaping of its path.
                     Written(d / "plain\x1b[1m", "x");
                     return std::vector<std::string>{"--headless",    "--autoplay",
                                                     "--until-stage", "1",
                                                     "--data-dir",    (d / "plain\x1b[1m").string()};
                 },
                 "plain\\x1b[1m\": it is not a directory"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brindle
