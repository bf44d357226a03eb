// The application when the platform cannot start: Run refuses without running anything.
#include "gfx/runtime/gf_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// Checks that Run returns false and calls neither OnInit nor OnShutdown when the platform has no
// usable video. The counters would show either hook running.
class CountingApp : public GfApplication {
public:
    void OnInit() override { ++inits; }
    void OnShutdown() override { ++shutdowns; }
    int inits = 0;
    int shutdowns = 0;
};

}  // namespace

TEST(GfApplicationStartup, RunRefusesWhenThePlatformDidNotStart) {
    char pattern[] = "/tmp/gf_application_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // The environment must be set before the application is constructed, since the platform reads
    // it while starting.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no OpenGL here
    {
        testing::internal::CaptureStdout();
        CountingApp app;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(GfApplication::Instance(), &app);
        EXPECT_FALSE(app.Run());
        EXPECT_EQ(app.inits, 0);
        EXPECT_EQ(app.shutdowns, 0);
    }
    // Leaving the block destroyed the application, which must clear both global pointers even
    // after a failed start.
    EXPECT_EQ(GfApplication::Instance(), nullptr);
    EXPECT_EQ(GfxSystem::Instance(), nullptr);
    unsetenv("SDL_VIDEODRIVER");
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
