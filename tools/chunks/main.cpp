// brindle-chunks [--out PATH]: writes the complexity report of every five-tile chunk.

#include <iostream>
#include <string>
#include <string_view>

#include "generation/chunk_complexity.h"

namespace {

constexpr std::string_view Usage =
    "usage: brindle-chunks [--out PATH]\n"
    "  writes one rating line per five-tile chunk (default Assets/Build/all.txt)\n";

int Fail(const std::string& message) {
    std::cerr << "brindle-chunks: " << message << "\n" << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = brindle::GenerateAllC::DefaultReportPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--out") {
            if (i + 1 >= argc) return Fail("--out needs a path");
            out = argv[++i];
        } else if (arg.starts_with("--out=")) {
            out = std::string(arg.substr(6));
        } else {
            return Fail("unknown argument '" + std::string(arg) + "'");
        }
        if (out.empty()) return Fail("--out needs a path");
    }
    if (!brindle::GenerateAllC::Generate(out)) {
        std::cerr << "brindle-chunks: could not write " << out << "\n";
        return 1;
    }
    return 0;
}
