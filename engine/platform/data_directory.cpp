#include "engine/platform/data_directory.h"

#include <cstdlib>

namespace brindle::platform {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path path = DefaultDataDirectory();
    return path;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "brindle";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "brindle";
    }
    return std::filesystem::current_path() / "brindle-data";
}

const std::filesystem::path& DataDirectory() {
    return Current();
}

void SetDataDirectory(std::filesystem::path path) {
    Current() = std::move(path);
}

}  // namespace brindle::platform
