// Render benchmark: the heaviest frame the game draws (5,000 textured quads over 8 textures
// in 3 layers and 300 lines) through the retained draw list and the batching back-end, against
// the same quads through SDL2's own renderer (SDL_RenderGeometry). Needs a display (Xvfb).
#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_renderer.h"

#include "bench/bench_alloc_count.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kQuads = 5000;
constexpr int kLines = 300;
constexpr int kTextures = 8;
constexpr int kTextureSize = 64;

// Textures 0-1 on layer 0 (backdrop), 2-5 on layer 1 (board), 6-7 on layer 2 (effects).
int LayerOfTexture(int texture) {
    return texture < 2 ? 0 : texture < 6 ? 1 : 2;
}

struct Quad {
    int texture;
    float x, y, size;
    GfColorRGBA color;
};

struct LineShape {
    float x1, y1, x2, y2;
    GfColorRGBA color;
};

struct Scene {
    std::vector<Quad> quads;  // in drawing order: by layer, then texture
    std::vector<LineShape> lines;
};

Scene MakeScene() {
    GfRandom random(20261219);
    Scene scene;
    for (int i = 0; i < kQuads; ++i) {
        Quad q;
        q.texture = random.NextInt(0, kTextures - 1);
        q.x = static_cast<float>(random.NextInt(0, kWidth - 40));
        q.y = static_cast<float>(random.NextInt(0, kHeight - 40));
        q.size = static_cast<float>(random.NextInt(8, 40));
        q.color = GfColorRGBA(static_cast<uint8_t>(random.NextInt(128, 255)),
                              static_cast<uint8_t>(random.NextInt(128, 255)),
                              static_cast<uint8_t>(random.NextInt(128, 255)), 255);
        scene.quads.push_back(q);
    }
    std::stable_sort(scene.quads.begin(), scene.quads.end(), [](const Quad& a, const Quad& b) {
        return LayerOfTexture(a.texture) != LayerOfTexture(b.texture)
                   ? LayerOfTexture(a.texture) < LayerOfTexture(b.texture)
                   : a.texture < b.texture;
    });
    for (int i = 0; i < kLines; ++i) {
        LineShape l;
        l.x1 = static_cast<float>(random.NextInt(0, kWidth));
        l.y1 = static_cast<float>(random.NextInt(0, kHeight));
        l.x2 = static_cast<float>(random.NextInt(0, kWidth));
        l.y2 = static_cast<float>(random.NextInt(0, kHeight));
        l.color = GfColorRGBA(255, static_cast<uint8_t>(random.NextInt(0, 255)), 0, 255);
        scene.lines.push_back(l);
    }
    return scene;
}

// The textures as PNG files under a temporary data/ folder (the working folder while it runs).
std::string WriteTextures() {
    char pattern[] = "/tmp/render_bench_XXXXXX";
    std::string root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/data");
    for (int t = 0; t < kTextures; ++t) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTextureSize, kTextureSize, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < kTextureSize; ++y) {
            uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < kTextureSize; ++x) {
                row[x * 4 + 0] = static_cast<uint8_t>(t * 30);
                row[x * 4 + 1] = static_cast<uint8_t>(x * 4);
                row[x * 4 + 2] = static_cast<uint8_t>(y * 4);
                row[x * 4 + 3] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) ? 255 : 160);
            }
        }
        IMG_SavePNG(s, (root + "/data/t" + std::to_string(t) + ".png").c_str());
        SDL_FreeSurface(s);
    }
    std::filesystem::current_path(root);
    return root;
}

struct OurSide {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GfxRenderer* renderer = nullptr;
    std::vector<std::unique_ptr<GfImageImpl>> textures;
    GfDraw list;
};

struct SdlSide {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

OurSide* gOurs = nullptr;
SdlSide* gSdl = nullptr;

void OurFrame(OurSide& ours, const Scene& scene) {
    GfxRenderer& r = *ours.renderer;
    ours.list.Clear();
    for (const Quad& q : scene.quads) {
        r.SetColor(q.color);
        ours.list.SetLayer(LayerOfTexture(q.texture));
        ours.list.DrawImage(ours.textures[static_cast<size_t>(q.texture)].get(), q.x, q.y, q.size,
                            q.size);
    }
    ours.list.SetLayer(2);
    ours.list.BeginBatch(nullptr, 1);
    for (const LineShape& l : scene.lines) {
        ours.list.AddLine(l.x1, l.y1, l.x2, l.y2, l.color, l.color);
    }
    ours.list.EndBatch();
    r.SetColor(GfColorRGBA(255, 255, 255, 255));
    r.BeginFrame(GfColorRGBA(0, 0, 0, 255));
    ours.list.Render();
    r.FlushBatches();
    SDL_GL_SwapWindow(ours.window);
}

void SdlFrame(SdlSide& side, const Scene& scene) {
    SDL_SetRenderDrawColor(side.renderer, 0, 0, 0, 255);
    SDL_RenderClear(side.renderer);
    for (const Quad& q : scene.quads) {
        SDL_Color c = {q.color.r, q.color.g, q.color.b, q.color.a};
        const SDL_Vertex v[4] = {{{q.x, q.y}, c, {0.0f, 0.0f}},
                                 {{q.x + q.size, q.y}, c, {1.0f, 0.0f}},
                                 {{q.x + q.size, q.y + q.size}, c, {1.0f, 1.0f}},
                                 {{q.x, q.y + q.size}, c, {0.0f, 1.0f}}};
        static const int kIndices[6] = {0, 2, 1, 3, 2, 0};
        SDL_RenderGeometry(side.renderer, side.textures[static_cast<size_t>(q.texture)], v, 4,
                           kIndices, 6);
    }
    for (const LineShape& l : scene.lines) {
        SDL_SetRenderDrawColor(side.renderer, l.color.r, l.color.g, l.color.b, l.color.a);
        SDL_RenderDrawLineF(side.renderer, l.x1, l.y1, l.x2, l.y2);
    }
    SDL_RenderPresent(side.renderer);
}

// The strongest use of SDL's renderer: one SDL_RenderGeometry call per texture.
void SdlBatchedFrame(SdlSide& side, const Scene& scene) {
    SDL_SetRenderDrawColor(side.renderer, 0, 0, 0, 255);
    SDL_RenderClear(side.renderer);
    size_t i = 0;
    while (i < scene.quads.size()) {
        int texture = scene.quads[i].texture;
        side.vertices.clear();
        side.indices.clear();
        for (; i < scene.quads.size() && scene.quads[i].texture == texture; ++i) {
            const Quad& q = scene.quads[i];
            SDL_Color c = {q.color.r, q.color.g, q.color.b, q.color.a};
            int base = static_cast<int>(side.vertices.size());
            side.vertices.push_back({{q.x, q.y}, c, {0.0f, 0.0f}});
            side.vertices.push_back({{q.x + q.size, q.y}, c, {1.0f, 0.0f}});
            side.vertices.push_back({{q.x + q.size, q.y + q.size}, c, {1.0f, 1.0f}});
            side.vertices.push_back({{q.x, q.y + q.size}, c, {0.0f, 1.0f}});
            for (int offset : {0, 2, 1, 3, 2, 0}) {
                side.indices.push_back(base + offset);
            }
        }
        SDL_RenderGeometry(side.renderer, side.textures[static_cast<size_t>(texture)],
                           side.vertices.data(), static_cast<int>(side.vertices.size()),
                           side.indices.data(), static_cast<int>(side.indices.size()));
    }
    for (const LineShape& l : scene.lines) {
        SDL_SetRenderDrawColor(side.renderer, l.color.r, l.color.g, l.color.b, l.color.a);
        SDL_RenderDrawLineF(side.renderer, l.x1, l.y1, l.x2, l.y2);
    }
    SDL_RenderPresent(side.renderer);
}

void BM_DrawListFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    SDL_GL_MakeCurrent(gOurs->window, gOurs->context);
    for (int i = 0; i < 30; ++i) {
        OurFrame(*gOurs, scene);  // warm: pools, batches and capacities reach their size
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        int64_t before = gAllocations.load();
        OurFrame(*gOurs, scene);
        allocations += gAllocations.load() - before;
        ++frames;
    }
    const GfxRenderStats& stats = gOurs->renderer->GetStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["batches"] = stats.batchesDrawn;
    state.counters["upload_bytes"] = static_cast<double>(stats.bytesUploaded);
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_SdlRenderGeometryFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    for (int i = 0; i < 30; ++i) {
        SdlFrame(*gSdl, scene);
    }
    for (auto _ : state) {
        SdlFrame(*gSdl, scene);
    }
}

void BM_SdlRenderGeometryPerTextureFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    for (int i = 0; i < 30; ++i) {
        SdlBatchedFrame(*gSdl, scene);
    }
    for (auto _ : state) {
        SdlBatchedFrame(*gSdl, scene);
    }
}

BENCHMARK(BM_DrawListFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SdlRenderGeometryFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SdlRenderGeometryPerTextureFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps the CPU time per iteration of each run, to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            cpuPerFrame[name.substr(0, name.find('/'))] =
                run.GetAdjustedCPUTime();  // in the run's time unit (ms)
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuPerFrame;
};

bool SetUp(OurSide* ours, SdlSide* sdl) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("render_bench: no display: %s\n", SDL_GetError());
        return false;
    }
    WriteTextures();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    ours->window =
        SDL_CreateWindow("ours", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ours->context = ours->window != nullptr ? SDL_GL_CreateContext(ours->window) : nullptr;
    if (ours->context == nullptr) {
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        return false;
    }
    ours->renderer = GfxRenderer::Create(kWidth, kHeight);
    if (ours->renderer == nullptr) {
        return false;
    }
    for (int t = 0; t < kTextures; ++t) {
        std::string name = "t" + std::to_string(t) + ".png";
        ours->textures.emplace_back(GfImageImpl::Create(name.c_str()));
        if (ours->textures.back() == nullptr) {
            return false;
        }
    }

    // SDL's peer on its own window, with its OpenGL back-end and no vertical sync.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    sdl->window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    sdl->renderer = sdl->window != nullptr ? SDL_CreateRenderer(sdl->window, -1, 0) : nullptr;
    if (sdl->renderer == nullptr) {
        return false;
    }
    for (int t = 0; t < kTextures; ++t) {
        std::string path = "data/t" + std::to_string(t) + ".png";
        SDL_Surface* surface = IMG_Load(path.c_str());
        sdl->textures.push_back(SDL_CreateTextureFromSurface(sdl->renderer, surface));
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(sdl->textures.back(), SDL_BLENDMODE_BLEND);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    OurSide ours;
    SdlSide sdl;
    if (!SetUp(&ours, &sdl)) {
        std::printf("render_bench: set-up failed: %s\n", SDL_GetError());
        return 1;
    }
    gOurs = &ours;
    gSdl = &sdl;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double our = reporter.cpuPerFrame["BM_DrawListFrame"];
    for (const char* peer : {"BM_SdlRenderGeometryFrame", "BM_SdlRenderGeometryPerTextureFrame"}) {
        double theirs = reporter.cpuPerFrame[peer];
        if (our > 0 && theirs > 0) {
            std::printf("CPU time per frame, ours / %s: %.3f (%.3f ms / %.3f ms)\n", peer + 3,
                        our / theirs, our, theirs);
        }
    }
    ours.textures.clear();
    delete ours.renderer;
    SDL_GL_DeleteContext(ours.context);
    SDL_DestroyWindow(ours.window);
    for (SDL_Texture* texture : sdl.textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(sdl.renderer);
    SDL_DestroyWindow(sdl.window);
    SDL_Quit();
    return 0;
}
