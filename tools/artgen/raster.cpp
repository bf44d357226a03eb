// Surfaces, images, blur, noise and the small compositor of the contact sheets.
#include "tools/artgen/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

namespace artgen {

namespace {

// Values outside 0..1 saturate instead of wrapping round, and the rest round to the nearest step:
// 0.5 becomes 127.5 and so 128.
uint8_t ToByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Undoes the sRGB transfer curve for one channel, with the straight segment near black that the
// standard prescribes. A stored 0.5 comes out as about 0.214 in linear light, which is what
// Luminance has to weigh.
double Srgb(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Three passes of a box blur of radius r over an 8-bit channel, in place.
void BoxBlur(uint8_t* data, int width, int height, int stride, int r) {
    // A small blur can round to radius 0, and the mask then stays as sharp as it was drawn.
    if (r <= 0) {
        return;
    }
    // Each row or column is copied here first, because the result goes back over the same bytes
    // while the sliding sum still needs the unblurred values. One buffer serves both directions,
    // hence the longer side.
    std::vector<int> line(static_cast<size_t>(std::max(width, height)));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k) {
                line[static_cast<size_t>(k)] = at(i, k);
            }
            // The window for the first pixel. Positions past either end repeat the end value, so
            // the divisor is the same 2r + 1 everywhere.
            int sum = 0;
            for (int k = -r; k <= r; ++k) {
                sum += line[static_cast<size_t>(std::clamp(k, 0, length - 1))];
            }
            int window = 2 * r + 1;
            for (int k = 0; k < length; ++k) {
                at(i, k) = static_cast<uint8_t>((sum + window / 2) / window);
                sum += line[static_cast<size_t>(std::min(k + r + 1, length - 1))];
                sum -= line[static_cast<size_t>(std::max(k - r, 0))];
            }
        }
    };
    // A box blur separates into rows and columns, so each round runs one pass each way. Repeating
    // it three times turns the box into something close to a bell curve.
    for (int n = 0; n < 3; ++n) {
        pass(height, width, [&](int y, int x) -> uint8_t& { return data[y * stride + x]; });
        pass(width, height, [&](int x, int y) -> uint8_t& { return data[y * stride + x]; });
    }
}

// A blurred coverage mask of shape, the size of dst.
cairo_surface_t* BlurredMask(const Surface& dst, const std::function<void(cairo_t*)>& shape,
                             double blur) {
    // One byte of coverage per pixel, empty at first. The colour a shape sets is lost here and its
    // alpha alone has an effect.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, dst.Width(), dst.Height());
    cairo_t* cr = cairo_create(mask);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_new_path(cr);
    shape(cr);
    cairo_fill(cr);
    // Drawing has to be finished and flushed before the bytes are read directly below.
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    // Three box passes of width w have the spread of a gaussian of sigma sqrt((w^2 - 1) / 4).
    int radius =
        static_cast<int>(std::lround((std::sqrt(4.0 * blur * blur / 3.0 + 1.0) - 1.0) / 2.0));
    // Only the shape's surroundings need blurring: find the covered box, widen it by the
    // blur's reach (beyond it the mask stays empty).
    uint8_t* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    // The box starts inside out, so x1 stays -1 when the shape covers no pixel.
    int x0 = dst.Width(), y0 = dst.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < dst.Height(); ++y) {
        const uint8_t* row = data + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < dst.Width(); ++x) {
            if (row[x] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= 0) {
        // Three passes of the radius carry coverage 3 * radius pixels, and one more is spare. A
        // blur of 6 gives sqrt(49) = 7 above, so the radius is 3 and the reach 10.
        int reach = 3 * radius + 1;
        x0 = std::max(0, x0 - reach);
        y0 = std::max(0, y0 - reach);
        x1 = std::min(dst.Width() - 1, x1 + reach);
        y1 = std::min(dst.Height() - 1, y1 + reach);
        // Blurs a window of the mask in place: the pointer moves to the window's corner while the
        // stride stays that of the whole surface.
        BoxBlur(data + static_cast<ptrdiff_t>(y0) * stride + x0, x1 - x0 + 1, y1 - y0 + 1, stride,
                radius);
    }
    // The bytes changed without cairo's knowledge, so it must be told before the mask is used as a
    // source. The caller owns the returned surface and has to destroy it, as SoftShadow and Glow
    // do.
    cairo_surface_mark_dirty(mask);
    return mask;
}

}  // namespace

Color Hex(uint32_t rgb, double alpha) {
    return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                 alpha};
}

// Alpha is mixed along with the colour, and t isn't clamped, so a t outside 0..1 runs past the end
// colours.
Color Mix(const Color& from, const Color& to, double t) {
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                 from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color WithAlpha(const Color& c, double alpha) {
    return Color{c.r, c.g, c.b, alpha};
}

// The target takes over c's alpha, so Mix leaves the transparency alone. A channel of 0.4 becomes
// 0.7 at t = 0.5 and 0.2 at t = -0.5.
Color Shade(const Color& c, double t) {
    Color target = t >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Mix(c, target, std::fabs(t));
}

double Luminance(const Color& c) {
    return 0.2126 * Srgb(c.r) + 0.7152 * Srgb(c.g) + 0.0722 * Srgb(c.b);
}

void SetSource(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The context is made from surface_, which works because the class declares surface_ before cr_
// and members are initialised in that order.
Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Surface::~Surface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The operator is changed inside save and restore, so later drawing isn't done with CLEAR.
// Painting obeys the clip in force, so an active clip limits what is erased.
void Surface::Clear() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Writes the pixels directly, past cairo's clip, transform and operator. Whatever was drawn
// earlier is lost, so a painter has to call this before drawing details on top.
void Surface::Fill(const std::function<Color(int x, int y)>& fn) {
    cairo_surface_flush(surface_);
    uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            Color c = fn(x, y);
            double a = std::clamp(c.a, 0.0, 1.0);
            uint32_t pa = ToByte(a);
            // Cairo stores colour already multiplied by alpha. White at alpha 0.5 is therefore 128
            // in all four bytes, and the alpha used here must be the clamped one to agree with pa.
            uint32_t pr = ToByte(c.r * a), pg = ToByte(c.g * a), pb = ToByte(c.b * a);
            row[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

Image Surface::ToImage() const {
    cairo_surface_flush(surface_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    Image img(width_, height_);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* out = img.At(x, y);
            out[3] = static_cast<uint8_t>(a);
            // Division by alpha is impossible here; the black set now is replaced by BleedColors
            // below if the image has any coloured texel.
            if (a == 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                uint32_t v = (p >> (16 - 8 * k)) & 0xFF;
                // Divides the alpha back out, with a / 2 added to round to nearest: 64 at alpha
                // 128 gives (16320 + 64) / 128 = 128. The minimum guards the byte against a colour
                // larger than its alpha.
                out[k] = static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
            }
        }
    }
    img.BleedColors();
    return img;
}

// The shape is run on the mask's own context, which has an identity transform and default line
// settings, so it must set up what it needs itself. The offset is applied when the mask is laid
// down, so parts of the shape outside dst are already cut off by then.
void SoftShadow(Surface& dst, const std::function<void(cairo_t*)>& shape, double dx, double dy,
                double blur, const Color& color) {
    cairo_surface_t* mask = BlurredMask(dst, shape, blur);
    cairo_t* cr = dst.Cr();
    cairo_save(cr);
    SetSource(cr, color);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// The operator is set between save and restore, so it applies to this one mask and the caller's
// operator comes back afterwards.
void Glow(Surface& dst, const std::function<void(cairo_t*)>& shape, double blur, const Color& color,
          cairo_operator_t op) {
    cairo_surface_t* mask = BlurredMask(dst, shape, blur);
    cairo_t* cr = dst.Cr();
    cairo_save(cr);
    cairo_set_operator(cr, op);
    SetSource(cr, color);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

Image::Image(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0) {}

// The cell must lie inside the image, since At checks no bounds, and be at least 3 pixels high, or
// the clamp below gets a lower limit above its upper one.
void Image::ExtendCellBorder(int x, int y, int w, int h) {
    auto copy = [&](int tx, int ty, int sx, int sy) { std::copy_n(At(sx, sy), 4, At(tx, ty)); };
    for (int i = x + 1; i < x + w - 1; ++i) {
        copy(i, y, i, y + 1);
        copy(i, y + h - 1, i, y + h - 2);
    }
    for (int j = y; j < y + h; ++j) {
        // The clamp gives the corners a source as well: in a 10-pixel cell at 0, rows 0 and 9 read
        // rows 1 and 8, so each corner copies the inner corner diagonal to it.
        int sj = std::clamp(j, y + 1, y + h - 2);
        copy(x, j, x + 1, sj);
        copy(x + w - 1, j, x + w - 2, sj);
    }
}

// Alpha alone is zeroed. The colour stays, so filtering across the border still blends towards a
// fitting colour.
void Image::ClearCellBorder(int x, int y, int w, int h) {
    for (int i = x; i < x + w; ++i) {
        At(i, y)[3] = 0;
        At(i, y + h - 1)[3] = 0;
    }
    for (int j = y; j < y + h; ++j) {
        At(x, j)[3] = 0;
        At(x + w - 1, j)[3] = 0;
    }
}

void Image::BleedColors() {
    // Breadth-first from every coloured texel: each transparent one takes the colour of the
    // nearest coloured texel (in steps), which keeps edges clean at every mipmap level.
    std::deque<int> queue;
    std::vector<uint8_t> done(static_cast<size_t>(width_) * height_, 0);
    for (int i = 0; i < width_ * height_; ++i) {
        if (px_[static_cast<size_t>(i) * 4 + 3] != 0) {
            done[static_cast<size_t>(i)] = 1;
            queue.push_back(i);
        }
    }
    // A fully transparent image has no colour to spread and stays as it is.
    if (queue.empty()) {
        return;
    }
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        int x = i % width_, y = i / width_;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width_ || ny[k] >= height_) {
                continue;
            }
            int j = ny[k] * width_ + nx[k];
            if (done[static_cast<size_t>(j)]) {
                continue;
            }
            // Marked when queued, not when taken out, so a texel enters the queue once and keeps
            // the colour that reached it first.
            done[static_cast<size_t>(j)] = 1;
            // Three bytes of four are copied: the alpha stays 0, so the picture looks the same.
            std::copy_n(&px_[static_cast<size_t>(i) * 4], 3, &px_[static_cast<size_t>(j) * 4]);
            queue.push_back(j);
        }
    }
}

namespace {

// Pixel centres lie at halves, hence the shift: x = 2.5 reads pixel 2 alone, x = 3.0 is half pixel
// 2 and half pixel 3. Clamping repeats the edge pixels, and src must not be empty.
void Sample(const Image& src, double x, double y, double out[4]) {
    x = std::clamp(x - 0.5, 0.0, src.Width() - 1.0);
    y = std::clamp(y - 0.5, 0.0, src.Height() - 1.0);
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, src.Width() - 1), y1 = std::min(y0 + 1, src.Height() - 1);
    double fx = x - x0, fy = y - y0;
    const uint8_t* p[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
    double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int k = 0; k < 4; ++k) {
        out[k] = 0;
        for (int n = 0; n < 4; ++n) {
            out[k] += p[n][k] * w[n];
        }
        out[k] /= 255.0;
    }
}

// Source-over for straight alpha: the colours are weighted by alpha, added, and divided by the
// resulting alpha. White at 0.5 over opaque black gives 0.5, stored as 128, and stays opaque.
void Blend(uint8_t* d, double r, double g, double b, double a) {
    double da = d[3] / 255.0;
    double oa = a + da * (1 - a);
    if (oa <= 0) {
        return;
    }
    double c[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
        d[k] = ToByte((c[k] * a + d[k] / 255.0 * da * (1 - a)) / oa);
    }
    d[3] = ToByte(oa);
}

}  // namespace

void DrawImage(Image& dst, const Image& src, double sx, double sy, double sw, double sh, double dx,
               double dy, double dw, double dh, const Color& tint) {
    if (src.Empty() || dw <= 0 || dh <= 0) {
        return;
    }
    double scale = std::min(dw / sw, dh / sh);
    // Shrinking takes n by n samples per pixel so that source detail isn't skipped. A scale of 0.3
    // gives ceil(3.33) = 4, so 16 samples; the cap of 8 limits the cost to 64.
    int n = scale >= 1 ? 1 : std::min(8, static_cast<int>(std::ceil(1 / scale)));
    int x0 = std::max(0, static_cast<int>(std::floor(dx)));
    int y0 = std::max(0, static_cast<int>(std::floor(dy)));
    int x1 = std::min(dst.Width(), static_cast<int>(std::ceil(dx + dw)));
    int y1 = std::min(dst.Height(), static_cast<int>(std::ceil(dy + dh)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            double acc[4] = {0, 0, 0, 0};
            double cover = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    double px = x + (i + 0.5) / n, py = y + (j + 0.5) / n;
                    if (px < dx || py < dy || px >= dx + dw || py >= dy + dh) {
                        continue;
                    }
                    double s[4];
                    Sample(src, sx + (px - dx) / dw * sw, sy + (py - dy) / dh * sh, s);
                    for (int k = 0; k < 3; ++k) {
                        // Colour is weighted by alpha while summing and divided by the alpha sum
                        // later, so transparent texels don't tint the edges.
                        acc[k] += s[k] * s[3];
                    }
                    acc[3] += s[3];
                    cover += 1;
                }
            }
            if (cover == 0 || acc[3] <= 0) {
                continue;
            }
            // Divides by the whole grid, not by the samples that hit, so a pixel partly outside
            // the target rectangle gets partial alpha. With n = 2 and a left edge at 0.5, two
            // samples of four count and the alpha halves.
            double a = acc[3] / (n * n) * tint.a;
            Blend(dst.At(x, y), acc[0] / acc[3] * tint.r, acc[1] / acc[3] * tint.g,
                  acc[2] / acc[3] * tint.b, a);
        }
    }
}

// Both edges are rounded rather than the size, so neighbours that share an edge neither overlap
// nor leave a gap: widths of 2.4 from 0 and from 2.4 cover pixels 0..1 and 2..4.
void FillRect(Image& dst, double x, double y, double w, double h, const Color& c) {
    int x0 = std::max(0, static_cast<int>(std::lround(x)));
    int y0 = std::max(0, static_cast<int>(std::lround(y)));
    int x1 = std::min(dst.Width(), static_cast<int>(std::lround(x + w)));
    int y1 = std::min(dst.Height(), static_cast<int>(std::lround(y + h)));
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            Blend(dst.At(i, j), c.r, c.g, c.b, c.a);
        }
    }
}

// The caller owns the returned surface and must destroy it. It is a copy, so later changes to img
// don't show in it.
cairo_surface_t* ToCairo(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.Width(), img.Height());
    uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < img.Width(); ++x) {
            const uint8_t* p = img.At(x, y);
            uint32_t a = p[3];
            // Adding 127 rounds to nearest. A full 255 comes out as exactly a, so no channel
            // exceeds its alpha, as cairo's format requires.
            auto pre = [a](uint8_t v) { return (static_cast<uint32_t>(v) * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Unsigned arithmetic wraps by definition, so equal inputs give equal results on each machine. The
// low 24 bits are scaled so that both 0 and 1 can occur. Changing a constant here moves everything
// placed with this hash.
double Hash01(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double Noise(double x, double y, uint32_t seed, int period) {
    double fx = std::floor(x), fy = std::floor(y);
    // fmod keeps the sign of its argument, so negative lattice points are lifted back: with period
    // 4, -1 becomes 3. At x = 3.5 the neighbours are 3 and 0, which makes the pattern tile. The
    // period must be positive.
    auto wrap = [period](double v) {
        int i = static_cast<int>(std::fmod(v, period));
        return i < 0 ? i + period : i;
    };
    int x0 = wrap(fx), y0 = wrap(fy), x1 = wrap(fx + 1), y1 = wrap(fy + 1);
    double tx = x - fx, ty = y - fy;
    // Smoothstep has zero slope at both ends, so neighbouring cells join without creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    double c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Needs at least one octave, or the final division is 0 by 0. Dividing by the summed weights,
// 0.9375 for four octaves, keeps the range at 0..1. The seed moves on by 101 per octave so that
// the layers don't repeat one lattice.
double Fbm(double x, double y, uint32_t seed, int octaves, int period) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + static_cast<uint32_t>(i) * 101u, period) * amp;
        norm += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5;
    }
    return sum / norm;
}

// Takes over the caller's reference to the gradient, so a pattern created in the call itself
// doesn't leak; the caller must not destroy or reuse it. The context holds its own reference, and
// the gradient remains its source afterwards.
void FillGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<Stop> stops,
                  Cover cover) {
    for (const Stop& stop : stops) {
        cairo_pattern_add_color_stop_rgba(gradient, stop.at, stop.color.r, stop.color.g,
                                          stop.color.b, stop.color.a);
    }
    cairo_set_source(cr, gradient);
    if (cover == Cover::Paint) {
        cairo_paint(cr);
    } else if (cover == Cover::KeepPath) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(gradient);
}

// The radius is cut to half the shorter side: a 10 by 4 box with r = 3 gets 2. Cairo joins the
// four arcs with straight lines. Earlier sub-paths are kept, so several boxes can be collected and
// filled at once.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Starting a new sub-path stops cairo from drawing a line from the current point to the start of
// the arc.
void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Outer and inner corners alternate every pi / points, which is 36 degrees for five points. The
// start at -pi/2 points up because y grows downwards.
void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -kPi / 2 + turn + i * kPi / points;
        double r = i % 2 == 0 ? r1 : r2;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace artgen
