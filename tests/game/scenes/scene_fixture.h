// Test fixture for the game's scenes without a window: a working folder of its own with a
// data/ folder, the game's aliases, images that are only their sizes (read from the files'
// headers), clips parsed for real, a scene manager on a 1024 x 600 screen, 33 ms steps and a
// recording canvas. UseBuiltData links the built archives in, as the game mounts them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/progress/player_settings.h"
#include "game/scenes/the_app.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_image_header.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr uint32_t kStepMs = 33;

    void SetUp() override {
        char pattern[] = "/tmp/game_scene_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/data");
        ASSERT_NE(getcwd(oldCwd_, sizeof(oldCwd_)), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);

        GfAssetHooks hooks;
        hooks.loadImage = &LoadImage;
        hooks.freeImage = &FreeImage;
        GfAssets::SetHooks(hooks);
        GfInstallClipHooks();
        ASSERT_NE(GfAssets::Create(), nullptr);
        assets = GfAssets::Instance();
        assets->AddAlias("screen", "screen/high");
        assets->AddAlias("gui", "screen:gui");
        assets->AddAlias("music", "music");

        GfSetScreenSize(1024, 600);
        GfFrameClock::Instance().SetLastStepMs(kStepMs);
        PlayerSettings2::Instance().Record() = PlayerSettings2::FreshRecord();
        GfGame::Create();
        game = GfGame::Instance();
        ASSERT_NE(game, nullptr);
    }

    void TearDown() override {
        GfGame::Destroy();
        GfGuiButton::SetDefaultClickSound(nullptr);
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
        PlayerSettings2::Instance().Record() = PlayerSettings2::FreshRecord();
        ASSERT_EQ(chdir(oldCwd_), 0);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The built archives and sounds in data/, mounted as the game mounts them, and the English
    // texts.
    void UseBuiltData() {
        for (const char* name : {"screen.data", "levels.data", "locale.data", "music"}) {
            std::filesystem::create_symlink(std::string(GF_DATA_DIR) + "/" + name,
                                            dir_ + "/data/" + name);
        }
        TheApp::AddAliasesAndArchives(*assets);
        TheApp::LoadTexts(*assets, GfString_c("en"));
    }

    // A plain file under data/.
    void WriteData(const std::string& path, const std::string& text) {
        const std::filesystem::path full = dir_ + "/data/" + path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    // Steps of the scene manager, as the loop runs them.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            game->Update();
        }
    }

    // A press and a release at a point, each in a step of its own.
    void Click(int32_t x, int32_t y) {
        game->OnPointerEvent(x, y, 0, GfScene::kPointerDown);
        Step();
        game->OnPointerEvent(x, y, 0, GfScene::kPointerUp);
        Step();
    }

    GfAssets* assets = nullptr;
    GfGame* game = nullptr;
    GfRecordingCanvas canvas;
    GfScopedCanvas scopedCanvas{&canvas};
    std::string dir_;

private:
    // An image is its size, read from the file's header; a missing file loads nothing.
    static GfImage* LoadImage(const char* path) {
        GfRef<GfFile_r> file = GfAssets::OpenFile(path);
        GfImageSize size;
        if (!file || GfReadImageSize(*file, &size) != GfImageHeader::kSize) {
            return nullptr;
        }
        return new GfFakeImage(static_cast<int32_t>(size.width), static_cast<int32_t>(size.height));
    }
    static void FreeImage(GfImage* image) { delete image; }

    char oldCwd_[4096] = {};
};
