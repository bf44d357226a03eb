// Text benchmark: a screen of text per frame, 2,000 glyphs in the game's normal font over 40
// lines, laid out and drawn through the platform's text call (glyph quads at once) and
// through a retained draw list (recorded, then replayed). Reports the CPU time per frame and
// the heap allocations per frame once warm (the aim is none). Needs a display (Xvfb) and the
// built data folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_alloc_count.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

constexpr int kWidth = 1024;  // pixels, the game's virtual screen
constexpr int kHeight = 600;
constexpr int kLines = 40;
constexpr int kGlyphsPerLine = 50;
constexpr int kWarmFrames = 30;

struct Screen {
    std::vector<std::u16string> lines;  // kGlyphsPerLine characters each
    GfDraw list;
};

Screen* gScreen = nullptr;

// Words of the texts the game shows, Latin and Cyrillic, cut to exact line lengths.
std::vector<std::u16string> MakeLines() {
    static const char16_t kLevelRu[] = u"\x0423\x0440\x043E\x0432\x0435\x043D\x044C";
    static const char16_t kTokenRu[] = u"\x0416\x0435\x0442\x043E\x043D";
    static const char16_t* const kWords[] = {
        u"Level", u"completed", u"tokens", u"board", u"bridge",  u"tube", u"wall",  u"score",
        u"time",  u"tip",       u"skin",   u"paths", u"connect", u"dots", kLevelRu, kTokenRu,
    };
    GfRandom random(2026);
    std::vector<std::u16string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::u16string line;
        while (static_cast<int>(line.size()) < kGlyphsPerLine) {
            line += kWords[random.NextInt(0, 15)];
            line += u' ';
        }
        line.resize(kGlyphsPerLine);
        lines.push_back(line);
    }
    return lines;
}

// Two columns of 20 lines, each centred in a box far wider than it, so every word is scanned
// for breaking but none breaks.
void DrawScreen(GfCanvas* canvas, GfDraw* list, const Screen& screen) {
    for (int i = 0; i < kLines; ++i) {
        const float x = static_cast<float>((i / 20) * (kWidth / 2));
        const float y = static_cast<float>((i % 20) * 30);
        if (list != nullptr) {
            list->DrawTextW(screen.lines[static_cast<size_t>(i)].c_str(), x, y, 2000.0f, 30.0f, 0,
                            1);
        } else {
            canvas->DrawTextW(screen.lines[static_cast<size_t>(i)].c_str(), x, y, 2000.0f, 30.0f, 0,
                              1);
        }
    }
}

void AtOnceFrame(Screen& screen) {
    GfxSystem* gfx = GfxSystem::Instance();
    gfx->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    DrawScreen(gfx, nullptr, screen);
    gfx->FlushBatches();
}

void DrawListFrame(Screen& screen) {
    GfxSystem* gfx = GfxSystem::Instance();
    screen.list.Clear();
    DrawScreen(nullptr, &screen.list, screen);
    gfx->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    screen.list.Render();
    gfx->FlushBatches();
}

template <void (*Frame)(Screen&)>
void BM_Text(benchmark::State& state) {
    for (int i = 0; i < kWarmFrames; ++i) {
        Frame(*gScreen);
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = gAllocations.load();
        Frame(*gScreen);
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["glyphs"] = kLines * kGlyphsPerLine;
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_TextAtOnce(benchmark::State& state) {
    BM_Text<AtOnceFrame>(state);
}
void BM_TextIntoDrawList(benchmark::State& state) {
    BM_Text<DrawListFrame>(state);
}

BENCHMARK(BM_TextAtOnce)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TextIntoDrawList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps each run's CPU time per frame and allocations per frame for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double cpuMs = 0.0;
        double allocations = 0.0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Figures& f = figures[run.benchmark_name()];
            f.cpuMs = run.GetAdjustedCPUTime();
            const auto counter = run.counters.find("allocs_per_frame");
            f.allocations = counter != run.counters.end() ? counter->second.value : 0.0;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figures> figures;
};

// A working folder with a windowed set-up of the virtual screen's size.
bool EnterFolder() {
    char pattern[] = "/tmp/text_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/data");
    std::ofstream(root + "/data/gfx.settings")
        << "appName = TextBench\rwindowMode = default\rwindowWidth = " << kWidth
        << "\rwindowHeight = " << kHeight << "\r";
    std::filesystem::current_path(root);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::current_path();
    if (!EnterFolder() || !GfxSystem::Create()) {
        std::printf("text_bench: no window (is there a display?)\n");
        GfxSystem::Destroy();
        return 1;
    }
    GfAssets* assets = GfAssets::Instance();
    assets->AddAlias("screen", "screen/high");
    if (!assets->MountArchive(GF_DATA_DIR "/screen.data")) {
        std::printf("text_bench: cannot mount %s\n", GF_DATA_DIR "/screen.data");
        GfxSystem::Destroy();
        return 1;
    }
    const GfString_c path = assets->ResolvePath("screen:fonts_universal_bin/normal");
    std::unique_ptr<GfFontImpl> font(GfxSystem::CreateFont(path.c_str(), ""));
    Screen screen;
    screen.lines = MakeLines();
    GfxSystem::Instance()->SetFont(font.get());
    GfxSystem::Instance()->SetColor(GfColorRGBA(255, 255, 255, 255));

    // The frame must hold every glyph: the font's quads for the lines, counted on a recording
    // canvas.
    GfRecordingCanvas recorder;
    GfCanvas::Install(&recorder);
    for (const std::u16string& line : screen.lines) {
        font->DrawTextW(line.c_str(), 0, 0, 2000.0f, 30.0f, 0, 1, nullptr);
    }
    GfCanvas::Install(nullptr);
    const size_t glyphs = recorder.Of(GfRecordingCanvas::Kind::Quad).size();
    std::printf("text_bench: %zu glyphs in %d lines per frame, normal font (line height %d)\n",
                glyphs, kLines, font->GetLineHeight());
    int status = glyphs == static_cast<size_t>(kLines * kGlyphsPerLine) ? 0 : 1;

    if (status == 0) {
        gScreen = &screen;
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const auto& [name, f] : reporter.figures) {
            std::printf("%s: %.3f ms CPU per frame, %.1f heap allocations per frame once warm\n",
                        name.c_str(), f.cpuMs, f.allocations);
        }
    } else {
        std::printf("text_bench: expected %d glyphs\n", kLines * kGlyphsPerLine);
    }
    screen.list.Clear();
    font.reset();
    GfxSystem::Destroy();
    std::error_code ignored;
    const std::filesystem::path work = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::filesystem::remove_all(work, ignored);
    benchmark::Shutdown();
    return status;
}
