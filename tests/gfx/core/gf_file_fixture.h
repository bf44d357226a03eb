// Test helper for file tests: a temporary working folder holding data/, and small file utilities.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/core/gf_read_stream.h"

namespace gf_test {

// Makes /tmp/<name>_XXXXXX with an empty data/ in it and enters it; previous is the folder
// it left.
inline void EnterFreshFolder(const std::string& name, std::filesystem::path* root,
                             std::filesystem::path* previous) {
    std::string pattern = "/tmp/" + name + "_XXXXXX";
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    *root = pattern;
    *previous = std::filesystem::current_path();
    std::filesystem::create_directory(*root / "data");
    std::filesystem::current_path(*root);
}

// Each test runs in a fresh folder of its own with an empty data/ in it, so relative paths
// go through the "data/" rule exactly as in the game.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { EnterFreshFolder("gf_file_test", &root_, &previous_); }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Absolute path of a name inside the folder.
    std::string At(const std::string& name) const { return (root_ / name).string(); }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) {
            std::filesystem::create_directories(p.parent_path());
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs a shell command in the folder; true when it exited with 0.
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// Bytes that differ at every position over a long stretch, so a read from the wrong place shows.
inline std::string PatternBytes(size_t size, uint32_t seed = 1) {
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

// The rest of a stream from its current position, read in odd-sized pieces.
inline std::string ReadRest(GfFile_r& stream, int32_t piece = 7) {
    std::string out;
    char buffer[4096];
    if (piece > static_cast<int32_t>(sizeof buffer)) {
        piece = sizeof buffer;
    }
    for (;;) {
        const int32_t got = stream.Read(buffer, piece);
        if (got <= 0) {
            break;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

}  // namespace gf_test
