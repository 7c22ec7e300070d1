// fuzz-prefs-seeds DIR: writes store files of a few shapes into DIR as the fuzzer's first corpus.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-prefs-seeds DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const fs::path work = dir / "work";
    for (int shape = 0; shape < 3; ++shape) {
        // The whole folder goes, so no keys from the previous shape remain in the next one.
        fs::remove_all(work);
        {
            brindle::prefs::PreferenceStore store;
            if (!store.TryOpen(work)) return 1;
            // Shape 0 stays without keys, shape 1 gets one value of each type, and shape 2 gets
            // those plus 200 strings of 40 characters.
            if (shape >= 1) {
                store.SetInt("next_level", 12);
                store.SetFloat("volume", 0.5f);
                store.SetString("first_version", "1.0.0");
            }
            // The shape test sits in the loop condition, so the other shapes never enter the loop.
            for (int i = 0; shape == 2 && i < 200; ++i)
                store.SetString("key " + std::to_string(i), std::string(40, 'v'));
            // The store is closed before its file is copied below.
            store.Close();
        }
        fs::copy_file(work / brindle::prefs::PreferenceStore::FileName,
                      dir / ("store-" + std::to_string(shape)), fs::copy_options::overwrite_existing);
    }
    fs::remove_all(work);
    return 0;
}
