// The settings file: tokenised reading, the fixed writer form, and atomic replacement of files.
#include "gfx/runtime/platform/gfx_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/core/gf_file.h"
#include "gfx/core/gf_word_tokenizer.h"

namespace {

// Turns "key = value" text into a settings struct and back. Reading loads the whole file, splits
// it into key, "=" and value, and applies each triple as it is met, so fields the text never names
// keep what the caller put there. Writing formats the struct in that same spaced form and hands
// the bytes to a general replace-by-rename routine. A bad value for a known key becomes a default
// rather than an error.
constexpr const char* kLanguageCodes[kGfxLanguageCount] = {
    "en", "ru", "de", "es", "fr", "tr", "it", "cz",      "pl",
    "lt", "ua", "be", "bg", "sq", "id", "ko", "zh_hans", "zh_hant"};

// atoi's reading (blanks, sign, digits) without its overflow; out-of-range values fall back.
int32_t ReadWindowSide(const char* value, int32_t fallback) {
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    long n = std::strtol(value, nullptr, 10);
    // Text without digits reads as 0 and falls back, while "800px" gives 800. The range is tested
    // before narrowing: with a 64-bit long, 4294967297 would otherwise become 1.
    if (errno == ERANGE || n < 1 || n > GfxSettings::kMaxWindowSide) {
        return fallback;
    }
    return static_cast<int32_t>(n);
}

// write may take fewer bytes than asked: if 4 of 10 go out, the loop resumes at data + 4 with 6
// left. A signal before any byte is written only causes a retry.
bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

const char* GfxLanguageCode(int32_t index) {
    return index >= 0 && index < kGfxLanguageCount ? kLanguageCodes[index] : nullptr;
}

bool GfxIsLanguageCode(const char* code) {
    if (code == nullptr) {
        return false;
    }
    for (const char* known : kLanguageCodes) {
        if (std::strcmp(code, known) == 0) {
            return true;
        }
    }
    return false;
}

// Key and value must not be null. Matching is case-sensitive, and an unknown key changes nothing.
void GfxApplySetting(GfxSettings* settings, const char* key, const char* value) {
    if (std::strcmp(key, "locale") == 0) {
        // The locale names files and folders: only a known code may reach a path.
        settings->locale = GfxIsLanguageCode(value) ? value : "en";
    } else if (std::strcmp(key, "appName") == 0) {
        settings->appName = value;
    } else if (std::strcmp(key, "windowMode") == 0) {
        if (std::strcmp(value, "fullscreenWindow") == 0) {
            settings->windowMode = 1;
        } else if (std::strcmp(value, "fullscreen") == 0) {
            settings->windowMode = 2;
        } else {
            // "default" and every unknown word end here. The numbers 0 to 2 are also the indexes
            // of kModeNames in GfxFormatSettings, so both must change together.
            settings->windowMode = 0;
        }
    } else if (std::strcmp(key, "windowWidth") == 0) {
        settings->windowWidth = ReadWindowSide(value, GfxSettings::kDefaultWindowWidth);
    } else if (std::strcmp(key, "windowHeight") == 0) {
        settings->windowHeight = ReadWindowSide(value, GfxSettings::kDefaultWindowHeight);
    } else if (std::strcmp(key, "showConsole") == 0) {
        settings->showConsole = std::strcmp(value, "yes") == 0 || std::strcmp(value, "true") == 0;
    }
}

// Stops quietly at the first malformed triple; settings applied before it stay in force.
void GfxParseSettings(GfxSettings* settings, const char* text) {
    // '=' joins tokens, so "key = value" gives three tokens and "key=value" only one.
    GfStringTokenizer tokenizer(text, false, "=");
    const char* at = text;
    const char* token = tokenizer.NextToken(at);
    while (token != nullptr && token[0] != '\0') {
        // The tokenizer reuses its buffer: keep the key before reading on.
        GfString_c key = token;
        token = tokenizer.NextToken(at);
        if (token == nullptr || std::strcmp(token, "=") != 0) {
            return;
        }
        token = tokenizer.NextToken(at);
        if (token == nullptr || token[0] == '\0') {
            return;
        }
        GfxApplySetting(settings, key.c_str(), token);
        token = tokenizer.NextToken(at);
    }
}

bool GfxReadSettingsFile(GfxSettings* settings, const char* path) {
    if (path == nullptr) {
        return false;
    }
    FILE* file = GfOpenFileUtf8(path, "rb");
    if (file == nullptr) {
        return false;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    // An empty file, a failed seek (size still -1) and an oversized file are all refused before
    // anything is allocated.
    bool ok = size > 0 && size <= GfxSettings::kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    char* text = nullptr;
    if (ok) {
        text = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
        // Read as one item of the full size, so a short read returns 0 and counts as failure.
        ok = text != nullptr && std::fread(text, static_cast<size_t>(size), 1, file) == 1;
    }
    std::fclose(file);
    if (ok) {
        text[size] = '\0';
        GfxParseSettings(settings, text);
    }
    std::free(text);
    // True means the file was read, not that all of its text was understood.
    return ok;
}

GfString_c GfxFormatSettings(const GfxSettings& settings) {
    static constexpr const char* kModeNames[] = {"default", "fullscreenWindow", "fullscreen"};
    GfString_c text;
    GfString_c line;
    line.Format("locale = %s\r", settings.locale.c_str());
    text.Append(line.c_str());
    // The check guards the array index; a mode outside 0..2 is left out of the text.
    if (settings.windowMode >= 0 && settings.windowMode <= 2) {
        line.Format("windowMode = %s\r", kModeNames[settings.windowMode]);
        text.Append(line.c_str());
    }
    line.Format("windowWidth = %d\r", settings.windowWidth);
    text.Append(line.c_str());
    line.Format("windowHeight = %d\r", settings.windowHeight);
    text.Append(line.c_str());
    text.Append(settings.showConsole ? "showConsole = yes\r" : "showConsole = no\r");
    return text;
}

bool GfxWriteSettingsFile(const GfxSettings& settings, const char* path) {
    GfString_c text = GfxFormatSettings(settings);
    return GfxWriteFileAtomically(path, text.c_str(), static_cast<size_t>(text.CharCount()));
}

// Null data is accepted with size 0, which produces an empty file.
bool GfxWriteFileAtomically(const char* path, const void* data, size_t size) {
    if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0)) {
        return false;
    }
    // Same folder as the target, so the rename never crosses file systems.
    GfString_c temporary = GfString_c(path) + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size);
    // Data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; the other order would leak the
    // descriptor.
    ok = (::close(fd) == 0) && ok;
    // The rename replaces the target in one step, so readers find either the old file or the full
    // new one.
    ok = ok && std::rename(temporary.c_str(), path) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}
