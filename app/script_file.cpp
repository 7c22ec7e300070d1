#include "app/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/printable.h"
#include "engine/platform/stored_file.h"

namespace brindle {
namespace {

// Empty on success, else why the file cannot be a script.
std::string ReadBounded(const std::filesystem::path& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string error;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = std::string("it is ") + platform::FileKind(info.st_mode);
    }
    char chunk[4096];
    while (error.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("read failed: ") + std::strerror(errno);
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<std::size_t>(n) > MaxScriptBytes) {
            error = "it is larger than " + std::to_string(MaxScriptBytes) + " bytes";
        } else {
            text.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return error;
}

}  // namespace

ParsedScript ParseScriptText(std::string_view text) {
    int longLine = 0;
    std::size_t parsedBytes = text.size();
    int number = 1;
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end - start > MaxScriptLineBytes) {
            longLine = number;
            parsedBytes = start;
            break;
        }
        start = end + 1;
    }
    std::istringstream in{std::string(text.substr(0, parsedBytes))};
    ParsedScript script = ParseScript(in);
    if (script.Ok() && longLine > 0) {
        script.errorLine = longLine;
        script.error = "the line is longer than " + std::to_string(MaxScriptLineBytes) + " bytes";
    }
    return script;
}

bool ReadScriptFile(const std::filesystem::path& path, ParsedScript& script) {
    const std::string shown = core::Escaped(path.string());
    std::string text;
    if (const std::string error = ReadBounded(path, text); !error.empty()) {
        std::fprintf(stderr, "brindle: cannot read the script %s: %s\n", shown.c_str(), error.c_str());
        return false;
    }
    script = ParseScriptText(text);
    if (!script.Ok()) {
        std::fprintf(stderr, "brindle: %s line %d: %s\n", shown.c_str(), script.errorLine,
                     core::Escaped(script.error).c_str());
        return false;
    }
    return true;
}

}  // namespace brindle
