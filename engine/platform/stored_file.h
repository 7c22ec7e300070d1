#pragma once

#include <sys/types.h>

#include <string>

namespace brindle::platform {

// What a path that should be a regular file is instead, for log lines: "a directory", "a pipe", ...
const char* FileKind(mode_t mode);

// The UTC time as it goes into the names of files moved aside: 20261224T165500Z.
std::string UtcFileStamp();

}  // namespace brindle::platform
