// fontgen: renders the game's three bitmap fonts for every character of its texts.
//
//   fontgen --texts <folder> --out <folder> [--text]
//
// Writes <out>/small.fnt, normal.fnt, large.fnt (BMFont binary version 3, or the text
// form with --text) and their pages <out>/<name>_<page>.png.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "tools/fontgen/atlas.h"
#include "tools/fontgen/bitmap_font.h"
#include "tools/fontgen/bmfont_writer.h"
#include "tools/fontgen/charset.h"
#include "tools/fontgen/png_writer.h"
#include "tools/fontgen/rasterizer.h"

namespace {

namespace fs = std::filesystem;
using namespace fontgen;

// DejaVu Sans draws Latin, Greek and Cyrillic; WenQuanYi Micro Hei adds CJK and Hangul.
const std::vector<std::string> kFacePaths = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

struct FontSpec {
    const char* name;
    int pixelSize;  // em size in pixels of the 1024 x 600 virtual screen
};

// small: line height 20, so the intro's three-line notice fits its 60-unit label;
// normal: line height 30, two lines fit an 80-unit button; large: line height 47,
// one line fills the 80-unit titles without crowding them.
constexpr FontSpec kFonts[] = {{"small", 17}, {"normal", 26}, {"large", 40}};

int Fail(const std::string& message) {
    std::fprintf(stderr, "FONTGEN: %s\n", message.c_str());
    return 1;
}

// Renames a finished temporary file over its target.
bool MoveIntoPlace(const fs::path& temporary, const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        *error = path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Writes through a temporary file in the same folder, so a failed run leaves no half file.
bool WriteFile(const fs::path& path, const void* data, size_t size, std::string* error) {
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            *error = temporary.string() + ": cannot write";
            return false;
        }
    }
    return MoveIntoPlace(temporary, path, error);
}

bool WritePage(const fs::path& path, const BitmapFont& font, int page, std::string* error) {
    const fs::path temporary = path.string() + ".tmp";
    if (!WritePagePng(temporary.string(), font.pages[page], font.scaleW, font.scaleH, error)) {
        return false;
    }
    return MoveIntoPlace(temporary, path, error);
}

// Pages a previous run made beyond today's count would otherwise be packed as data.
void RemoveStalePages(const fs::path& out, const BitmapFont& font) {
    std::set<std::string> current;
    for (int page = 0; page < static_cast<int>(font.pages.size()); ++page) {
        current.insert(PageFileName(font, page));
    }
    const std::regex pattern(font.name + "_[0-9]+\\.png");
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (std::regex_match(file, pattern) && current.count(file) == 0) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& path : stale) {
        fs::remove(path, ec);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: fontgen --texts <folder> --out <folder> [--text]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string texts, out;
    bool textForm = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--texts") == 0 && i + 1 < argc) {
            texts = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--text") == 0) {
            textForm = true;
        } else {
            return Usage();
        }
    }
    if (texts.empty() || out.empty()) {
        return Usage();
    }

    std::string error;
    CharSet chars;
    AddBuiltInSet(chars);
    if (!AddTextsFolder(texts, chars, &error)) {
        return Fail(error);
    }
    FaceSet faces;
    if (!faces.Open(kFacePaths, &error)) {
        return Fail(error);
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        return Fail(out + ": " + ec.message());
    }

    for (const FontSpec& spec : kFonts) {
        BitmapFont font;
        font.name = spec.name;
        if (!faces.Render(chars, spec.pixelSize, &font, &error)) {
            return Fail(std::string(spec.name) + ": " + error);
        }
        if (!PackGlyphs(&font)) {
            return Fail(std::string(spec.name) + ": a glyph is larger than a page");
        }
        for (int page = 0; page < static_cast<int>(font.pages.size()); ++page) {
            if (!WritePage(fs::path(out) / PageFileName(font, page), font, page, &error)) {
                return Fail(error);
            }
        }
        RemoveStalePages(out, font);
        const fs::path descriptor = fs::path(out) / (font.name + ".fnt");
        bool written;
        if (textForm) {
            const std::string text = WriteTextDescriptor(font);
            written = WriteFile(descriptor, text.data(), text.size(), &error);
        } else {
            const std::vector<uint8_t> bytes = WriteBinaryDescriptor(font);
            written = WriteFile(descriptor, bytes.data(), bytes.size(), &error);
        }
        if (!written) {
            return Fail(error);
        }
        // What the game uploads: four bytes a texel, every page the same size.
        const size_t textureBytes = font.pages.size() * font.scaleW * font.scaleH * 4;
        std::printf(
            "fontgen: %s.fnt: %d px, %zu glyphs, %zu kerning pairs, %zu page(s) of %d x %d, "
            "%zu KiB of RGBA texture\n",
            spec.name, spec.pixelSize, font.glyphs.size(), font.kernings.size(), font.pages.size(),
            font.scaleW, font.scaleH, textureBytes / 1024);
    }
    return 0;
}
