#include "engine/platform/data_directory.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace brindle::platform {
namespace {

// Process-wide by nature: one data directory a process, claimed with its lock before any game runs.
std::filesystem::path& Current() {
    static std::filesystem::path path = DefaultDataDirectory();
    return path;
}

std::filesystem::path AbsoluteEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

// Folders the system owns, with everything below them.
constexpr std::array<std::string_view, 12> SystemTrees = {
    "/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32", "/proc", "/sbin", "/sys", "/usr"};
// Shared folders whose own subfolders may well be the player's (/home/NAME, /run/user/ID, /tmp/x).
constexpr std::array<std::string_view, 10> SharedFolders = {"/home", "/media", "/mnt", "/opt", "/root",
                                                            "/run",  "/srv",   "/tmp", "/var", "/var/tmp"};

std::string Judge(const std::filesystem::path& absolute) {
    const std::string path = absolute.lexically_normal().string();
    const std::string_view trimmed =
        path.size() > 1 && path.back() == '/' ? std::string_view(path).substr(0, path.size() - 1) : path;
    if (trimmed == "/") return "it is the root folder";
    auto within = [&](std::string_view tree) {
        return trimmed == tree || (trimmed.starts_with(tree) && trimmed[tree.size()] == '/');
    };
    for (const std::string_view tree : SystemTrees)
        if (within(tree)) return "it is a system folder";
    for (const std::string_view shared : SharedFolders)
        if (trimmed == shared) return "it is a folder the system shares";
    return {};
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (const std::filesystem::path xdg = AbsoluteEnvironment("XDG_DATA_HOME"); !xdg.empty())
        return xdg / "brindle";
    if (const std::filesystem::path home = AbsoluteEnvironment("HOME"); !home.empty())
        return home / ".local" / "share" / "brindle";
    return {};
}

std::string SystemFolderRefusal(const std::filesystem::path& directory) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, ec);
    if (ec) return {};
    if (std::string why = Judge(absolute); !why.empty()) return why;
    // A link such as /lib -> usr/lib, or one of the player's own that leads into /etc.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? std::string() : Judge(resolved);
}

const std::filesystem::path& DataDirectory() {
    return Current();
}

void SetDataDirectory(std::filesystem::path path) {
    Current() = std::move(path);
}

}  // namespace brindle::platform
