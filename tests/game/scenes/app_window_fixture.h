// Test fixture for the whole game in a real window: a working folder whose data/ links to the
// built data, a settings file for the window asked for, the preference folder inside the working
// folder, and TheApp started, stepped on a fake clock (one step per pass), stopped and started
// again as a player's restart would. Frames can be read back before the swap and saved as PNG.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/player_settings.h"
#include "game/scenes/the_app.h"
#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gui/gf_gui_control.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"

// The game with a look at each frame before it is shown.
class ReadBackApp : public TheApp {
public:
    void AfterDraw() override {
        if (!wantFrame) {
            return;
        }
        wantFrame = false;
        GfxSystem::Instance()->ReadPixels(&frame, &frameWidth, &frameHeight);
    }

    bool wantFrame = false;
    std::vector<uint8_t> frame;  // RGBA, top row first
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
};

class GameWindowTest : public GfLoopWindowTest {
protected:
    static constexpr uint64_t kPassMs = 34;  // every pass of the loop runs one step

    // The working folder, with data/gfx.settings for a window of that mode ("default" or
    // "fullscreenWindow") and size.
    void Enter(const char* name, const char* windowMode, int width, int height) {
        ASSERT_NO_FATAL_FAILURE(EnterWindowFolder(name, "Dotweave", &FakeTicks, width, height));
        std::ofstream(dir_ + "/data/gfx.settings")
            << "appName = Dotweave\rwindowMode = " << windowMode << "\rwindowWidth = " << width
            << "\rwindowHeight = " << height << "\r";
        for (const char* data : {"screen.data", "levels.data", "locale.data", "music"}) {
            std::filesystem::create_symlink(std::string(GF_DATA_DIR) + "/" + data,
                                            dir_ + "/data/" + data);
        }
        std::filesystem::copy_file(std::string(GF_DATA_DIR) + "/gfx_en.json",
                                   dir_ + "/data/gfx_en.json");
        prefDir_ = dir_ + "/Brixmoor/Dotweave/";
    }

    void TearDown() override {
        Stop();
        PlayerSettings2::Instance().Record() = PlayerSettings2::FreshRecord();
        virtualScaleX = virtualScaleY = 1.0f;
        LeaveWindowFolder();
    }

    // The program's start: the platform, TheApp's start-up and its first pass. Nothing of the
    // last run stays in memory but what the files hold.
    void Start() {
        PlayerSettings2::Instance().Record() = PlayerSettings2::FreshRecord();
        GfFrameClock::Instance().Reset();
        app_ = std::make_unique<ReadBackApp>();
        ASSERT_NE(GfxSystem::Instance(), nullptr);
        ASSERT_TRUE(GfxSystem::Instance()->IsStarted());
        app_->Init();
        Pass();
    }

    void Stop() {
        if (app_ != nullptr) {
            app_->Shutdown();
            app_.reset();
        }
    }

    // Passes of the loop; false when the loop would end.
    bool Pass(int count = 1) {
        for (int i = 0; i < count; ++i) {
            if (!app_->RunFrame(false)) {
                return false;
            }
        }
        return true;
    }

    // Switches to a scene as a button of the game would, and carries it out.
    template <class Scene>
    Scene* Show(int32_t sceneId) {
        GfGame::Instance()->SwitchScene(sceneId);
        Pass();
        return dynamic_cast<Scene*>(GfGame::Instance()->GetTopScene());
    }

    // A left click in the middle of a control, through the platform's listener in window
    // pixels, each half in a pass of its own, and a pass after it.
    void ClickOn(const GfGuiControl* control) {
        ASSERT_NE(control, nullptr);
        const GfVec2 centre =
            control->world.Apply(GfVec2(control->localRect.w / 2.0f, control->localRect.h / 2.0f));
        ClickAt(centre.x, centre.y);
    }
    void ClickAt(float x, float y) {
        GfEventListener* listener = GfxSystem::Instance()->GetEventListener();
        const int32_t wx = static_cast<int32_t>(x * virtualScaleX);
        const int32_t wy = static_cast<int32_t>(y * virtualScaleY);
        listener->OnPointer(GfEventListener::kPointerDown, wx, wy, false);
        Pass();
        listener->OnPointer(GfEventListener::kPointerUp, wx, wy, false);
        Pass(2);
    }

    // The next frame, as drawn before it is shown.
    bool GrabFrame() {
        app_->wantFrame = true;
        app_->frame.clear();
        Pass();
        return !app_->frame.empty();
    }
    // The grabbed frame's red, green and blue at a window pixel.
    struct Rgb {
        int r = 0, g = 0, b = 0;
    };
    Rgb Pixel(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * app_->frameWidth + x) * 4;
        return Rgb{app_->frame[at], app_->frame[at + 1], app_->frame[at + 2]};
    }
    bool SaveFrame(const std::string& path) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(
            app_->frame.data(), app_->frameWidth, app_->frameHeight, 32, app_->frameWidth * 4,
            0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u);
        if (surface == nullptr) {
            return false;
        }
        const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        return ok;
    }
    // Where the docs' pictures go: $GF_DOCS_DIR, or the build's docs folder.
    static std::string DocsFolder() {
        const char* folder = std::getenv("GF_DOCS_DIR");
        const std::string docs = folder != nullptr ? folder : GF_DOCS_DIR;
        std::filesystem::create_directories(docs);
        return docs;
    }

    // A file of the preference folder, whole; empty when it is not there.
    std::string PrefFile(const char* name) const {
        std::ifstream in(prefDir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool PrefFileExists(const char* name) const { return std::filesystem::exists(prefDir_ + name); }

    std::unique_ptr<ReadBackApp> app_;
    std::string prefDir_;

private:
    static uint64_t FakeTicks() {
        static uint64_t now = 0;
        return now += kPassMs;
    }
};
