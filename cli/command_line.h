#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace brindle::cli {

inline constexpr int UsageExitCode = 2;

// What a parse asks for: go on with the program, or print `text` and exit with `exitCode`
// (0 for --help and --version on stdout, 2 for a usage error on stderr).
struct ParseOutcome {
    bool proceed = true;
    int exitCode = 0;
    std::string text;
};

// Gives `app` the shared conventions: --version, and help that keeps every option on one line.
void Prepare(CLI::App& app);

// `check` without its own text in the help: the option's description states the rule, so the help
// line stays short ("--stage N  the stage the run starts on, 0 to 499").
inline CLI::Validator Quiet(CLI::Validator check) {
    return check.description("");
}

// Parses the command line; CLI11's own errors become UsageError().
ParseOutcome Parse(CLI::App& app, int argc, const char* const* argv);

// "NAME: message" and the hint to run NAME --help, with exit code 2.
ParseOutcome UsageError(const CLI::App& app, std::string_view message);

// Prints the outcome's text where it belongs and returns its exit code.
int Report(const ParseOutcome& outcome);

}  // namespace brindle::cli
