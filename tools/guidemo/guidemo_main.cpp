// guidemo: every kind of control on one screen, in the engine's loop and window.
//
//   guidemo [--frames N] [--script] [--screenshot out.png]
//
// --script pushes mouse events through the real event queue (a click on a button, a drag of
// the slider, a toggle of the check button), reads the frames back to check that each took
// effect, and exits 1 when one did not. --screenshot writes the last frame drawn as PNG.
// --frames N draws N frames and exits. Without options it runs until the window is closed.
// It reads the fonts from data/screen.data and the click from data/music/1click.wav, and
// writes its own pictures into data/guidemo/ of the working folder.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gf_application.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_scene_creator.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tools/guidemo/guidemo_art.h"
#include "tools/guidemo/guidemo_palette.h"
#include "tools/guidemo/guidemo_screen.h"

namespace {

constexpr int32_t kDemoSceneId = 1;
constexpr long kScriptFrameLimit = 300;  // frames, about 10 s: the script takes a handful

struct Options {
    long frames = 0;  // 0: until closed
    bool script = false;
    std::string screenshot;
};

struct Fonts {
    std::unique_ptr<GfFontImpl> small;
    std::unique_ptr<GfFontImpl> normal;
    std::unique_ptr<GfFontImpl> large;
};
Fonts gFonts;

class DemoScene : public GfScene {
public:
    void Init(GfSceneParams*) override {
        screen.Build(gui, gFonts.small.get(), gFonts.normal.get(), gFonts.large.get());
    }
    guidemo::Screen screen;
};

class DemoCreator : public GfSceneCreator {
public:
    GfScene* Create() override { return new DemoScene(); }
    void DestroyScene(GfScene* scene) override { delete scene; }
    int32_t GetSceneId() override { return kDemoSceneId; }
} gDemoCreator;

GfFontImpl* MakeFont(const char* name) {
    const GfString_c path = GfAssets::Instance()->ResolvePath(
        (GfString_c("screen:fonts_universal_bin/") + name).c_str());
    return GfxSystem::CreateFont(path.c_str(), "");
}

void PushMouse(Uint32 type, const GfVec2& at) {
    SDL_Event event{};
    event.type = type;
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void PushClick(const GfVec2& at) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
}

class DemoApp : public GfApplication {
public:
    explicit DemoApp(const Options& options) : options_(options) {}

    bool Failed() const { return failed_; }

    void OnInit() override {
        GfAssets* assets = GfAssets::Instance();
        assets->AddAlias("screen", "screen/high");
        assets->AddAlias("music", "music");
        assets->MountArchive("screen.data");
        if (!guidemo::WriteArt("data")) {
            std::printf("guidemo: cannot write its pictures into data/%s\n", guidemo::kArtFolder);
            failed_ = true;
        }
        gFonts.small.reset(MakeFont("small"));
        gFonts.normal.reset(MakeFont("normal"));
        gFonts.large.reset(MakeFont("large"));
        GfGuiButton::SetDefaultClickSound(assets->GetSound("music:1click.wav"));
        GfGame::Instance()->SwitchScene(kDemoSceneId);
    }

    void OnShutdown() override {
        gFonts = Fonts();  // the fonts clear themselves from the platform
    }

    void AfterDraw() override {
        GfxSystem* gfx = GfxSystem::Instance();
        ++frames_;
        if (options_.script || !options_.screenshot.empty()) {
            gfx->ReadPixels(&pixels_, &width_, &height_);
        }
        if (options_.script) {
            RunScript();
            if (!scriptDone_ && frames_ >= kScriptFrameLimit) {
                Expect("the script ran to its end", false);
                scriptDone_ = true;
            }
        }
        const bool last =
            options_.script ? scriptDone_ : options_.frames > 0 && frames_ >= options_.frames;
        if (last && !options_.screenshot.empty() &&
            !guidemo::SavePng(options_.screenshot, pixels_, width_, height_)) {
            std::printf("guidemo: cannot write %s\n", options_.screenshot.c_str());
            failed_ = true;
        }
        if (last) {
            gfx->RequestQuit();
        }
    }

private:
    guidemo::Screen* Screen() const {
        GfScene* top = GfGame::Instance() != nullptr ? GfGame::Instance()->GetTopScene() : nullptr;
        return top != nullptr ? &static_cast<DemoScene*>(top)->screen : nullptr;
    }

    // Each check is read from the frame just drawn; events pushed now are handled in the next
    // step, whose frame the next check reads.
    void RunScript() {
        guidemo::Screen* screen = Screen();
        if (screen == nullptr || screen->pressMe == nullptr) {
            return;  // the scene starts at the first step
        }
        switch (stage_++) {
            case 0:
                Expect("the lamp is off", Near(Centre(screen->lamp), guidemo::kLampOff));
                Expect("the fill reaches 40%",
                       Near(screen->TrackPoint(0.2f), guidemo::kFillColour));
                Expect("the track shows past it",
                       Near(screen->TrackPoint(0.8f), guidemo::kTrackColour));
                Expect("the box is unchecked", MarkPixels(screen) == 0);
                PushClick(Centre(screen->pressMe));
                break;
            case 1:
                Expect("a click lit the lamp", Near(Centre(screen->lamp), guidemo::kLampOn));
                Expect("one click was counted", screen->clicks == 1);
                // Drag the knob from 40% to 75%, leaving the slider on the way.
                PushMouse(SDL_MOUSEMOTION, screen->SliderPoint(0.4f));
                PushMouse(SDL_MOUSEBUTTONDOWN, screen->SliderPoint(0.4f));
                PushMouse(SDL_MOUSEMOTION, screen->SliderPoint(0.55f) + GfVec2(0, 40));
                PushMouse(SDL_MOUSEMOTION, screen->SliderPoint(0.65f) - GfVec2(0, 30));
                PushMouse(SDL_MOUSEMOTION, screen->SliderPoint(0.75f));
                PushMouse(SDL_MOUSEBUTTONUP, screen->SliderPoint(0.75f));
                break;
            case 2:
                Expect("the drag moved the value", screen->slider->value > 0.73f &&
                                                       screen->slider->value < 0.77f &&
                                                       !screen->slider->dragging);
                Expect("the fill reaches 75%",
                       Near(screen->TrackPoint(0.6f), guidemo::kFillColour));
                Expect("the track shows past it",
                       Near(screen->TrackPoint(0.93f), guidemo::kTrackColour));
                PushClick(Centre(screen->check));
                break;
            case 3:
                Expect("the toggle checked the box", screen->check->checked);
                Expect("the check mark shows", MarkPixels(screen) > 40);
                scriptDone_ = true;
                break;
            default:
                break;
        }
    }

    static GfVec2 Centre(const GfGuiControl* control) { return guidemo::Screen::Centre(control); }

    bool Near(const GfVec2& at, const guidemo::Rgba& want) const {
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return false;
        }
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return std::abs(p[0] - want.r) <= 16 && std::abs(p[1] - want.g) <= 16 &&
               std::abs(p[2] - want.b) <= 16;
    }

    // Pixels of the check mark's colour inside the check box.
    int MarkPixels(const guidemo::Screen* screen) const {
        const GfVec2 corner = screen->check->world.Apply(GfVec2(0, 0));
        int count = 0;
        for (int dy = 0; dy < guidemo::kCheckSize; ++dy) {
            for (int dx = 0; dx < guidemo::kCheckSize; ++dx) {
                count += Near(corner + GfVec2(dx, dy), guidemo::kCheckMarkColour) ? 1 : 0;
            }
        }
        return count;
    }

    void Expect(const char* what, bool holds) {
        std::printf("guidemo: %s: %s\n", what, holds ? "ok" : "FAILED");
        if (!holds) {
            failed_ = true;
        }
    }

    Options options_;
    long frames_ = 0;
    int stage_ = 0;
    bool scriptDone_ = false;
    bool failed_ = false;
    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options->frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || options->frames < 1) {
                return false;
            }
        } else if (std::strcmp(argv[i], "--script") == 0) {
            options->script = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options->screenshot = argv[++i];
        } else {
            return false;
        }
    }
    if (!options->screenshot.empty() && options->frames == 0 && !options->script) {
        options->frames = 3;  // the scene is built at the first step
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: guidemo [--frames N] [--script] [--screenshot out.png]\n");
        return 2;
    }
    DemoApp app(options);
    if (!app.Run()) {
        return 1;
    }
    return app.Failed() ? 1 : 0;
}
