// Board benchmark: a 20 x 20 level with 32 pairs, every path drawn, per frame (the board's
// update, the solved tests the game scene runs, and its drawing), with the heap allocations of
// a warm frame; and the time to load the level from its file and to refresh the board. Needs
// a display (Xvfb): the board is drawn in a real window.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_world.h"

#include "bench/bench_alloc_count.h"

namespace {

constexpr int kSide = 20;
constexpr int kPairs = 32;
const char* const kLevelPath = "levels/bench.txt";

// The board covered by one snake, row by row, cut into 32 pairs of 12 and 13 cells.
std::string LevelText() {
    std::vector<std::pair<int, int>> snake;
    for (int y = 0; y < kSide; ++y) {
        for (int i = 0; i < kSide; ++i) {
            snake.push_back({y % 2 == 0 ? i : kSide - 1 - i, y});
        }
    }
    std::string text = "{(" + std::to_string(kSide) + "," + std::to_string(kSide) + ")," +
                       std::to_string(kPairs) + "}\n\r";
    size_t at = 0;
    for (int p = 0; p < kPairs; ++p) {
        const size_t n = p < kPairs / 2 ? 13 : 12;
        text += "{" + std::to_string(n) + ",";
        for (size_t k = 0; k < n; ++k, ++at) {
            text += "(" + std::to_string(snake[at].first) + "," + std::to_string(snake[at].second) +
                    ")";
        }
        text += "}\n\r";
    }
    return text + "{0}\n\r";
}

bool WritePng(const std::string& path, int w, int h, bool piece) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s =
        SDL_CreateRGBSurface(0, w, h, 32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u);
    for (int y = 0; y < h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const bool inside =
                (x % 128) >= 32 && (x % 128) < 96 && (y % 128) >= 32 && (y % 128) < 96;
            row[x] = piece ? (inside ? 0xFFFFFFFFu : 0u) : 0xFF606060u;
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A working folder with the window settings, the level and the default skin's board images.
bool MakeFolder() {
    char pattern[] = "/tmp/board_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    std::filesystem::current_path(pattern);
    std::filesystem::create_directories("data/levels");
    std::ofstream("data/gfx.settings")
        << "appName = BoardBench\rwindowMode = default\rwindowWidth = 1024\rwindowHeight = 600\r";
    std::ofstream("data/gfx_en.json") << "{ \"windowCaption\": \"BoardBench\" }";
    std::ofstream("data/" + std::string(kLevelPath), std::ios::binary) << LevelText();
    const std::string skin = "data/screen/high/gui/skin_default/";
    return WritePng(skin + "cell.png", 128, 128, false) &&
           WritePng(skin + "dots_skin1.png", 512, 512, true) &&
           WritePng(skin + "dots_skin2.png", 512, 512, true) &&
           WritePng(skin + "wall.png", 512, 128, false);
}

struct Bench {
    GfxSystem* platform = nullptr;
    std::unique_ptr<GameSkin> skin;
};
Bench* gBench = nullptr;

// The level with every pair's path drawn, past its camera intro and fades.
std::unique_ptr<GBoard> SolvedBoard() {
    auto board = std::make_unique<GBoard>(kLevelPath, 88, gBench->skin.get());
    for (GDotPair* pair : board->pairs) {
        pair->RestoreSolution();
    }
    board->Refresh();
    for (int i = 0; i < 60; ++i) {
        board->UpdateCamera();
    }
    return board;
}

// One step of the game scene's board work: the camera and world, then the solved tests.
bool Update(GBoard& board) {
    board.UpdateCamera();
    return board.AllPairsConnected() && board.IsFilled();
}

void Draw(GBoard& board, bool present) {
    gBench->platform->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    board.world->Draw();
    if (present) {
        gBench->platform->Present();
    }
}

void Frames(benchmark::State& state, bool present) {
    auto board = SolvedBoard();
    if (!Update(*board)) {
        state.SkipWithError("the bench level is not solved");
        return;
    }
    for (int i = 0; i < 30; ++i) {
        Update(*board);
        Draw(*board, present);
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = gAllocations.load();
        benchmark::DoNotOptimize(Update(*board));
        Draw(*board, present);
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// Update, record and replay into the platform's batches: the CPU work of our code.
void BM_BoardFrameUpdateAndDraw(benchmark::State& state) {
    Frames(state, false);
}

// The same, and the batches flushed to OpenGL and the window swapped.
void BM_BoardFramePresented(benchmark::State& state) {
    Frames(state, true);
}

void BM_LoadLevelFromFile(benchmark::State& state) {
    for (auto _ : state) {
        GBoard board(kLevelPath, 88, gBench->skin.get());
        benchmark::DoNotOptimize(board.loaded);
    }
}

void BM_RefreshEveryPathDrawn(benchmark::State& state) {
    auto board = SolvedBoard();
    int64_t allocations = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const int64_t before = gAllocations.load();
        board->Refresh();
        allocations += gAllocations.load() - before;
        ++runs;
    }
    state.counters["allocs_per_refresh"] =
        runs > 0 ? static_cast<double>(allocations) / static_cast<double>(runs) : 0.0;
}

BENCHMARK(BM_BoardFrameUpdateAndDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoardFramePresented)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadLevelFromFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RefreshEveryPathDrawn)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!MakeFolder()) {
        std::printf("board_bench: cannot write the working folder\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!GfxSystem::Create()) {
        std::printf("board_bench: no window (a display is needed): %s\n", SDL_GetError());
        return 1;
    }
    Bench bench;
    bench.platform = GfxSystem::Instance();
    GfAssets::Instance()->AddAlias("screen", "screen/high");
    GfAssets::Instance()->AddAlias("gui", "screen:gui");
    GfSetScreenSize(1024, 600);
    GfFrameClock::Instance().SetLastStepMs(33);
    bench.skin.reset(CreateGameSkin("default"));
    gBench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    gBench = nullptr;
    bench.skin.reset();
    GfxSystem::Destroy();
    const std::filesystem::path folder = std::filesystem::current_path();
    std::filesystem::current_path("/tmp");
    std::filesystem::remove_all(folder);
    return 0;
}
