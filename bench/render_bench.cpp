// Render benchmark: the heaviest frame the game draws (5,000 textured quads over 8 textures in
// 3 layers and 300 lines) through the retained draw list and the batching back-end, against the
// same frame through SDL2's own renderer at its best settings. Needs a display (Xvfb).
//
//   render_bench [--rounds N] [--frames N]
//
// The race is kept even: SDL batches its commands (SDL_HINT_RENDER_BATCHING), draws lines as
// lines (SDL_HINT_RENDER_LINE_METHOD 2, as we send GL lines), samples linearly as our smoothed
// textures do, blends everything with source alpha in the same order, and draws into a window
// without depth buffer, as ours. Both pictures are read back and compared before any clock
// runs, ours also after it has drawn frames from earlier ones. Every frame ends with glFinish
// after the swap, so the wall time holds the rasteriser's threads too. SDL runs with each of
// its OpenGL back-ends, with one call per quad (merged by its batching) and one per run of a
// texture; its fastest on each clock is the yardstick.
//
// The frame is drawn in three motions: still (the board at rest, as the game draws most
// frames), with the effects layer moving, and with everything moving. For each, the
// contenders take turns in blocks of frames, round after round, so the load of a shared
// machine falls on all alike. Prints per contender the median and range over the rounds of
// wall, main-thread CPU and whole-process CPU time per frame; for ours the draw calls, the
// batches (and how many came from earlier frames), the bytes uploaded and the allocations per
// warm frame; then the CPU and wall ratios against SDL's best.
#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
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
constexpr int kWarmFrames = 30;
constexpr int kDefaultRounds = 15;
constexpr int kDefaultBlockFrames = 10;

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
        // Through pixel centres, so both sides light the same pixels.
        l.x1 = static_cast<float>(random.NextInt(0, kWidth - 1)) + 0.5f;
        l.y1 = static_cast<float>(random.NextInt(0, kHeight - 1)) + 0.5f;
        l.x2 = static_cast<float>(random.NextInt(0, kWidth - 1)) + 0.5f;
        l.y2 = static_cast<float>(random.NextInt(0, kHeight - 1)) + 0.5f;
        l.color = GfColorRGBA(255, static_cast<uint8_t>(random.NextInt(0, 255)), 0, 255);
        scene.lines.push_back(l);
    }
    return scene;
}

const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

// The textures as PNG files under data/ in a temporary working folder, removed at exit.
class TextureFolder {
public:
    bool Make() {
        char pattern[] = "/tmp/render_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return false;
        }
        root_ = pattern;
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        std::filesystem::create_directories(root_ / "data", error);
        for (int t = 0; t < kTextures && !error; ++t) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTextureSize, kTextureSize, 32,
                                                            SDL_PIXELFORMAT_RGBA32);
            if (s == nullptr) {
                return false;
            }
            for (int y = 0; y < kTextureSize; ++y) {
                uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < kTextureSize; ++x) {
                    row[x * 4 + 0] = static_cast<uint8_t>(t * 30);
                    row[x * 4 + 1] = static_cast<uint8_t>(x * 4);
                    row[x * 4 + 2] = static_cast<uint8_t>(y * 4);
                    row[x * 4 + 3] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) ? 255 : 160);
                }
            }
            std::string path = (root_ / "data" / ("t" + std::to_string(t) + ".png")).string();
            bool saved = IMG_SavePNG(s, path.c_str()) == 0;
            SDL_FreeSurface(s);
            if (!saved) {
                return false;
            }
        }
        std::filesystem::current_path(root_, error);
        return !error;
    }

    ~TextureFolder() {
        if (root_.empty()) {
            return;
        }
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// Top row first, RGBA.
using Pixels = std::vector<uint8_t>;

void FlipRows(Pixels* pixels) {
    const size_t stride = static_cast<size_t>(kWidth) * 4;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < kHeight / 2; ++y) {
        uint8_t* a = pixels->data() + static_cast<size_t>(y) * stride;
        uint8_t* b = pixels->data() + static_cast<size_t>(kHeight - 1 - y) * stride;
        std::copy(a, a + stride, row.data());
        std::copy(b, b + stride, a);
        std::copy(row.data(), row.data() + stride, b);
    }
}

// What changes from one frame to the next: nothing (the board at rest), the effects layer
// (layer 2's quads and the lines, a pixel to the right every other frame), or everything.
enum class Motion { kStill, kEffects, kAll };

const char* NameOf(Motion motion) {
    return motion == Motion::kStill     ? "still"
           : motion == Motion::kEffects ? "effects move"
                                        : "all moves";
}

float Shift(Motion motion, int layer, int64_t frame) {
    bool moves = motion == Motion::kAll || (motion == Motion::kEffects && layer == 2);
    return moves && frame % 2 == 1 ? 1.0f : 0.0f;
}

// --- Ours ---

struct OurSide {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GfxRenderer* renderer = nullptr;
    std::vector<std::unique_ptr<GfImageImpl>> textures;
    GfDraw list;
};

void OurDraw(OurSide& ours, Motion motion, int64_t frame) {
    const Scene& scene = TheScene();
    GfxRenderer& r = *ours.renderer;
    ours.list.Clear();
    for (const Quad& q : scene.quads) {
        int layer = LayerOfTexture(q.texture);
        r.SetColor(q.color);
        ours.list.SetLayer(layer);
        ours.list.DrawImage(ours.textures[static_cast<size_t>(q.texture)].get(),
                            q.x + Shift(motion, layer, frame), q.y, q.size, q.size);
    }
    const float dx = Shift(motion, 2, frame);
    ours.list.SetLayer(2);
    ours.list.BeginBatch(nullptr, 1);
    for (const LineShape& l : scene.lines) {
        ours.list.AddLine(l.x1 + dx, l.y1, l.x2 + dx, l.y2, l.color, l.color);
    }
    ours.list.EndBatch();
    r.SetColor(GfColorRGBA(255, 255, 255, 255));
    r.BeginFrame(GfColorRGBA(0, 0, 0, 255));
    ours.list.Render();
    r.FlushBatches();
}

void OurFrame(OurSide& ours, Motion motion, int64_t frame) {
    OurDraw(ours, motion, frame);
    SDL_GL_SwapWindow(ours.window);
    glFinish();
}

// The picture of frame `last`, drawn after frames 0 to last-1 as a run would draw them.
Pixels OurPicture(OurSide& ours, Motion motion, int64_t last) {
    SDL_GL_MakeCurrent(ours.window, ours.context);
    for (int64_t frame = 0; frame < last; ++frame) {
        OurFrame(ours, motion, frame);
    }
    OurDraw(ours, motion, last);
    Pixels pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_SwapWindow(ours.window);
    FlipRows(&pixels);
    return pixels;
}

// --- SDL's renderer ---

struct SdlSide {
    const char* driver = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// SDL moves line ends half a pixel onto the pixel centres itself.
void SdlLines(SdlSide& side, float dx) {
    for (const LineShape& l : TheScene().lines) {
        SDL_SetRenderDrawColor(side.renderer, l.color.r, l.color.g, l.color.b, l.color.a);
        SDL_RenderDrawLineF(side.renderer, l.x1 + dx - 0.5f, l.y1 - 0.5f, l.x2 + dx - 0.5f,
                            l.y2 - 0.5f);
    }
}

// The four corners of a quad, in SDL's vertex form.
void SdlQuad(const Quad& q, float dx, SDL_Vertex out[4]) {
    const SDL_Color c = {q.color.r, q.color.g, q.color.b, q.color.a};
    const float x = q.x + dx;
    out[0] = {{x, q.y}, c, {0.0f, 0.0f}};
    out[1] = {{x + q.size, q.y}, c, {1.0f, 0.0f}};
    out[2] = {{x + q.size, q.y + q.size}, c, {1.0f, 1.0f}};
    out[3] = {{x, q.y + q.size}, c, {0.0f, 1.0f}};
}

constexpr int kQuadIndices[6] = {0, 2, 1, 3, 2, 0};

// perTexture: one SDL_RenderGeometry call per run of quads of one texture; else one per quad,
// which SDL's batching merges.
void SdlDraw(SdlSide& side, bool perTexture, Motion motion, int64_t frame) {
    const Scene& scene = TheScene();
    SDL_SetRenderDrawColor(side.renderer, 0, 0, 0, 255);
    SDL_RenderClear(side.renderer);
    size_t i = 0;
    while (i < scene.quads.size()) {
        const int texture = scene.quads[i].texture;
        SDL_Texture* sdlTexture = side.textures[static_cast<size_t>(texture)];
        const float dx = Shift(motion, LayerOfTexture(texture), frame);
        size_t end = i;
        while (end < scene.quads.size() && scene.quads[end].texture == texture) {
            ++end;
        }
        if (perTexture) {
            // The vectors keep their capacity from frame to frame.
            const size_t quads = end - i;
            side.vertices.resize(quads * 4);
            side.indices.resize(quads * 6);
            for (size_t k = 0; k < quads; ++k) {
                SdlQuad(scene.quads[i + k], dx, &side.vertices[k * 4]);
                for (size_t j = 0; j < 6; ++j) {
                    side.indices[k * 6 + j] = static_cast<int>(k * 4) + kQuadIndices[j];
                }
            }
            SDL_RenderGeometry(side.renderer, sdlTexture, side.vertices.data(),
                               static_cast<int>(side.vertices.size()), side.indices.data(),
                               static_cast<int>(side.indices.size()));
        } else {
            for (size_t k = i; k < end; ++k) {
                SDL_Vertex corners[4];
                SdlQuad(scene.quads[k], dx, corners);
                SDL_RenderGeometry(side.renderer, sdlTexture, corners, 4, kQuadIndices, 6);
            }
        }
        i = end;
    }
    SdlLines(side, Shift(motion, 2, frame));
}

void SdlFrame(SdlSide& side, bool perTexture, Motion motion, int64_t frame) {
    SdlDraw(side, perTexture, motion, frame);
    SDL_RenderPresent(side.renderer);
    glFinish();  // SDL's context is the current one after its present
}

Pixels SdlPicture(SdlSide& side, Motion motion, int64_t frame) {
    SdlDraw(side, true, motion, frame);
    Pixels pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    SDL_RenderReadPixels(side.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
    SDL_RenderPresent(side.renderer);
    return pixels;
}

// --- Timing ---

// Per-frame means of one block of frames.
struct Sample {
    double wall = 0.0;        // ms, glFinish included
    double cpu = 0.0;         // ms of the main thread
    double processCpu = 0.0;  // ms of every thread, the rasteriser's included
};

double Clock(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Contender {
    Contender(std::string n, std::function<void()> f) : name(std::move(n)), frame(std::move(f)) {}

    std::string name;
    std::function<void()> frame;
    GfxRenderer* renderer = nullptr;  // ours: its counters are summed after every frame
    std::vector<Sample> samples;      // one per round
    int64_t allocations = 0;
    int64_t frames = 0;
    struct {
        double drawCalls = 0.0;
        double batches = 0.0;
        double reused = 0.0;
        double bytesUploaded = 0.0;
    } stats;  // per measured frame, once the rounds are done

    void RunBlock(int frameCount) {
        int64_t before = gAllocations.load();
        double wall = Clock(CLOCK_MONOTONIC);
        double cpu = Clock(CLOCK_THREAD_CPUTIME_ID);
        double process = Clock(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < frameCount; ++i) {
            frame();
            if (renderer != nullptr) {
                // Reading four counters: nothing beside the frame's own cost.
                const GfxRenderStats& r = renderer->GetStats();
                stats.drawCalls += r.drawCalls;
                stats.batches += r.batchesDrawn;
                stats.reused += r.batchesReused;
                stats.bytesUploaded += static_cast<double>(r.bytesUploaded);
            }
        }
        Sample s;
        double n = static_cast<double>(frameCount);
        s.wall = (Clock(CLOCK_MONOTONIC) - wall) / n;
        s.cpu = (Clock(CLOCK_THREAD_CPUTIME_ID) - cpu) / n;
        s.processCpu = (Clock(CLOCK_PROCESS_CPUTIME_ID) - process) / n;
        allocations += gAllocations.load() - before;
        frames += frameCount;
        samples.push_back(s);
    }

    void AverageStats() {
        double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        stats.drawCalls /= n;
        stats.batches /= n;
        stats.reused /= n;
        stats.bytesUploaded /= n;
    }
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

std::vector<double> Field(const Contender& c, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : c.samples) {
        values.push_back(s.*field);
    }
    return values;
}

void PrintSpread(const char* label, const std::vector<double>& values) {
    double low = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    double high = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    std::printf("  %s %7.3f (%.3f-%.3f)", label, Median(values), low, high);
}

// The contenders take turns block by block, the first of each round moving on by one, so a
// busy moment on a shared machine falls on all of them alike.
void RunRounds(std::vector<Contender>* contenders, int rounds, int blockFrames) {
    for (Contender& c : *contenders) {
        for (int i = 0; i < kWarmFrames; ++i) {
            c.frame();  // warm: pools, batches and capacities reach their size
        }
    }
    size_t n = contenders->size();
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
            (*contenders)[(static_cast<size_t>(round) + k) % n].RunBlock(blockFrames);
        }
    }
    for (Contender& c : *contenders) {
        c.AverageStats();
    }
}

// Ours against the SDL contender with the lowest median on that clock, as the median and
// range of the ratios of the same rounds.
void PrintRatio(const char* clock, double Sample::*field, const Contender& ours,
                const std::vector<const Contender*>& theirs) {
    const Contender* best = nullptr;
    double bestMedian = 0.0;
    for (const Contender* c : theirs) {
        double median = Median(Field(*c, field));
        if (best == nullptr || median < bestMedian) {
            best = c;
            bestMedian = median;
        }
    }
    if (best == nullptr) {
        return;
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.samples.size() && i < best->samples.size(); ++i) {
        if (best->samples[i].*field > 0.0) {
            ratios.push_back(ours.samples[i].*field / best->samples[i].*field);
        }
    }
    double low = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    double high = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
    std::printf("  %s ratio, ours / SDL's best (%s): %.3f (rounds %.3f-%.3f; %.3f / %.3f ms)\n",
                clock, best->name.c_str(), Median(ratios), low, high, Median(Field(ours, field)),
                bestMedian);
}

// --- Set-up ---

bool SetUpOurs(OurSide* ours) {
    // The game's context: no depth or stencil buffer. SDL's renderers need none either and
    // are made later with the same attributes, which is also their fastest.
    GfxRequestGlAttributes();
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
    return true;
}

void TearDownOurs(OurSide* ours) {
    if (ours->context != nullptr) {
        SDL_GL_MakeCurrent(ours->window, ours->context);
    }
    ours->textures.clear();
    delete ours->renderer;
    ours->renderer = nullptr;
    if (ours->context != nullptr) {
        SDL_GL_DeleteContext(ours->context);
    }
    if (ours->window != nullptr) {
        SDL_DestroyWindow(ours->window);
    }
}

void TearDownSdl(SdlSide* side);

std::unique_ptr<SdlSide> SetUpSdl(const char* driver) {
    auto side = std::make_unique<SdlSide>();
    side->driver = driver;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    side->window = SDL_CreateWindow(driver, 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    side->renderer = side->window != nullptr ? SDL_CreateRenderer(side->window, -1, 0) : nullptr;
    SDL_RendererInfo info{};
    if (side->renderer == nullptr || SDL_GetRendererInfo(side->renderer, &info) != 0 ||
        std::string(info.name) != driver) {
        std::printf("render_bench: SDL's %s back-end is not available: %s\n", driver,
                    SDL_GetError());
        if (side->renderer != nullptr) {
            SDL_DestroyRenderer(side->renderer);
        }
        if (side->window != nullptr) {
            SDL_DestroyWindow(side->window);
        }
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(side->renderer, SDL_BLENDMODE_BLEND);
    for (int t = 0; t < kTextures; ++t) {
        std::string path = "data/t" + std::to_string(t) + ".png";
        SDL_Surface* surface = IMG_Load(path.c_str());
        SDL_Texture* texture =
            surface != nullptr ? SDL_CreateTextureFromSurface(side->renderer, surface) : nullptr;
        SDL_FreeSurface(surface);
        if (texture == nullptr) {
            std::printf("render_bench: SDL's %s back-end has no texture: %s\n", driver,
                        SDL_GetError());
            TearDownSdl(side.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        side->textures.push_back(texture);
    }
    return side;
}

void TearDownSdl(SdlSide* side) {
    for (SDL_Texture* texture : side->textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(side->renderer);
    SDL_DestroyWindow(side->window);
}

// The share of pixels where the two pictures differ by more than a small step in a channel:
// rasterisers may round edges and line ends apart, nothing more.
double DifferentShare(const Pixels& a, const Pixels& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > 8) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

bool ParseCount(const char* text, int* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100000) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

int Run(int rounds, int blockFrames) {
    TextureFolder folder;
    OurSide ours;
    if (!folder.Make() || !SetUpOurs(&ours)) {
        std::printf("render_bench: set-up failed: %s\n", SDL_GetError());
        TearDownOurs(&ours);
        return 1;
    }
    std::vector<std::unique_ptr<SdlSide>> sdl;
    for (const char* driver : {"opengl", "opengles2"}) {
        if (std::unique_ptr<SdlSide> side = SetUpSdl(driver)) {
            sdl.push_back(std::move(side));
        }
    }
    int status = sdl.empty() ? 1 : 0;
    const Motion motions[] = {Motion::kStill, Motion::kEffects, Motion::kAll};

    // Equal work: both draw the same pictures, ours also once it draws from earlier frames.
    double mostDifferent = 0.0;
    for (Motion motion : motions) {
        for (int64_t frame : {0, 5}) {
            Pixels picture = OurPicture(ours, motion, frame);
            for (const auto& side : sdl) {
                double share = DifferentShare(picture, SdlPicture(*side, motion, frame));
                mostDifferent = share > mostDifferent ? share : mostDifferent;
                if (share > 0.001) {  // line ends rounded apart: a few dozen pixels
                    std::printf(
                        "render_bench: %.3f%% of the pixels of frame %d (%s) differ from "
                        "SDL's %s picture; the race would be unfair\n",
                        share * 100.0, static_cast<int>(frame), NameOf(motion), side->driver);
                    status = 1;
                }
            }
        }
    }

    if (status == 0) {
        std::printf(
            "pictures: ours and SDL's differ in at most %.3f%% of the pixels (frames 0 and "
            "5 of each motion)\n",
            mostDifferent * 100.0);
        SDL_GL_MakeCurrent(ours.window, ours.context);
        std::printf("renderer: %s; %d rounds of %d frames each, %d x %d\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), rounds, blockFrames,
                    kWidth, kHeight);
        // Per motion, ours first and then SDL's, each counting its own frames. A motion's
        // contenders take turns; the motions run one after another, so our renderer sees one
        // motion's frames in a row, as a running game would.
        std::vector<std::vector<Contender>> groups;
        for (Motion motion : motions) {
            std::vector<Contender>& group = groups.emplace_back();
            group.emplace_back(std::string("ours, ") + NameOf(motion),
                               [&ours, motion, frame = int64_t{0}]() mutable {
                                   SDL_GL_MakeCurrent(ours.window, ours.context);
                                   OurFrame(ours, motion, frame++);
                               });
            group.back().renderer = ours.renderer;
            for (const auto& side : sdl) {
                SdlSide* s = side.get();
                for (bool perTexture : {false, true}) {
                    std::string name = std::string("SDL ") + s->driver +
                                       (perTexture ? " per texture, " : " per quad, ") +
                                       NameOf(motion);
                    group.emplace_back(name, [s, perTexture, motion, frame = int64_t{0}]() mutable {
                        SdlFrame(*s, perTexture, motion, frame++);
                    });
                }
            }
            RunRounds(&group, rounds, blockFrames);
        }
        for (const std::vector<Contender>& group : groups) {
            const Contender& our = group.front();
            std::printf("%s: per frame, median (range) over the rounds, ms\n",
                        our.name.c_str() + 6);
            std::vector<const Contender*> theirs;
            for (const Contender& c : group) {
                std::printf("  %-32s", c.name.c_str());
                PrintSpread("wall", Field(c, &Sample::wall));
                PrintSpread("CPU", Field(c, &Sample::cpu));
                PrintSpread("process CPU", Field(c, &Sample::processCpu));
                std::printf("\n");
                if (&c != &our) {
                    theirs.push_back(&c);
                }
            }
            std::printf(
                "  ours: %.1f draw calls, %.1f batches (%.1f from earlier frames), "
                "%.0f bytes uploaded, %.2f allocations per warm frame\n",
                our.stats.drawCalls, our.stats.batches, our.stats.reused, our.stats.bytesUploaded,
                our.frames > 0
                    ? static_cast<double>(our.allocations) / static_cast<double>(our.frames)
                    : 0.0);
            PrintRatio("CPU (main thread)", &Sample::cpu, our, theirs);
            PrintRatio("wall", &Sample::wall, our, theirs);
        }
    }
    for (const auto& side : sdl) {
        TearDownSdl(side.get());
    }
    TearDownOurs(&ours);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = kDefaultRounds;
    int blockFrames = kDefaultBlockFrames;
    for (int i = 1; i < argc; ++i) {
        bool ok = i + 1 < argc;
        if (ok && std::strcmp(argv[i], "--rounds") == 0) {
            ok = ParseCount(argv[++i], &rounds);
        } else if (ok && std::strcmp(argv[i], "--frames") == 0) {
            ok = ParseCount(argv[++i], &blockFrames);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "usage: render_bench [--rounds N] [--frames N]\n");
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("render_bench: no display: %s\n", SDL_GetError());
        return 1;
    }
    int status = Run(rounds, blockFrames);
    SDL_Quit();
    return status;
}
