// A fresh working folder for a benchmark that runs the game: data/ links to the built data,
// beside a windowed 1024 x 600 settings file, with its own XDG_DATA_HOME and SDL's dummy
// audio, so no run reads or writes the player's own files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Makes /tmp/<name>_XXXXXX as above and enters it; its path, or empty when that fails.
inline std::string GfBenchEnterGameFolder(const char* name, const char* dataDir) {
    namespace fs = std::filesystem;
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return std::string();
    }
    const std::string dir = pattern;
    fs::create_directories(dir + "/data");
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename() != "gfx.settings") {
            fs::create_symlink(entry.path(), dir + "/data/" + entry.path().filename().string());
        }
    }
    std::ofstream(dir + "/data/gfx.settings", std::ios::binary)
        << "appName = Dotweave\rwindowMode = default\rwindowWidth = 1024\rwindowHeight = 600\r";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return chdir(dir.c_str()) == 0 ? dir : std::string();
}
