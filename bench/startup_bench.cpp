// Start-up of the game: from creating TheApp (the platform, its window and audio) through
// Init (aliases, the three archives mounted, texts, fonts, playlists, the save record) to the
// first drawn frame of the intro. Prints the median and the range over a few runs, each in a
// fresh working folder; needs a display (run under Xvfb) and the built data folder.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/bench_game_folder.h"
#include "game/scenes/the_app.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main() {
    constexpr int kRuns = 7;
    const std::string dir = GfBenchEnterGameFolder("startup_bench", GF_DATA_DIR);
    if (dir.empty()) {
        return 1;
    }

    std::vector<double> total, init, platform, onInit, frame;
    for (int run = 0; run < kRuns; ++run) {
        GfFrameClock::Instance().Reset();  // a fresh program's first pass always steps
        const Clock::time_point start = Clock::now();
        {
            TheApp app;
            app.SetFrameRate(30, 0);
            const Clock::time_point made = Clock::now();
            app.Init();
            const Clock::time_point initialised = Clock::now();
            app.RunFrame(true);  // the switch to the intro, its first step, its frame
            const Clock::time_point drawn = Clock::now();
            if (GfGame::Instance() == nullptr || GfGame::Instance()->GetCurrentSceneId() != 12) {
                std::printf("the intro did not come up\n");
                return 1;
            }
            total.push_back(Ms(start, drawn));
            init.push_back(Ms(made, drawn));
            platform.push_back(Ms(start, made));
            onInit.push_back(Ms(made, initialised));
            frame.push_back(Ms(initialised, drawn));
            app.Shutdown();
        }
    }
    for (std::vector<double>* times : {&total, &init, &platform, &onInit, &frame}) {
        std::sort(times->begin(), times->end());
    }
    std::printf("start-up to the first drawn frame, %d runs: median %.1f ms (%.1f .. %.1f)\n",
                kRuns, total[kRuns / 2], total.front(), total.back());
    std::printf("  of which Init and the first frame: median %.1f ms\n", init[kRuns / 2]);
    // Medians of each step on its own (they need not add up to the median of the whole).
    std::printf(
        "  steps: platform start (window, context, audio) %.1f ms, Init (archives, texts,\n"
        "  fonts, record) %.1f ms, first frame (the intro built, stepped, drawn) %.1f ms\n",
        platform[kRuns / 2], onInit[kRuns / 2], frame[kRuns / 2]);
    if (chdir("/") == 0) {
        fs::remove_all(dir);
    }
    return 0;
}
