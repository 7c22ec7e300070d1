#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "cli/command_line.h"

namespace brindle::cli {

// --data-dir DIR, as every executable that keeps or reads stored data takes it.
CLI::Option* AddDataDirOption(CLI::App& app, std::string& value, const std::string& description);

// The data directory a parsed command line names, checked alike in every executable. `outcome` says
// go on, or carries one line and exit code 2: --data-dir given empty (never "the default"), or naming
// the root or a system folder; or, without --data-dir, no default because HOME is not set.
struct DataDirChoice {
    std::filesystem::path path;
    ParseOutcome outcome;
};
DataDirChoice ChooseDataDir(const CLI::App& app, const std::string& value);

// For a program with a default of its own (a temporary folder): only a given --data-dir is checked;
// `path` stays empty when the option was left out.
DataDirChoice CheckGivenDataDir(const CLI::App& app, const std::string& value);

// The data directory as the help's footer shows it.
std::string DataDirFooter(const std::string& value);

}  // namespace brindle::cli
