// artgen --out DIR [--sheet DOCS] [--jobs N]: draws every picture and clip of the game into
// DIR (the screen/high folder of the screen archive); with --sheet also a contact sheet per
// skin and a row of all of them into DOCS.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/art_output.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/shared_screens.h"
#include "tools/artgen/skin.h"

namespace {

// Three workers by default: the build runs other jobs beside this one.
constexpr int kDefaultJobs = 3;

int Usage() {
    std::fprintf(stderr, "usage: artgen --out DIR [--sheet DOCS] [--jobs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, sheetDir;
    int jobs = kDefaultJobs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheetDir = argv[++i];
        } else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (outDir.empty() || jobs < 1) {
        return Usage();
    }
    auto start = std::chrono::steady_clock::now();

    // Task 0 is the shared screens, task k the k-th skin; each fills its own output, and the
    // outputs are merged in task order, so the result never depends on the scheduling.
    std::vector<std::unique_ptr<artgen::SkinArt>> skins = artgen::MakeSkins();
    std::vector<artgen::ArtOutput> parts(skins.size() + 1);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t task; (task = next++) < parts.size();) {
            if (task == 0) {
                artgen::BuildSharedScreens(parts[0]);
            } else {
                artgen::BuildSkinFolder(*skins[task - 1], parts[task]);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < jobs; ++i) {
        workers.emplace_back(work);
    }
    for (std::thread& t : workers) {
        t.join();
    }
    artgen::ArtOutput all;
    for (artgen::ArtOutput& part : parts) {
        all.Merge(std::move(part));
    }
    std::string problems = all.Check();
    if (!problems.empty()) {
        std::fprintf(stderr, "artgen: the art does not hold together:\n%s", problems.c_str());
        return 1;
    }
    std::string error;
    if (!all.Write(outDir, &error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    if (!sheetDir.empty() && !artgen::WriteContactSheets(all, skins, sheetDir, &error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %zu images, %zu clips, %.1f MB in %.1f s\n", all.ImageCount(),
                all.Clips().size(), all.TotalBytes() / 1e6, seconds);
    return 0;
}
