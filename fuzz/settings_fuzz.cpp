// libFuzzer target for the settings file (gfx.settings, which the player may edit).
//
// Input: the file's bytes, written to a private folder and read as the platform reads it.
// Whatever the file says, the settings stay valid (a shipped language code, window sides in
// 1..kMaxWindowSide, a known window mode); reading the file and parsing its text agree; and
// what the writer makes of the settings reads back to the same settings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/runtime/platform/gfx_settings.h"

namespace {

char gFolder[] = "/tmp/gf_settings_fuzz_XXXXXX";
std::string gPath;

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void RemoveFolder() {
    std::remove(gPath.c_str());
    std::remove(gFolder);
}

void CheckValid(const GfxSettings& s) {
    Check(GfxIsLanguageCode(s.locale.c_str()));
    Check(s.windowWidth >= 1 && s.windowWidth <= GfxSettings::kMaxWindowSide);
    Check(s.windowHeight >= 1 && s.windowHeight <= GfxSettings::kMaxWindowSide);
    Check(s.windowMode >= 0 && s.windowMode <= 2);
}

bool Same(const GfxSettings& a, const GfxSettings& b) {
    return a.locale.EqualBytes(b.locale) && a.windowWidth == b.windowWidth &&
           a.windowHeight == b.windowHeight && a.windowMode == b.windowMode &&
           a.showConsole == b.showConsole;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(gFolder) == nullptr) {
        std::abort();
    }
    gPath = std::string(gFolder) + "/gfx.settings";
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(gPath.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        std::abort();
    }
    GfxSettings read;
    const bool ok = GfxReadSettingsFile(&read, gPath.c_str());
    Check(ok == (size > 0 && size <= static_cast<size_t>(GfxSettings::kMaxFileBytes)));
    CheckValid(read);

    // The file's text up to its first zero byte is what the reader parsed.
    GfxSettings parsed;
    if (ok) {
        const std::string text(reinterpret_cast<const char*>(data), size);
        GfxParseSettings(&parsed, text.c_str());
        Check(Same(parsed, read) && parsed.appName.EqualBytes(read.appName));
    } else {
        Check(Same(parsed, read));  // nothing applied
    }

    // Written and read back, the settings come back as they were.
    const GfString_c written = GfxFormatSettings(read);
    GfxSettings again;
    GfxParseSettings(&again, written.c_str());
    Check(Same(again, read));
    return 0;
}
