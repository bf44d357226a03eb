// GfxSettings: the platform settings, the "gfx.settings" reader and writer, and atomic file writes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/core/gf_string.h"

struct GfxSettings {
    static constexpr int32_t kDefaultWindowWidth = 1024;  // pixels
    static constexpr int32_t kDefaultWindowHeight = 600;  // pixels
    static constexpr int32_t kMaxWindowSide = 16384;      // pixels; larger reads as the default
    static constexpr int32_t kMaxFileBytes = 64 * 1024;   // larger settings files are refused

    GfString_c locale = "en";
    // Names the preference folder, so only the shipped data file can change it.
    GfString_c appName = "Game";
    int32_t windowWidth = kDefaultWindowWidth;
    int32_t windowHeight = kDefaultWindowHeight;
    bool showConsole = false;
    // 0 windowed, 1 desktop fullscreen, 2 exclusive fullscreen.
    int32_t windowMode = 1;
};

// The language codes the game ships, in the order the options offer them: "en", "ru", ...,
// "zh_hant"; null outside 0..kGfxLanguageCount-1.
constexpr int32_t kGfxLanguageCount = 18;
const char* GfxLanguageCode(int32_t index);
// True for one of the 18 language codes the game ships.
bool GfxIsLanguageCode(const char* code);

// Applies one key and value; keys are compared exactly, unknown keys are ignored. A locale that
// is not a language code becomes "en"; a width or height outside 1..kMaxWindowSide becomes its
// default.
void GfxApplySetting(GfxSettings* settings, const char* key, const char* value);
// Applies every "key = value" triple of the text up to the first malformed one.
void GfxParseSettings(GfxSettings* settings, const char* text);
// Reads and applies a settings file. False, with nothing applied, when the file does not open,
// is empty, is larger than kMaxFileBytes or cannot be read whole.
bool GfxReadSettingsFile(GfxSettings* settings, const char* path);

// The file's text: locale, window mode (0..2 only), width, height and console, each line ended
// by a lone carriage return. The application name is never written.
GfString_c GfxFormatSettings(const GfxSettings& settings);
// Writes the settings atomically (GfxWriteFileAtomically).
bool GfxWriteSettingsFile(const GfxSettings& settings, const char* path);

// Replaces path whole: the bytes go to a temporary file in the same folder, every write and the
// close are checked and the data is synced, then the temporary file is renamed over path. False
// on any failure, with path left as it was and the temporary file removed.
bool GfxWriteFileAtomically(const char* path, const void* data, size_t size);
