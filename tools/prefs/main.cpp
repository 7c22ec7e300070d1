// brindle-prefs: prints and edits the stored preferences, so a tester can prepare a player's state.
//   brindle-prefs [--data-dir DIR] dump
//   brindle-prefs [--data-dir DIR] get KEY
//   brindle-prefs [--data-dir DIR] set [--int|--float|--string] KEY VALUE
//   brindle-prefs [--data-dir DIR] delete KEY
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "cli/data_directory.h"
#include "engine/core/printable.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/data_directory_lock.h"
#include "engine/prefs/preference_store.h"

namespace {

using brindle::prefs::PreferenceStore;
using Type = PreferenceStore::ValueType;

// Exit codes: 2 for arguments the command cannot take, 1 when the data is not there or cannot be
// read or stored.
constexpr int UsageError = 2;
constexpr int Missing = 1;

// A usage error (a value the command cannot take) also points to --help, as the parser's own do.
int Fail(const std::string& message, int code = UsageError) {
    // Returns the code it was given, so a caller can print and leave in one statement.
    std::fprintf(stderr, "brindle-prefs: %s\n%s", message.c_str(),
                 code == UsageError ? "Run 'brindle-prefs --help' to see the options.\n" : "");
    return code;
}

// The names match the flags of set, so a dump line shows which of --int, --float and --string
// keeps the key's type.
const char* TypeName(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
        case Type::None:
            break;
    }
    return "none";
}

// Gives a value as text for dump and get. A key that is not stored gives an empty string, the same
// as a stored empty one, so callers that must tell them apart ask the store first.
std::string Text(const PreferenceStore& store, const std::string& key) {
    switch (store.TypeOf(key)) {
        case Type::Int:
            return std::to_string(store.GetInt(key));
        case Type::Float: {
            std::ostringstream out;
            // Nine significant digits are enough for the text to read back as the same float; the
            // default six are not. A stored 0.1 therefore prints as 0.100000001.
            out.precision(std::numeric_limits<float>::max_digits10);
            out << store.GetFloat(key);
            return out.str();
        }
        case Type::String:
            return store.GetString(key);
        case Type::None:
            break;
    }
    return {};
}

// Takes the text only when the whole of it is a decimal number that fits an int. On failure value
// is left as it was.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so 12abc leaves end at the a and is
    // refused. 3000000000 parses but lies above the int range, and a number too large even for
    // long long sets errno, which is why errno is cleared before the call.
    if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // The words inf and nan parse to the end without an error, so the finite test is what refuses
    // them. A number too large for a float, such as 1e50, sets errno.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Checks the key, settles the type, then parses before storing, so a refused value leaves the
// stored one as it was. Wanted is None when no type flag was given.
int Set(PreferenceStore& store, const std::string& key, const std::string& value, Type wanted) {
    if (key.empty() || key.size() > PreferenceStore::MaxKeyBytes) return Fail("KEY must be 1 to 1024 bytes");
    // A key keeps the type it has unless told otherwise: the game reads each key as one type only.
    Type type = wanted != Type::None ? wanted : store.TypeOf(key);
    // A new key without a flag is an int: setting it to 0.5 fails at the decimal point, and the
    // message names --float.
    if (type == Type::None) type = Type::Int;
    switch (type) {
        case Type::Int: {
            int parsed = 0;
            if (!ParseInt(value, parsed))
                return Fail("'" + brindle::core::Escaped(value) +
                            "' is not a whole number (use --string or --float)");
            store.SetInt(key, parsed);
            break;
        }
        case Type::Float: {
            float parsed = 0.0f;
            if (!ParseFloat(value, parsed))
                return Fail("'" + brindle::core::Escaped(value) + "' is not a number");
            store.SetFloat(key, parsed);
            break;
        }
        case Type::String:
            if (value.size() > PreferenceStore::MaxStringBytes) return Fail("VALUE is longer than 1 MiB");
            store.SetString(key, value);
            break;
        case Type::None:
            break;
    }
    // Asks the store which type it now holds for the key. Another type than the chosen one means
    // the value was not taken; that exits 1, as the arguments themselves were fine.
    if (store.TypeOf(key) != type)
        return Fail("could not store '" + brindle::core::Escaped(key) + "'", Missing);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app(
        "Prints and edits the stored preferences (prefs.sqlite3 in the data directory). A running game\n"
        "keeps its own copy of the store in memory: it sees a change made here only when it starts again,\n"
        "and while it runs it holds the data directory, so this tool waits briefly and then gives up.",
        "brindle-prefs");
    brindle::cli::Prepare(app);
    std::string dataDir;
    brindle::cli::AddDataDirOption(app, dataDir,
                                   "the game's data directory (default: $XDG_DATA_HOME/brindle)");
    // Captured by reference because the text is made when the help is printed, by which time
    // --data-dir may have filled the string.
    app.footer([&dataDir] { return brindle::cli::DataDirFooter(dataDir); });
    // Exactly one subcommand has to be given, so one of the four pointers below tests true after
    // parsing.
    app.require_subcommand(1);
    CLI::App* dump = app.add_subcommand("dump", "one line per key: KEY TYPE VALUE, sorted by key");
    CLI::App* get = app.add_subcommand("get", "print the value of KEY (exit 1 when it is not stored)");
    CLI::App* set = app.add_subcommand(
        "set", "store VALUE under KEY, as the type the key already has (an int for a new key) unless told");
    CLI::App* del = app.add_subcommand("delete", "remove KEY (nothing happens when it is not stored)");
    std::string key;
    std::string value;
    // The three commands share one key variable, which works because only one of them can run.
    get->add_option("KEY", key)->required();
    del->add_option("KEY", key)->required();
    set->add_option("KEY", key)->required();
    set->add_option("VALUE", value)->required();
    bool asInt = false;
    bool asFloat = false;
    bool asString = false;
    auto* intFlag = set->add_flag("--int", asInt, "store a whole number");
    auto* floatFlag = set->add_flag("--float", asFloat, "store a number");
    auto* stringFlag = set->add_flag("--string", asString, "store text");
    // The exclusions work both ways, so these three pairs let at most one type flag through.
    intFlag->excludes(floatFlag)->excludes(stringFlag);
    floatFlag->excludes(stringFlag);

    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);

    const brindle::cli::DataDirChoice choice = brindle::cli::ChooseDataDir(app, dataDir);
    if (!choice.outcome.proceed) return brindle::cli::Report(choice.outcome);
    const std::filesystem::path& directory = choice.path;
    std::error_code ec;
    // Only the reading commands stop here; set and delete go on to claim and open the folder. With
    // the error_code overload, a path that cannot be examined also ends as a missing folder
    // instead of an exception.
    if ((*dump || *get) && !std::filesystem::is_directory(directory, ec))
        return Fail("there is no data directory \"" + brindle::core::Escaped(directory.string()) +
                        "\"; nothing is stored",
                    Missing);
    // Held until the tool ends, so no game writes the store while this tool reads or writes it.
    brindle::platform::DataDirectoryClaim claim = brindle::platform::ClaimDataDirectory(
        directory, brindle::platform::ToolLockWait,
        (*dump || *get) ? brindle::platform::ClaimMode::Read : brindle::platform::ClaimMode::Write);
    // The claim brings its own exit code, which is passed on unchanged.
    if (!claim.Ok()) {
        std::fprintf(stderr, "brindle-prefs: %s\n", claim.message.c_str());
        return claim.exitCode;
    }
    // Declared after the claim and so destroyed before it: the store is gone by the time the
    // folder is released.
    PreferenceStore store;
    if (*dump || *get) {
        // Reading writes nothing: no folder or store is made, and damage is reported, not moved aside.
        std::string why;
        const PreferenceStore::Inspection read = store.Inspect(directory, why);
        // Both failures exit 1; only a missing store adds that nothing is stored, since a damaged
        // one may well hold data.
        if (read == PreferenceStore::Inspection::Missing) return Fail(why + "; nothing is stored", Missing);
        if (read != PreferenceStore::Inspection::Read) return Fail(why, Missing);
    } else if (!store.TryOpen(directory)) {
        return Fail("cannot open " + brindle::core::Escaped((directory / PreferenceStore::FileName).string()),
                    Missing);
    }

    // From here on failures are kept in code instead of returned at once, so that the store is
    // closed on each path.
    int code = 0;
    if (*dump) {
        for (const std::string& k : store.Keys())
            std::printf("%s %s %s\n", k.c_str(), TypeName(store.TypeOf(k)), Text(store, k).c_str());
    } else if (*get) {
        // Needed because Text would print an empty line for a missing key, as it does for a stored
        // empty string.
        if (!store.HasKey(key)) {
            code = Fail("'" + brindle::core::Escaped(key) + "' is not stored", Missing);
        } else {
            std::printf("%s\n", Text(store, key).c_str());
        }
    } else if (*set) {
        // At most one flag is set, so the order of the tests does not matter. None tells Set to
        // keep the key's present type.
        const Type wanted = asInt ? Type::Int : asFloat ? Type::Float : asString ? Type::String : Type::None;
        code = Set(store, key, value, wanted);
    } else if (*del) {
        // The code stays 0 whether or not the key was stored.
        store.DeleteKey(key);
    }
    // Closes while the claim is still held, before another process can take the folder.
    store.Close();
    return code;
}
