// The demo's own pictures (button faces, check box, slider parts, a small board), drawn
// pixel by pixel and written as PNG files, so the demo needs no art of the game's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace guidemo {

// The folder under data/ that holds the pictures, as the asset manager names it.
constexpr const char* kArtFolder = "guidemo";

// Writes every picture into <dataFolder>/guidemo/; false when one cannot be written.
bool WriteArt(const std::string& dataFolder);

// Writes RGBA bytes (red first, rows top down) as a PNG file.
bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// The asset path of one picture, e.g. ArtPath("button_normal") is "guidemo/button_normal.png".
std::string ArtPath(const char* picture);

}  // namespace guidemo
