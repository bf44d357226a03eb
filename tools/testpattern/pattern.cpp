// The test pattern: colour bars, a textured quad, the blend modes, lines, a lit quad, a playing
// clip and text.
#include "tools/testpattern/pattern.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_light.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tools/testpattern/pattern_clip.h"
#include "tools/testpattern/pattern_text.h"

namespace {

constexpr int kTextureSize = 64;  // pixels of the generated textures
constexpr float kPi = 3.14159265f;
constexpr float kClipStepSeconds = 1.0f / 30.0f;  // the clip advances one loop step a frame

// Owned here and deleted by ReleaseTestPattern. It stays null when a step of MakeTextures before
// the load fails, and DrawTestPattern then leaves out both checker quads and still draws the rest.
GfImageImpl* gChecker = nullptr;  // with a domed normal map as its first extra layer
// Set as soon as MakeTextures starts, so a failed attempt is not repeated on every frame.
bool gTried = false;

// Asks the pixel callback for each texel of a size by size image and writes the result as a PNG.
// False means that the surface could not be made or the file not written.
bool SavePng(const std::string& path, int size, GfColorRGBA (*pixel)(int x, int y)) {
    // RGBA32 fixes the order of the bytes in memory, not of bits in a word, so the four byte
    // writes below hold on either endianness.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond size * 4.
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            GfColorRGBA c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

GfColorRGBA CheckerPixel(int x, int y) {
    // Squares are 8 pixels wide: (0, 0) gives 0 and is light, (8, 0) gives 1 and is blue, (8, 8)
    // gives 2 and is light again.
    bool light = ((x / 8) + (y / 8)) % 2 == 0;
    return light ? GfColorRGBA(235, 235, 235, 255) : GfColorRGBA(40, 90, 200, 255);
}

// Each checker square a dome: its normal leans away from the square's centre.
GfColorRGBA DomePixel(int x, int y) {
    // Offsets run from -0.875 to 0.875, symmetric about the middle of the square, which falls
    // between pixels 3 and 4.
    float dx = (static_cast<float>(x % 8) - 3.5f) / 4.0f;
    float dy = (static_cast<float>(y % 8) - 3.5f) / 4.0f;
    float dz = std::sqrt(std::fmax(0.0f, 1.0f - 0.5f * (dx * dx + dy * dy)));
    float length = std::sqrt(0.25f * dx * dx + 0.25f * dy * dy + dz * dz);
    // Maps a component from -1..1 to a byte, which needs the division by length below to stay in
    // range. At a square's last corner dx = dy = 0.875, so dz is about 0.484 and length about
    // 0.786, and the stored colour is (198, 198, 206).
    auto channel = [](float v) { return static_cast<uint8_t>((v * 0.5f + 0.5f) * 255.0f); };
    return GfColorRGBA(channel(0.5f * dx / length), channel(0.5f * dy / length),
                       channel(dz / length), 255);
}

// The textures go through the engine's own loader: files in a temporary folder, with a
// description that names the normal map.
void MakeTextures() {
    gTried = true;
    // A writable array, since mkdtemp replaces the X's in place; afterwards it holds the real
    // folder name.
    char folder[] = "/tmp/testpattern_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return;
    }
    std::string base = folder;
    std::string checker = base + "/checker.png";
    std::string dome = base + "/dome.png";
    std::string description = base + "/checker.meta.txt";
    if (SavePng(checker, kTextureSize, CheckerPixel) && SavePng(dome, kTextureSize, DomePixel)) {
        if (FILE* file = std::fopen(description.c_str(), "wb")) {
            std::fputs("{ subimage dome.png }\n", file);
            std::fclose(file);
        }
        // Must come before the removals below, which take away the files it loads from. It runs
        // even if the description could not be opened.
        gChecker = GfImageImpl::Create(checker.c_str());
    }
    // Reached whether or not the files were written; removing an absent one merely fails. The
    // folder goes last because rmdir only takes an empty one.
    std::remove(description.c_str());
    std::remove(dome.c_str());
    std::remove(checker.c_str());
    rmdir(folder);
}

void ColourBars(GfxSystem* gfx, float x, float y, float w, float h) {
    static const GfColorRGBA kBars[] = {
        {255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255},
        {255, 0, 255, 255},   {255, 0, 0, 255},   {0, 0, 255, 255},
    };
    const int count = static_cast<int>(sizeof(kBars) / sizeof(kBars[0]));
    const float barWidth = w / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        gfx->SetColor(kBars[i]);
        gfx->FillRect(x + barWidth * static_cast<float>(i), y, barWidth, h);
    }
}

void GreyRamp(GfxSystem* gfx, float x, float y, float w, float h) {
    const int steps = 8;
    const float stepWidth = w / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 makes the ramp end on full white: 0, 36, 72, 109, 145, 182, 218,
        // 255.
        uint8_t grey = static_cast<uint8_t>(i * 255 / (steps - 1));
        gfx->SetColor(GfColorRGBA(grey, grey, grey, 255));
        gfx->FillRect(x + stepWidth * static_cast<float>(i), y, stepWidth, h);
    }
}

// Each blend mode over a black-and-white ground, two by two: 0 alpha, 1 half alpha,
// 2 additive, 3 multiply.
void BlendSwatches(GfxSystem* gfx, float x, float y, float size) {
    // Two swatches of 0.45 with the second starting at 0.55 fill the size exactly, leaving a gap
    // of a tenth.
    const float swatch = size * 0.45f;
    for (int mode = 0; mode < 4; ++mode) {
        float left = x + static_cast<float>(mode % 2) * size * 0.55f;
        float top = y + static_cast<float>(mode / 2) * size * 0.55f;
        // The ground needs plain alpha again, as the previous turn left its own mode set.
        gfx->SetBlendMode(0);
        gfx->SetColor(GfColorRGBA(255, 255, 255, 255));
        gfx->FillRect(left, top, swatch, swatch * 0.5f);
        gfx->SetColor(GfColorRGBA(0, 0, 0, 255));
        gfx->FillRect(left, top + swatch * 0.5f, swatch, swatch * 0.5f);
        gfx->SetBlendMode(mode);
        gfx->SetColor(GfColorRGBA(255, 96, 0, 192));
        // The patch spans 20% to 80% of the swatch, so it crosses the white and black halves
        // equally.
        gfx->FillRect(left + swatch * 0.2f, top + swatch * 0.2f, swatch * 0.6f, swatch * 0.6f);
    }
    gfx->SetBlendMode(0);
}

void LineFan(GfxSystem* gfx, float cx, float cy, float radius) {
    gfx->BeginPrimitive(nullptr, 1);
    const int spokes = 24;
    for (int i = 0; i < spokes; ++i) {
        // Divided by spokes, not spokes - 1, so the last line stops at 345 degrees and does not
        // cover the first.
        float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(spokes);
        uint8_t shade = static_cast<uint8_t>(80 + 175 * i / spokes);
        gfx->AddLine(cx, cy, cx + radius * std::cos(angle), cy + radius * std::sin(angle),
                     GfColorRGBA(255, 255, 255, 255), GfColorRGBA(shade, 255 - shade, 255, 255));
    }
    gfx->EndPrimitive();
    gfx->SetColor(GfColorRGBA(255, 255, 0, 255));
    gfx->DrawRect(cx - radius - 0.5f, cy - radius - 0.5f, 2.0f * radius + 1.0f,
                  2.0f * radius + 1.0f);
}

}  // namespace

void DrawTestPattern(GfxSystem* gfx) {
    if (!gTried) {
        MakeTextures();
    }
    const float w = static_cast<float>(gfx->GetWindowWidth());
    const float h = static_cast<float>(gfx->GetWindowHeight());
    // Rows: bars, then five columns (the checker, the blend modes, the line fan, the lit
    // checker, a playing clip), then text, then the grey ramp.
    const float column = w / 5.0f;
    const float rowTop = h * 0.18f;
    const float rowHeight = h * 0.38f;
    // In a 1280 by 720 window the column is 256 wide and the row 273.6 high, so size is 217.6 and
    // the first quad starts at x = 19.2.
    const float size = std::fmin(column, rowHeight) * 0.85f;
    const float top = rowTop + (rowHeight - size) * 0.5f;
    auto left = [&](int i) { return column * static_cast<float>(i) + (column - size) * 0.5f; };

    gfx->SetShader(0);
    gfx->SetBlendMode(0);
    ColourBars(gfx, 0.0f, 0.0f, w, rowTop);
    GreyRamp(gfx, 0.0f, h * 0.92f, w, h * 0.08f);
    if (gChecker != nullptr) {
        gfx->SetColor(GfColorRGBA(255, 255, 255, 255));
        gfx->DrawImage(gChecker, left(0), top, size, size);
    }
    BlendSwatches(gfx, left(1), top, size);
    LineFan(gfx, left(2) + size * 0.5f, top + size * 0.5f, size * 0.5f);
    if (gChecker != nullptr) {
        // Lit by one light near the quad's upper left, over a dim ambient pass.
        GfxLight light;
        light.x = left(3) + size * 0.3f;
        light.y = top + size * 0.3f;
        light.height = size * 0.4f;
        light.color = GfColorRGBA(255, 240, 200, 255);
        light.specularColor = GfColorRGBA(255, 255, 255, 160);
        light.specularPower = 8.0f;
        light.falloffConstant = 0.6f;
        light.falloffLinear = 0.004f;
        // Ambient colour, light and shader are changed for this one quad and put back after it, so
        // that the clip and text are drawn unlit.
        gfx->SetAmbientColor(GfColorRGBA(60, 60, 80, 255));
        gfx->PushLight(&light);
        gfx->SetShader(1);
        gfx->SetColor(GfColorRGBA(255, 255, 255, 255));
        gfx->DrawImage(gChecker, left(3), top, size, size);
        gfx->SetShader(0);
        gfx->PopLight();  // the batch keeps its copy of the light
        gfx->SetAmbientColor(GfColorRGBA(255, 255, 255, 255));
    }

    // A fixed step, not measured time, ties the clip's progress to the number of draws.
    DrawTestPatternClip(gfx, left(4), top, size, kClipStepSeconds);
    DrawTestPatternText(gfx, 0.0f, rowTop + rowHeight, w, h * 0.92f - (rowTop + rowHeight));

    gfx->SetColor(GfColorRGBA(255, 128, 0, 255));
    // Inset by half a pixel so the outline runs through the centres of the window's edge pixels;
    // drawn last to lie over everything else.
    gfx->DrawRect(0.5f, 0.5f, w - 1.0f, h - 1.0f);
    gfx->SetColor(GfColorRGBA(255, 255, 255, 255));
}

void ReleaseTestPattern() {
    ReleaseTestPatternClip();
    ReleaseTestPatternText();
    delete gChecker;
    gChecker = nullptr;
    // Lets a later DrawTestPattern build the textures afresh.
    gTried = false;
}
