// soundgen --out DIR: writes the sound effects into DIR and the music tracks into DIR/ogg.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/audio_files.h"
#include "tools/soundgen/compositions.h"
#include "tools/soundgen/spectrum.h"

namespace {

// Vorbis quality 0.1 (about 70 kbit/s for these tracks) is plenty for synthesised music and
// keeps a track of two and a half minutes under 1.4 MB.
constexpr float kMusicQuality = 0.1f;

struct Track {
    const char* fileName;
    const char* title;
    soundgen::StereoBuffer (*render)();
};

const Track kTracks[] = {
    {"floating_cities.ogg", "Floating Cities", soundgen::RenderFloatingCities},
    {"space.ogg", "Space", soundgen::RenderSpace},
    {"forest1.ogg", "Forest", soundgen::RenderForest},
    {"halloween.ogg", "Halloween", soundgen::RenderHalloween},
};

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir + "/ogg", ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s/ogg: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const soundgen::NamedSound& sound : soundgen::RenderSoundEffects()) {
        std::string path = outDir + "/" + sound.fileName;
        if (!soundgen::WriteWav(path, sound.buffer)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("soundgen: %s\n", soundgen::DescribeBalance(
                                          sound.fileName, soundgen::MeasureBalance(sound.buffer))
                                          .c_str());
    }
    // The tracks are independent, so they render and encode side by side; each thread
    // owns its buffer and file, and the bytes do not depend on the order they finish in.
    constexpr size_t kTrackCount = sizeof(kTracks) / sizeof(kTracks[0]);
    bool written[kTrackCount] = {};
    std::string balance[kTrackCount];
    std::vector<std::thread> workers;
    for (size_t i = 0; i < kTrackCount; ++i) {
        workers.emplace_back([&written, &balance, &outDir, i] {
            const Track& track = kTracks[i];
            soundgen::StereoBuffer buf = track.render();
            balance[i] = soundgen::DescribeBalance(std::string("ogg/") + track.fileName,
                                                   soundgen::MeasureBalance(buf));
            written[i] = soundgen::WriteOggVorbis(outDir + "/ogg/" + track.fileName, buf,
                                                  kMusicQuality, track.title);
        });
    }
    bool ok = true;
    for (size_t i = 0; i < kTrackCount; ++i) {
        workers[i].join();
        std::printf("soundgen: %s\n", balance[i].c_str());
        if (!written[i]) {
            std::fprintf(stderr, "soundgen: cannot write %s/ogg/%s\n", outDir.c_str(),
                         kTracks[i].fileName);
            ok = false;
        }
    }
    if (!ok) {
        return 1;
    }
    return 0;
}
