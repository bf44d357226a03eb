// PNG encoding through libpng into memory.
#include "tools/artgen/png_file.h"

#include <png.h>

#include <vector>

namespace artgen {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

struct Layout {
    int type;
    int channels;
    bool grey;
    bool opaque;
};

// All of libpng's work, kept apart so nothing set before its error jump changes after it.
bool WriteImage(png_structp png, png_infop info, const Image& img, const Layout& f,
                std::string* out) {
    std::vector<png_byte> row(static_cast<size_t>(img.Width()) * f.channels);
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;  // libpng reported an error and jumped back here
    }
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_compression_level(png, 6);
    // No row filters: the game decodes unfiltered rows two to three times as fast, and the
    // files come out about as small (these pictures are smooth gradients and flat areas).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.Width()),
                 static_cast<png_uint_32>(img.Height()), 8, f.type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const uint8_t* p = img.At(x, y);
            png_byte* o = &row[static_cast<size_t>(x) * f.channels];
            if (f.grey) {
                o[0] = p[0];
                if (!f.opaque) {
                    o[1] = p[3];
                }
            } else {
                for (int k = 0; k < f.channels; ++k) {
                    o[k] = p[k];
                }
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string EncodePng(const Image& img) {
    if (img.Empty()) {
        return std::string();
    }
    bool opaque = true, grey = true;
    for (size_t i = 0; i < img.Pixels().size(); i += 4) {
        const uint8_t* p = &img.Pixels()[i];
        opaque = opaque && p[3] == 255;
        grey = grey && p[0] == p[1] && p[1] == p[2];
    }
    Layout f{grey ? (opaque ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_GRAY_ALPHA)
                  : (opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA),
             grey ? (opaque ? 1 : 2) : (opaque ? 3 : 4), grey, opaque};
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && WriteImage(png, info, img, f, &out);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok ? out : std::string();
}

}  // namespace artgen
