// Test fixture for the asset manager: a temporary working folder with data/, files and ZIPs in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "tests/gfx/core/gf_file_fixture.h"

// Each test runs in a fresh folder of its own (the "data/" rule is relative to the working
// folder) with a fresh GfAssets and no hooks; the old folder is restored afterwards.
class GfAssetsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(gf_test::EnterFreshFolder("gf_assets_test", &root, &oldFolder));
        GfAssets::SetHooks(GfAssetHooks());
        assets = GfAssets::Create();
        ASSERT_NE(assets, nullptr);
    }

    void TearDown() override {
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
        std::filesystem::current_path(oldFolder);
        std::filesystem::remove_all(root);
    }

    // Writes a file at a path relative to the test folder, making its folders.
    void Write(const std::string& path, const std::string& bytes) {
        const std::filesystem::path full = root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    // Packs the members (name, content) into data/<archive> with Info-ZIP, deflated unless
    // store is set; zip writes to a file, so the sizes stay in the local headers.
    void Zip(const std::string& archive,
             const std::vector<std::pair<std::string, std::string>>& members, bool store = false) {
        const std::string staging = "zip_staging/" + archive;
        std::string names;
        for (const auto& member : members) {
            Write(staging + "/" + member.first, member.second);
            names += " '" + member.first + "'";
        }
        const std::string command = "cd '" + (root / staging).string() + "' && zip -q -X " +
                                    (store ? "-0 " : "-9 ") + "'" +
                                    (root / "data" / archive).string() + "'" + names;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Every byte the stream gives, read to its end.
    static std::string ReadAll(GfRef<GfFile_r> stream) {
        std::string bytes;
        if (!stream) {
            return bytes;
        }
        char chunk[256];
        int32_t n = 0;
        while ((n = stream->Read(chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, static_cast<size_t>(n));
        }
        return bytes;
    }

    std::filesystem::path root;
    std::filesystem::path oldFolder;
    GfAssets* assets = nullptr;
};
