/*
 * Locates the game's installed files relative to the running executable, and looks fonts up there
 * before a system folder.
 */
#include "engine/platform/install_layout.h"

#include <system_error>

namespace brindle::platform {

std::filesystem::path ExecutableDirectory() {
#ifdef __EMSCRIPTEN__
    // The browser's file system is laid out as an install: the data package fills /share/brindle.
    return "/bin";
#else
    std::error_code error;
    // The link names the running binary whatever the working folder is.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
#endif
}

std::filesystem::path GameFilesDirectory() {
    const std::filesystem::path bin = ExecutableDirectory();
    if (bin.empty()) return {};
    // An executable in /opt/x/bin gives /opt/x/share/brindle.
    return bin.parent_path() / "share" / "brindle";
}

std::filesystem::path FindFontIn(const std::filesystem::path& name,
                                 const std::vector<std::filesystem::path>& folders) {
    // A name with a folder in it, such as fonts/a.ttf, is returned as given, without a search.
    if (name.has_parent_path() || folders.empty()) return name;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
    }
    // Found nowhere: this path was already tried, so callers must expect a missing file.
    return folders.back() / name;
}

std::filesystem::path FindFont(const std::filesystem::path& name) {
    std::vector<std::filesystem::path> folders;
    if (const std::filesystem::path installed = GameFilesDirectory(); !installed.empty())
        folders.push_back(installed / "fonts");
    // Last, so an installed font of the same name wins.
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return FindFontIn(name, folders);
}

}  // namespace brindle::platform
