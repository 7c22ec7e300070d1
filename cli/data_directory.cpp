/*
 * Settles which data directory a program uses and words the answer when none will do.
 * AddDataDirOption registers the option, and after the parse ChooseDataDir either hands a given
 * value to CheckGivenDataDir or falls back to the platform's default. A refusal comes back as an
 * empty path beside an outcome that stops the program. Both functions ask the app how often the
 * option was given, so they need the app it was added to, already parsed.
 */
#include "cli/data_directory.h"

#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/data_directory_lock.h"

namespace brindle::cli {
namespace {

constexpr const char* Option = "--data-dir";

// One line, no hint to --help: nothing about the options is wrong.
ParseOutcome NoDefault(const CLI::App& app) {
    return {false, platform::DataDirectoryUnusableExit,
            app.get_name() +
                ": there is no data directory: HOME is not set (or not an absolute path); give one with "
                "--data-dir DIR\n"};
}

}  // namespace

CLI::Option* AddDataDirOption(CLI::App& app, std::string& value, const std::string& description) {
    return app.add_option(Option, value, description)->type_name("DIR");
}

DataDirChoice CheckGivenDataDir(const CLI::App& app, const std::string& value) {
    if (app.count(Option) == 0) return {};
    // An empty value would quietly mean the player's own folder.
    if (value.empty())
        return {{},
                UsageError(app, "--data-dir \"\": the value is empty; give a path, or leave the option out")};
    // An empty reason means the folder is accepted. The typed value goes in as it is, because
    // UsageError escapes the whole message.
    if (const std::string why = platform::SystemFolderRefusal(value); !why.empty()) {
        return {{},
                UsageError(app, "--data-dir \"" + value + "\": " + why +
                                    ", not a place for the game's data; give a folder of your own")};
    }
    return {value, {}};
}

DataDirChoice ChooseDataDir(const CLI::App& app, const std::string& value) {
    if (app.count(Option) > 0) return CheckGivenDataDir(app, value);
    const std::filesystem::path path = platform::DefaultDataDirectory();
    if (path.empty()) return {{}, NoDefault(app)};
    // $XDG_DATA_HOME=/ would put the data straight into a system folder.
    if (const std::string why = platform::SystemFolderRefusal(path); !why.empty()) {
        // This outcome is put together without UsageError, so the path has to be escaped here.
        return {{},
                {false, platform::DataDirectoryUnusableExit,
                 app.get_name() + ": the default data directory \"" + core::Escaped(path.string()) +
                     "\" cannot be used: " + why + "; give one with --data-dir DIR\n"}};
    }
    return {path, {}};
}

// An empty value stands for the default here, unlike in CheckGivenDataDir.
std::string DataDirFooter(const std::string& value) {
    const std::filesystem::path path =
        value.empty() ? platform::DefaultDataDirectory() : std::filesystem::path(value);
    return "Data directory: " + (path.empty() ? std::string("none (HOME is not set; give --data-dir DIR)")
                                              : core::Escaped(path.string()));
}

}  // namespace brindle::cli
