// Test fixture for the loop in a real window: a temporary working folder with a small windowed
// data/gfx.settings, entered for the test's length, and the frame clock on a fake time.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gfx/runtime/gf_frame_clock.h"

class GfLoopWindowTest : public ::testing::Test {
protected:
    // Makes /tmp/<name>_XXXXXX with a window set-up for appName (160x120 unless given) and
    // enters it; the frame clock reads timeSource (null: the real ticks) from here on.
    void EnterWindowFolder(const std::string& name, const std::string& appName,
                           uint64_t (*timeSource)(), int width = 160, int height = 120) {
        std::string pattern = "/tmp/" + name + "_XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir_ = pattern;
        ASSERT_EQ(mkdir((dir_ + "/data").c_str(), 0755), 0);
        std::ofstream(dir_ + "/data/gfx.settings")
            << "appName = " << appName << "\rwindowMode = default\rwindowWidth = " << width
            << "\rwindowHeight = " << height << "\r";
        ASSERT_NE(getcwd(oldCwd_, sizeof(oldCwd_)), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GfFrameClock::Instance().SetTimeSource(timeSource);
        GfFrameClock::Instance().Reset();
    }

    // Puts the real clock back, returns to the old folder and removes the test's.
    void LeaveWindowFolder() {
        GfFrameClock::Instance().SetTimeSource(nullptr);
        GfFrameClock::Instance().Reset();
        ASSERT_EQ(chdir(oldCwd_), 0);
        std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string dir_;
    char oldCwd_[4096] = {};
};
