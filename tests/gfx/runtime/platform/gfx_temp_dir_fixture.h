// Test fixture for the platform's file tests: a fresh temporary folder, and whole-file reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

class GfxTempDirTest : public ::testing::Test {
protected:
    // Makes /tmp/<name>_XXXXXX as dir_.
    void MakeTempDir(const std::string& name) {
        std::string pattern = "/tmp/" + name + "_XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir_ = pattern;
    }
    // Removes dir_ and everything in it.
    void RemoveTempDir() {
        std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Every byte of a file; empty when it cannot be read.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir_;
};
