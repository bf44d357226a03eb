// The game scene's frame on a 20 x 20 level with every pair's path drawn, in each of the eight
// skins: the scene manager's step (the game scene's update, its skin's backdrop, the board's
// camera and world) and the whole frame drawn and presented. Prints, per skin, a warm frame's
// wall time and main-thread CPU time, its OpenGL draw calls, its heap allocations, and the
// CPU time of the step alone. Needs a display (run under
// Xvfb) and the built data folder.
#include <GL/gl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_alloc_count.h"
#include "bench/bench_game_folder.h"
#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/progress/player_settings.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/the_app.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

namespace fs = std::filesystem;

int64_t gDrawCalls = 0;

double Ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// The main thread's CPU time: the game's own work and the driver's share of it, without the
// software rasteriser's worker threads.
double CpuMs() {
    return Ms(CLOCK_THREAD_CPUTIME_ID);
}

struct Figures {
    double wallMsPerFrame = 0.0;
    double cpuMsPerFrame = 0.0;
    double drawCallsPerFrame = 0.0;
    double allocationsPerFrame = 0.0;
    double updateCpuMs = 0.0;
    double updateAllocations = 0.0;
};

void Frame(GfxSystem& platform, GfGame& game) {
    game.Update();
    platform.BeginFrame(GfColorRGBA(0, 0, 0, 255));
    game.Draw();
    platform.Present();
}

// The level opened in the skin, every path restored, then warm frames measured.
bool Measure(int32_t skin, Figures* out) {
    GfxSystem& platform = *GfxSystem::Instance();
    GfGame& game = *GfGame::Instance();
    PlayerSettings2::Instance().Record().skinIndex = skin;
    GfSceneParams params;
    params.Insert(GfString_c("episode"), GfVar(8), false);
    params.Insert(GfString_c("level"), GfVar(0), false);
    params.Insert(GfString_c("levelPath"), GfVar("levels/20x20/level00.txt"), false);
    game.SwitchScene(kSceneGame, params);
    Frame(platform, game);
    auto* scene = dynamic_cast<GameScene*>(game.GetTopScene());
    if (scene == nullptr || scene->board == nullptr || scene->board->width != 20) {
        return false;
    }
    for (GDotPair* pair : scene->board->pairs) {
        pair->RestoreSolution();
    }
    scene->board->Refresh();
    // The fades, the camera's intro and the completion ripples pass; the report after the
    // solve is held off so that the board stays in play.
    for (int i = 0; i < 120; ++i) {
        Frame(platform, game);
        scene->completionTimer = 1e9f;
    }
    if (!scene->IsCompletionPending()) {
        return false;
    }

    constexpr int kFrames = 300;
    const int64_t allocations = gAllocations.load();
    const int64_t draws = gDrawCalls;
    const double start = CpuMs();
    const double wallStart = Ms(CLOCK_MONOTONIC);
    for (int i = 0; i < kFrames; ++i) {
        Frame(platform, game);
    }
    out->wallMsPerFrame = (Ms(CLOCK_MONOTONIC) - wallStart) / kFrames;
    out->cpuMsPerFrame = (CpuMs() - start) / kFrames;
    out->drawCallsPerFrame = static_cast<double>(gDrawCalls - draws) / kFrames;
    out->allocationsPerFrame = static_cast<double>(gAllocations.load() - allocations) / kFrames;

    const int64_t updateAllocations = gAllocations.load();
    const double updateStart = CpuMs();
    for (int i = 0; i < kFrames; ++i) {
        game.Update();
    }
    out->updateCpuMs = (CpuMs() - updateStart) / kFrames;
    out->updateAllocations = static_cast<double>(gAllocations.load() - updateAllocations) / kFrames;
    return true;
}

}  // namespace

// Every draw call of the renderer passes here on its way to the driver.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    using Real = void (*)(GLenum, GLint, GLsizei);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glDrawArrays"));
    ++gDrawCalls;
    if (real != nullptr) {
        real(mode, first, count);
    }
}

int main() {
    const std::string dir = GfBenchEnterGameFolder("game_scene_bench", GF_DATA_DIR);
    if (dir.empty()) {
        return 1;
    }
    int status = 0;
    {
        TheApp app;
        app.SetFrameRate(30, 0);
        app.Init();
        TheApp::SetupVirtualScreen();
        GfFrameClock::Instance().SetLastStepMs(33);
        if (GfxSystem::Instance() == nullptr || GfGame::Instance() == nullptr) {
            std::printf("game_scene_bench: no window (a display is needed)\n");
            return 1;
        }
        // The intro's switch, queued at start-up, goes first.
        Frame(*GfxSystem::Instance(), *GfGame::Instance());
        std::printf("game scene, 20x20 level with every path drawn, 1024 x 600, warm frames:\n");
        std::printf("  %-10s %10s %14s %11s %13s %15s %15s\n", "skin", "wall ms", "main CPU ms",
                    "draw calls", "allocs/frame", "update CPU ms", "update allocs");
        for (int32_t skin = 0; skin < kGameSkinCount; ++skin) {
            Figures f;
            if (!Measure(skin, &f)) {
                std::printf("  %-10s the level did not come up\n", GameSkinNameByIndex(skin));
                status = 1;
                continue;
            }
            std::printf("  %-10s %10.2f %14.2f %11.1f %13.2f %15.3f %15.2f\n",
                        GameSkinNameByIndex(skin), f.wallMsPerFrame, f.cpuMsPerFrame,
                        f.drawCallsPerFrame, f.allocationsPerFrame, f.updateCpuMs,
                        f.updateAllocations);
        }
        app.Shutdown();
    }
    if (chdir("/") == 0) {
        fs::remove_all(dir);
    }
    return status;
}
