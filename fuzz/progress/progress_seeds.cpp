// fuzz-progress-seeds DIR: writes save files of a few shapes into DIR as the fuzzer's first corpus.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "progress/progress_serializer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-progress-seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::vector<std::vector<brindle::ProgressStatusRecord>> shapes(3);
    shapes[1].emplace_back(7, std::array<bool, 3>{true, false, true}, false);
    for (int level = 450; level < 500; ++level) {
        shapes[2].emplace_back(level, std::array<bool, 3>{level % 2 == 0, true, level % 3 == 0},
                               level % 5 == 0);
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::vector<std::uint8_t> bytes = brindle::ProgressSerializer().Serialize(shapes[i]);
        std::ofstream out(dir / ("ours-" + std::to_string(i) + ".sav"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // And cut short, as a crash of the machine or a full disk of another writer leaves one.
        std::ofstream cut(dir / ("ours-" + std::to_string(i) + "-cut.sav"), std::ios::binary);
        cut.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size() * 2 / 3));
    }
    return 0;
}
