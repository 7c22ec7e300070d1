// brindle-icon --out DIR --name NAME [--size N]...: writes DIR/NxN/apps/NAME.png for every size, the
// layout of an icon theme folder such as share/icons/hicolor.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "art/icon.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
    CLI::App app("Writes the game's icon as PNG files in an icon theme's layout.", "brindle-icon");
    brindle::cli::Prepare(app);
    std::string outDir;
    std::string name;
    // Sizes given with --size replace this whole list instead of adding to it: one --size 96
    // writes a single file.
    std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    app.add_option("--out", outDir, "the theme folder (created when missing)")->required()->type_name("DIR");
    app.add_option("--name", name, "the icon's name, the desktop file's Icon key")
        ->required()
        ->type_name("NAME");
    app.add_option("--size", sizes, "a size in pixels, 16 to 1024 (may repeat)")
        ->type_name("N")
        ->check(brindle::cli::Quiet(CLI::Range(16, 1024)));
    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);

    for (const int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(outDir) / folder / "apps";
        // The error_code overload reports a failure here instead of throwing; a folder that
        // already exists is no error. The result is tested further down, together with the write.
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::filesystem::path file = dir / (name + ".png");
        const brindle::render::TextureDesc icon = brindle::art::MakeIcon(size);
        // A folder error is tested first, so no write is tried without the folder. The last
        // argument is the row length in bytes, four per pixel: 192 at size 48. The first failure
        // ends the run, and the sizes already written stay on disk.
        if (error || stbi_write_png(file.c_str(), icon.width, icon.height, 4, icon.pixels.data(),
                                    icon.width * 4) == 0) {
            std::fprintf(stderr, "brindle-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
