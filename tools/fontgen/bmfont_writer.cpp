// BMFont descriptor output. Every field is written byte by byte, little-endian.
#include "tools/fontgen/bmfont_writer.h"

#include <sstream>

namespace fontgen {
namespace {

// Pages hold white texels whose alpha is the glyph: alpha channel = glyph (0), colour
// channels = one (4). Every glyph lives in all four channels (chnl 15): nothing is packed.
constexpr int kAlphaChannel = 0;
constexpr int kColourChannel = 4;
constexpr int kAllChannels = 15;
constexpr int kStretchPercent = 100;

// Appends to one growing buffer, so the order of calls is the order of bytes in the file. Each
// block is filled in a writer of its own, because its size stands before its contents and is known
// only once they are complete.
class ByteWriter {
public:
    void U8(int value) { bytes_.push_back(static_cast<uint8_t>(value & 0xFF)); }
    // Only the low 16 bits are kept, low byte first: 300 (0x012C) gives 2C 01 and -3 gives FD FF.
    void U16(int value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            U8(static_cast<int>(value >> shift));
        }
    }
    void Text(const std::string& text) {  // zero-terminated
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        U8(0);
    }
    // A block: type byte, 32-bit size of what follows the header, then the contents.
    void Block(int type, const ByteWriter& contents) {
        U8(type);
        // The next block starts 5 + size bytes after this one's type byte, so the count must match
        // the contents exactly.
        U32(static_cast<uint32_t>(contents.bytes_.size()));
        bytes_.insert(bytes_.end(), contents.bytes_.begin(), contents.bytes_.end());
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace

// Both descriptor forms take page names from here, and so does the code that saves the pages and
// removes stale ones. A change here keeps them in step; a name built elsewhere would not.
std::string PageFileName(const BitmapFont& font, int page) {
    return font.name + "_" + std::to_string(page) + ".png";
}

std::vector<uint8_t> WriteBinaryDescriptor(const BitmapFont& font) {
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U8('F');
    out.U8(3);

    // Fourteen bytes of fixed fields, then the face name. The name goes last because its length
    // varies and its zero byte ends it.
    ByteWriter info;
    info.U16(font.pixelSize);
    info.U8(0x80 | 0x40);  // smooth, unicode (the format counts bits from the top)
    info.U8(0);            // charset: unused with unicode
    info.U16(kStretchPercent);
    info.U8(1);  // supersampling level
    for (int side = 0; side < 4; ++side) {
        info.U8(kGlyphPadding);  // up, right, down, left
    }
    info.U8(kGlyphSpacing);  // horizontal
    info.U8(kGlyphSpacing);  // vertical
    info.U8(0);              // outline
    info.Text(font.faceName);
    out.Block(1, info);

    // Fixed layout of 15 bytes: five 16-bit values, the packed flag, then the channel codes in the
    // order alpha, red, green, blue.
    ByteWriter common;
    common.U16(font.lineHeight);
    common.U16(font.base);
    common.U16(font.scaleW);
    common.U16(font.scaleH);
    common.U16(static_cast<int>(font.pages.size()));
    common.U8(0);  // not packed
    common.U8(kAlphaChannel);
    common.U8(kColourChannel);
    common.U8(kColourChannel);
    common.U8(kColourChannel);
    out.Block(2, common);

    ByteWriter pages;
    // No page number is stored. A name's place in this block is its number, so the order must
    // follow font.pages, which Glyph::page refers to.
    for (size_t page = 0; page < font.pages.size(); ++page) {
        pages.Text(PageFileName(font, static_cast<int>(page)));
    }
    out.Block(3, pages);

    ByteWriter chars;
    // Each record takes 20 bytes and no count is written: a reader divides the block size by 20,
    // so 1900 bytes mean 95 glyphs. Adding or resizing a field breaks that.
    for (const Glyph& g : font.glyphs) {
        chars.U32(g.id);
        chars.U16(g.x);
        chars.U16(g.y);
        chars.U16(g.width);
        chars.U16(g.height);
        chars.U16(g.xoffset);  // signed values go out as their two's complement
        chars.U16(g.yoffset);
        chars.U16(g.xadvance);
        chars.U8(g.page);
        chars.U8(kAllChannels);
    }
    out.Block(4, chars);

    // Without pairs the block is left out altogether, not written with size 0.
    if (!font.kernings.empty()) {
        ByteWriter kernings;
        // Ten bytes a pair, so here too the count follows from the block size.
        for (const KerningPair& k : font.kernings) {
            kernings.U32(k.first);
            kernings.U32(k.second);
            kernings.U16(k.amount);
        }
        out.Block(5, kernings);
    }
    // Bytes() returns a reference, so without the move the whole buffer would be copied into the
    // result.
    return std::move(out.Bytes());
}

std::string WriteTextDescriptor(const BitmapFont& font) {
    std::ostringstream out;
    out << "info face=\"" << font.faceName << "\" size=" << font.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=" << kStretchPercent
        << " smooth=1 aa=1 padding=" << kGlyphPadding << ',' << kGlyphPadding << ','
        << kGlyphPadding << ',' << kGlyphPadding << " spacing=" << kGlyphSpacing << ','
        << kGlyphSpacing << " outline=0\n";
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base
        << " scaleW=" << font.scaleW << " scaleH=" << font.scaleH << " pages=" << font.pages.size()
        << " packed=0 alphaChnl=" << kAlphaChannel << " redChnl=" << kColourChannel
        << " greenChnl=" << kColourChannel << " blueChnl=" << kColourChannel << "\n";
    for (size_t page = 0; page < font.pages.size(); ++page) {
        out << "page id=" << page << " file=\"" << PageFileName(font, static_cast<int>(page))
            << "\"\n";
    }
    // Text lines have no block size to derive a count from, so the count is stated before the
    // records, here and for the kernings.
    out << "chars count=" << font.glyphs.size() << "\n";
    for (const Glyph& g : font.glyphs) {
        out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=" << g.page << " chnl=" << kAllChannels << "\n";
    }
    if (!font.kernings.empty()) {
        out << "kernings count=" << font.kernings.size() << "\n";
        for (const KerningPair& k : font.kernings) {
            out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount
                << "\n";
        }
    }
    return out.str();
}

}  // namespace fontgen
