/*
 * Builds the configuration by laying at most one file over the compiled-in text. Current() loads
 * it on the first call and keeps it in a static slot until Reload() empties that. Load() walks
 * SearchPath() and stops at the first file that ReadSmallFile() reads and Parse() accepts. A
 * rejected file costs a warning and changes nothing, so values from two files never mix.
 */
#include "services/platform/deployment_config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/install_layout.h"
#include "engine/platform/stored_file.h"

namespace brindle {
namespace {

std::unique_ptr<DeploymentConfig>& Slot() {
    static std::unique_ptr<DeploymentConfig> config;
    return config;
}

// False when the file is missing (with `error` empty: nothing to say), not a regular file (a folder, a
// pipe, a device, even behind a link: never opened, so a pipe cannot hold up the start), unreadable or
// too large to be a config.
bool ReadSmallFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only ENOENT stays silent. A path that runs through a plain file (ENOTDIR) or a folder
        // without access (EACCES) gives its reason, which Load() logs.
        if (errno != ENOENT) error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = std::string("it is ") + platform::FileKind(info.st_mode) + ", not a file";
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // 65536 bytes still pass, 65537 do not.
    if (ec || size > DeploymentConfig::MaxFileBytes) {
        error =
            ec ? ec.message() : "larger than " + std::to_string(DeploymentConfig::MaxFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has its failbit set and ends here.
    if (!in.good() && !in.eof()) {
        error = "cannot read it";
        return false;
    }
    return true;
}

DeploymentConfig Load() {
    DeploymentConfig config;
    std::string error;
    // On failure the fields stay empty and the search below still runs, so a file can fill them.
    if (!DeploymentConfig::Parse(DefaultConfigText(), config, error))
        core::LogError("DeploymentConfig: the compiled-in config.json is broken: " + error);
    for (const std::filesystem::path& path : DeploymentConfig::SearchPath()) {
        std::string text;
        // A missing file leaves the error as it was, so without this it would be logged with the
        // previous file's reason.
        error.clear();
        if (!ReadSmallFile(path, text, error)) {
            if (!error.empty())
                core::LogWarning("DeploymentConfig: skipped " + core::Escaped(path.string()) + ": " + error);
            continue;
        }
        if (!DeploymentConfig::Parse(text, config, error)) {
            core::LogWarning("DeploymentConfig: skipped " + core::Escaped(path.string()) + ": " + error);
            continue;
        }
        config.source = path;
        break;
    }
    return config;
}

// A missing key counts as success and leaves the output alone, which is how a field keeps the
// value it had before.
bool ReadField(const nlohmann::json& object, const char* key, std::string& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// The reference holds until Reload(), which destroys the object behind it; the next call then
// reads the files again.
const DeploymentConfig& DeploymentConfig::Current() {
    std::unique_ptr<DeploymentConfig>& config = Slot();
    if (!config) config = std::make_unique<DeploymentConfig>(Load());
    return *config;
}

void DeploymentConfig::Reload() {
    Slot().reset();
}

// At most one user folder is listed: an absolute XDG_CONFIG_HOME rules out the one under HOME,
// even when it holds no config.json.
std::vector<std::filesystem::path> DeploymentConfig::SearchPath() {
    std::vector<std::filesystem::path> paths;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Relative values are to be ignored, as the desktop's base-directory rules say.
    if (configHome && configHome[0] == '/') {
        paths.push_back(std::filesystem::path(configHome) / "brindle" / "config.json");
    } else if (home && home[0] == '/') {
        paths.push_back(std::filesystem::path(home) / ".config" / "brindle" / "config.json");
    }
    // An installed game never reads the checkout it was built from: the path would name the build
    // machine's folders.
    if (const std::filesystem::path files = platform::GameFilesDirectory(); !files.empty())
        paths.push_back(files / "config.json");
    return paths;
}

bool DeploymentConfig::Parse(std::string_view text, DeploymentConfig& base, std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Fields are read into a copy, so a good "store_page" followed by a number in "leaderboards"
    // leaves the base without the new page.
    DeploymentConfig read = base;
    if (!ReadField(json, "store_page", read.storePage, error) ||
        !ReadField(json, "privacy_page", read.privacyPage, error)) {
        return false;
    }
    if (const auto boards = json.find("leaderboards"); boards != json.end()) {
        if (!boards->is_object()) {
            error = "\"leaderboards\" is not an object";
            return false;
        }
        if (!ReadField(*boards, "stage_reached", read.stageReachedLeaderboard, error) ||
            !ReadField(*boards, "stars_collected", read.starsCollectedLeaderboard, error) ||
            !ReadField(*boards, "crowns_collected", read.crownsCollectedLeaderboard, error)) {
            return false;
        }
    }
    base = std::move(read);
    return true;
}

}  // namespace brindle
