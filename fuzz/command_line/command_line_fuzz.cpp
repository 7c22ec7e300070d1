// Any bytes as the game's command line (NUL separates the arguments): no crash, no hang, no unbounded
// allocation, and nothing touches the disk. The parse either gives options a mode can run with (a
// checked data directory, stages in range) or one message for the user, ending in a newline, with
// exit code 0 (help, version) or 2, and no raw control byte of what was typed in it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/context/context.h"
#include "state/level.h"

namespace {

constexpr std::size_t MaxArguments = 64;

void Prepare() {
    static const bool ready = [] {
        // Outside the filesystem's real folders: the default data directory must still exist as a name.
        ::setenv("HOME", "/nonexistent/brindle-fuzz-home", 1);
        ::unsetenv("XDG_DATA_HOME");
        // The options read the stage tables, which live in a context's session.
        static brindle::engine::Context* context = new brindle::engine::Context();
        (void)context;
        return true;
    }();
    (void)ready;
}

bool Printable(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\n') || b == 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Prepare();
    std::vector<std::string> args = {"brindle"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() <= MaxArguments; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() && args.size() <= MaxArguments) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    const brindle::ParsedOptions parsed = brindle::ParseOptions(static_cast<int>(args.size()), argv.data());
    if (parsed.options) {
        const brindle::AppOptions& o = *parsed.options;
        if (parsed.exitCode != 0 || o.dataDir.empty()) __builtin_trap();
        if (o.stage < 0 || o.stage > brindle::Level::LevelMax) __builtin_trap();
        if (o.mode == brindle::AppMode::HeadlessAutoplay && o.untilStage <= o.stage) __builtin_trap();
        return 0;
    }
    if (parsed.exitCode != 0 && parsed.exitCode != brindle::UsageExitCode) __builtin_trap();
    if (parsed.message.empty() || parsed.message.back() != '\n') __builtin_trap();
    // Help and version print our own text; a usage error quotes the user's, escaped.
    if (parsed.exitCode != 0 && !Printable(parsed.message)) __builtin_trap();
    return 0;
}
