// Platform tests that need no display: the address check and a start-up that cannot get a window.
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(GfxSystemOpenUrl, OnlyHttpAndHttpsAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"http://example.org/", true},
        {"https://example.org/page?q=1", true},
        {"HTTPS://example.org", true},
        {"http://", false},  // a scheme alone names nothing
        {"https:", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {" http://example.org", false},
        {"httpx://example.org", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url != nullptr ? c.url : "(null)");
        EXPECT_EQ(GfxSystem::IsOpenableUrl(c.url), c.openable);
    }
}

TEST(GfxSystemStartup, WithoutAnOpenGlWindowStartUpFailsAndShutsDownCleanly) {
    char pattern[] = "/tmp/gfx_system_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy video driver has no OpenGL: the window cannot be made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(GfxSystem::Create());
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(GfxSystem::Instance(), nullptr);
    EXPECT_FALSE(GfxSystem::Instance()->IsStarted());
    EXPECT_NE(out.find("Failed to create window"), std::string::npos) << out;

    // Nothing was drawn or swapped, and every call stays harmless.
    GfxSystem* platform = GfxSystem::Instance();
    EXPECT_FALSE(platform->SetWindowMode(0, GfVec2i(100, 100)));
    platform->RefreshView();
    EXPECT_EQ(platform->GetWindowWidth(), 0);
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(platform->ReadPixels(&pixels, nullptr, nullptr));
    EXPECT_FALSE(platform->OpenUrl("file:///etc/passwd"));

    GfxSystem::Destroy();
    EXPECT_EQ(GfxSystem::Instance(), nullptr);
    GfxSystem::Destroy();  // a second time does nothing

    unsetenv("SDL_VIDEODRIVER");
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
