// A temporary working folder holding data/levels/, with the asset manager made for it, so
// level files are read and written through the game's real paths.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/core/gf_assets.h"

class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gf_levels_XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root_ = made;
        std::filesystem::create_directories(root_ + "/data/levels");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        GfAssets::Create();
    }
    void TearDown() override {
        GfAssets::Destroy();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Writes data/levels/<name> and gives the path the game opens it by.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(root_ + "/data/levels/" + name, std::ios::binary);
        out << bytes;
        return "levels/" + name;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(root_ + "/data/levels/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
    std::filesystem::path previous_;
};
