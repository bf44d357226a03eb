// Shelf packing of glyph rectangles onto pages, with fixed spacing between them.
#include "tools/fontgen/atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fontgen {
namespace {

constexpr int kMaxPages = 255;  // page ids are one byte in the binary descriptor

struct PageSize {
    int width = 0, height = 0;
};

// Every page size from the smallest area up; of equal areas the squarer, then the wider.
std::vector<PageSize> CandidateSizes() {
    std::vector<PageSize> sizes;
    for (int w = kMinPageSize; w <= kMaxPageSize; w *= 2) {
        for (int h = kMinPageSize; h <= kMaxPageSize; h *= 2) {
            sizes.push_back({w, h});
        }
    }
    const auto skew = [](const PageSize& s) {
        return std::abs(__builtin_ctz(s.width) - __builtin_ctz(s.height));
    };
    std::sort(sizes.begin(), sizes.end(), [&](const PageSize& a, const PageSize& b) {
        const long areaA = long(a.width) * a.height, areaB = long(b.width) * b.height;
        if (areaA != areaB) {
            return areaA < areaB;
        }
        if (skew(a) != skew(b)) {
            return skew(a) < skew(b);
        }
        return a.width > b.width;
    });
    return sizes;
}

// Shelf packer over glyphs[first, last) of the inked glyphs, tallest first: fills rows left
// to right and opens a row below when one is full. Places them on the page when place is
// set; returns whether they all fit.
bool PackPage(std::vector<Glyph*>& glyphs, size_t first, size_t last, PageSize size, int page,
              bool place) {
    std::vector<Glyph*> order(glyphs.begin() + first, glyphs.begin() + last);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        return a->height != b->height ? a->height > b->height : a->width > b->width;
    });
    int x = 0, y = 0, shelfHeight = 0;
    for (Glyph* glyph : order) {
        if (glyph->width > size.width) {
            return false;
        }
        if (x + glyph->width > size.width) {
            x = 0;
            y += shelfHeight + kGlyphSpacing;
            shelfHeight = 0;
        }
        if (y + glyph->height > size.height) {
            return false;
        }
        if (place) {
            glyph->x = x;
            glyph->y = y;
            glyph->page = page;
        }
        x += glyph->width + kGlyphSpacing;
        shelfHeight = std::max(shelfHeight, glyph->height);
    }
    return true;
}

// Fills pages of one size in code order, each with the longest run of glyphs that fits.
// Returns the number of pages, or 0 when they do not fit in maxPages.
int PackPages(std::vector<Glyph*>& glyphs, PageSize size, int maxPages, bool place) {
    int pages = 0;
    for (size_t first = 0; first < glyphs.size(); ++pages) {
        if (pages == maxPages) {
            return 0;
        }
        // Binary search for the longest run that fits; the run found is one that did fit.
        size_t fits = 0, fails = glyphs.size() - first + 1;
        while (fails - fits > 1) {
            const size_t mid = (fits + fails) / 2;
            (PackPage(glyphs, first, first + mid, size, pages, false) ? fits : fails) = mid;
        }
        if (fits == 0) {
            return 0;
        }
        if (place) {
            PackPage(glyphs, first, first + fits, size, pages, true);
        }
        first += fits;
    }
    return std::max(pages, 1);
}

}  // namespace

bool PackGlyphs(BitmapFont* font) {
    std::vector<Glyph*> inked;
    for (Glyph& glyph : font->glyphs) {
        if (glyph.width == 0 || glyph.height == 0) {
            glyph.x = glyph.y = glyph.page = 0;  // blank: an empty rectangle draws nothing
        } else {
            inked.push_back(&glyph);
        }
    }
    const int fewest = PackPages(inked, {kMaxPageSize, kMaxPageSize}, kMaxPages, false);
    if (fewest == 0) {
        return false;
    }
    PageSize chosen{kMaxPageSize, kMaxPageSize};
    for (const PageSize& size : CandidateSizes()) {
        if (PackPages(inked, size, fewest, false) > 0) {
            chosen = size;
            break;
        }
    }
    const int pages = PackPages(inked, chosen, fewest, true);
    font->scaleW = chosen.width;
    font->scaleH = chosen.height;
    font->pages.assign(pages,
                       std::vector<uint8_t>(static_cast<size_t>(chosen.width) * chosen.height, 0));
    for (const Glyph* glyph : inked) {
        std::vector<uint8_t>& image = font->pages[glyph->page];
        for (int row = 0; row < glyph->height; ++row) {
            std::memcpy(&image[static_cast<size_t>(glyph->y + row) * chosen.width + glyph->x],
                        &glyph->coverage[static_cast<size_t>(row) * glyph->width], glyph->width);
        }
    }
    return true;
}

}  // namespace fontgen
