// PNG output through libpng, with fixed compression settings.
#include "tools/fontgen/png_writer.h"

#include <png.h>

#include <cstdio>

namespace fontgen {

bool WritePagePng(const std::string& path, const std::vector<uint8_t>& alpha, int width, int height,
                  std::string* error) {
    if (width <= 0 || height <= 0 || alpha.size() != static_cast<size_t>(width) * height) {
        *error = path + ": bad page size";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = path + ": cannot create";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(width) * 2, 255);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) != 0) {
        ok = false;  // libpng reported an error (a full disk, say) and jumped back here
    } else if (ok) {
        png_init_io(png, file);
        png_set_compression_level(png, 6);
        // No row filters: unfiltered rows decode about twice as fast at start-up, and the
        // pages come out smaller.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = &alpha[static_cast<size_t>(y) * width];
            for (int x = 0; x < width; ++x) {
                row[static_cast<size_t>(x) * 2 + 1] = src[x];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0) {
        ok = false;
    }
    if (!ok) {
        *error = path + ": cannot write the PNG";
    }
    return ok;
}

}  // namespace fontgen
