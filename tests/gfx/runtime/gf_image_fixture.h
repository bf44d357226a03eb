// A temporary working folder with a data/ folder, and PNG files written into it.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/core/gf_color.h"

class GfImageFolder {
public:
    GfImageFolder() {
        char pattern[] = "/tmp/gf_image_XXXXXX";
        const char* made = mkdtemp(pattern);
        root = made != nullptr ? made : "";
        std::filesystem::create_directories(root + "/data");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
    ~GfImageFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    GfImageFolder(const GfImageFolder&) = delete;
    GfImageFolder& operator=(const GfImageFolder&) = delete;

    // Writes data/<path> as a PNG whose pixel (x, y) is colour(x, y).
    bool WritePng(const std::string& path, int width, int height,
                  const std::function<GfColorRGBA(int, int)>& colour) const {
        std::string full = root + "/data/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0x000000FFu, 0x0000FF00u,
                                                    0x00FF0000u, 0xFF000000u);
        if (surface == nullptr) {
            return false;
        }
        for (int y = 0; y < height; ++y) {
            uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                GfColorRGBA c = colour(x, y);
                row[x * 4 + 0] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        }
        bool ok = IMG_SavePNG(surface, full.c_str()) == 0;
        SDL_FreeSurface(surface);
        return ok;
    }

    bool WriteText(const std::string& path, const std::string& text) const {
        std::string full = root + "/data/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        FILE* file = std::fopen(full.c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        return std::fclose(file) == 0 && ok;
    }

    // The platform's set-up for a small window: data/gfx.settings and data/gfx_en.json.
    bool WriteWindowSettings(const std::string& appName, int width, int height) const {
        return WriteText("gfx.settings",
                         "appName = " + appName +
                             "\rwindowMode = default\rwindowWidth = " + std::to_string(width) +
                             "\rwindowHeight = " + std::to_string(height) + "\r") &&
               WriteText("gfx_en.json", "{ \"windowCaption\": \"" + appName + "\" }");
    }

    // A sheet of square cells side by side, each filled with its colour inside a one-pixel
    // magenta ring (which a clip's player must never show).
    bool WriteRingedSheet(const std::string& path, int cell,
                          const std::vector<GfColorRGBA>& colours) const {
        const int count = static_cast<int>(colours.size());
        return WritePng(path, cell * count, cell, [&](int x, int y) {
            const int cx = x % cell;
            if (cx == 0 || cx == cell - 1 || y == 0 || y == cell - 1) {
                return GfColorRGBA(255, 0, 255, 255);
            }
            return colours[static_cast<size_t>(x / cell)];
        });
    }

    // Runs a shell command in data/ (to build archives with zip).
    int RunInData(const std::string& command) const {
        std::string line = "cd '" + root + "/data' && " + command + " >/dev/null 2>&1";
        return std::system(line.c_str());
    }

    std::string root;

private:
    std::filesystem::path previous;
};
