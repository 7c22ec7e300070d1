#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/core/printable.h"
#include "version/version.h"

namespace brindle::cli {
namespace {

// CLI11 moves a description to the next line when the option's name is wider than the first column;
// a long name here only pushes its own description to the right.
class OneLineFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* opt, bool isPositional) const override {
        std::string line = "  " + make_option_name(opt, isPositional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        if (!description.empty()) {
            line.resize(std::max(line.size() + 2, get_column_width()), ' ');
            line += description;
        }
        return line + "\n";
    }
};

bool KnowsOption(const CLI::App& app, const std::string& name) {
    if (app.get_option_no_throw(name) != nullptr) return true;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        if (KnowsOption(*sub, name)) return true;
    return false;
}

// CLI11 checks required arguments before it looks for unknown ones, so "--nope" alone would be
// answered with "--from is required": the unknown option is the mistake to name.
const char* FirstUnknownOption(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view token = argv[i];
        if (token == "--") break;
        if (token.size() < 2 || token[0] != '-' || std::isdigit(static_cast<unsigned char>(token[1])))
            continue;
        const std::string name(token.starts_with("--") ? token.substr(0, token.find('='))
                                                       : token.substr(0, 2));
        if (!KnowsOption(app, name)) return argv[i];
    }
    return nullptr;
}

}  // namespace

void Prepare(CLI::App& app) {
    auto formatter = std::make_shared<OneLineFormatter>();
    formatter->column_width(34);
    app.formatter(formatter);
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", app.get_name() + " " + std::string(GameVersion),
                         "print the version and exit");
}

ParseOutcome Parse(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, app.help()};
    } catch (const CLI::CallForVersion& e) {
        return {false, 0, std::string(e.what()) + "\n"};
    } catch (const CLI::RequiredError& e) {
        if (const char* unknown = FirstUnknownOption(app, argc, argv))
            return UsageError(app, std::string("The following argument was not expected: ") + unknown);
        return UsageError(app, e.what());
    } catch (const CLI::ParseError& e) {
        return UsageError(app, e.what());
    }
    return {};
}

ParseOutcome UsageError(const CLI::App& app, std::string_view message) {
    const std::string& name = app.get_name();
    // The parser's messages quote what was typed: no escape sequence of it reaches the terminal.
    std::string shown;
    for (std::size_t at = 0; at <= message.size();) {
        const std::size_t end = std::min(message.find('\n', at), message.size());
        if (at > 0) shown += '\n';
        shown += core::Escaped(message.substr(at, end - at));
        at = end + 1;
    }
    return {false, UsageExitCode, name + ": " + shown + "\nRun '" + name + " --help' to see the options.\n"};
}

int Report(const ParseOutcome& outcome) {
    std::fputs(outcome.text.c_str(), outcome.exitCode == 0 ? stdout : stderr);
    return outcome.exitCode;
}

}  // namespace brindle::cli
