/*
 * Puts a file's mode and the current time into words for log lines and file names.
 */
#include "engine/platform/stored_file.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>

namespace brindle::platform {

const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    // Holds only for a mode from lstat, as stat follows links.
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

std::string UtcFileStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 16 characters and a terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace brindle::platform
