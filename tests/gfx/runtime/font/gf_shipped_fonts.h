// Test helper: the game's three fonts (small, normal, large) from a built screen.data,
// mounted and aliased as the game does it. Needs a started platform.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/platform/gfx_system.h"

inline void LoadShippedFonts(const char* screenData,
                             std::vector<std::unique_ptr<GfFontImpl>>* fonts) {
    GfAssets* assets = GfAssets::Instance();
    ASSERT_NE(assets, nullptr);
    ASSERT_TRUE(assets->AddAlias("screen", "screen/high"));
    ASSERT_TRUE(assets->MountArchive(screenData));
    for (const char* name : {"small", "normal", "large"}) {
        const GfString_c path =
            assets->ResolvePath((std::string("screen:fonts_universal_bin/") + name).c_str());
        fonts->emplace_back(GfxSystem::CreateFont(path.c_str(), ""));
        ASSERT_EQ(fonts->back()->GetLoadResult(), 0) << name;
    }
}
