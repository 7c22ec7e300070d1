// brindle-chunks [--out PATH]: writes the complexity report of every five-tile chunk.

#include <iostream>
#include <string>

#include "cli/command_line.h"
#include "engine/context/context.h"
#include "generation/chunk_complexity.h"

int main(int argc, char** argv) {
    // The stage tables and stores live in the session of an engine context.
    brindle::engine::Context context;
    CLI::App app("Writes one rating line per five-tile chunk.", "brindle-chunks");
    brindle::cli::Prepare(app);
    std::string out = brindle::GenerateAllC::DefaultReportPath;
    app.add_option("--out", out, "the report file (default " + out + ")")
        ->type_name("PATH")
        ->check([](const std::string& path) {
            return path.empty() ? std::string("needs a path") : std::string();
        });
    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);
    if (!brindle::GenerateAllC::Generate(out)) {
        std::cerr << "brindle-chunks: could not write " << out << "\n";
        return 1;
    }
    return 0;
}
