/*
 * Makes uniquely named temporary folders that carry the process id, and removes them again. The
 * first TempDirectory of a process also sweeps out folders whose process no longer exists. The
 * destructor and the sweep share RemoveAll(), which restores the owner's rights before deleting
 * and ignores errors.
 */
#include "tests/support/temp_directory.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/prefs/preference_store.h"

namespace brindle::test_support {
namespace {

namespace fs = std::filesystem;

// brindle-test-<pid>-<label>-XXXXXX
constexpr std::string_view Prefix = "brindle-test-";

void RemoveAll(const fs::path& path) {
    std::error_code ignored;
    // A test may have taken away the owner's rights (unreadable save folders); give them back first.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it =
             fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ignored);
         !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // The rights come back before the iterator steps on and enters the folder. Links are left
        // out because changing permissions follows them and would alter the target.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ignored);
}

// The name must start with Prefix. "brindle-test-123-prefs-ab12cd" leaves "123-prefs-ab12cd",
// which gives pid 123 with a '-' behind it; a name that does not parse counts as not gone and is
// kept.
bool ProcessIsGone(std::string_view name) {
    name.remove_prefix(Prefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || *end != '-' || pid <= 0) return false;
    // Signal 0 sends nothing and only tests for the process. Just ESRCH means gone: EPERM would
    // mean it runs under another user.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

TempDirectory::TempDirectory(std::string_view label) {
    // A static local is initialised once, so only the first TempDirectory of the process sweeps.
    static const int swept = RemoveLeftovers();
    (void)swept;
    std::string pattern = (fs::temp_directory_path() / (std::string(Prefix) + std::to_string(::getpid()) +
                                                        "-" + std::string(label) + "-XXXXXX"))
                              .string();
    // mkdtemp() replaces the XXXXXX in place, so afterwards the pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror(("TempDirectory: cannot make " + pattern).c_str());
        std::abort();
    }
    _path = pattern;
}

TempDirectory::~TempDirectory() {
    // A store left open on a removed file could not fold its log at its next close.
    prefs::CloseStoreIn(_path);
    RemoveAll(_path);
}

int TempDirectory::RemoveLeftovers() {
    std::error_code error;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(Prefix) || !ProcessIsGone(name)) continue;
        RemoveAll(entry.path());
        ++removed;
    }
    return removed;
}

}  // namespace brindle::test_support
