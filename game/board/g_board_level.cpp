// The level file: a stream of tokens (size, pairs with their solution cells, named objects)
// read by LoadLevel, and the braced form SaveLevel writes.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/board/g_tube_object.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_file.h"
#include "gfx/core/gf_word_tokenizer.h"
#include "gfx/runtime/platform/gfx_settings.h"

namespace {

// Level lines end with line feed, then carriage return: the stored format.
constexpr const char* kLineEnd = "\n\r";

enum class ObjectName { Wall, Bridge, Tube1, Tube2, Unknown };

ObjectName ObjectNameOf(const char* token) {
    if (GfEqualsNoCase(token, "WALL")) {
        return ObjectName::Wall;
    }
    if (GfEqualsNoCase(token, "BRIDGE")) {
        return ObjectName::Bridge;
    }
    if (GfEqualsNoCase(token, "TUBE1")) {
        return ObjectName::Tube1;
    }
    if (GfEqualsNoCase(token, "TUBE2")) {
        return ObjectName::Tube2;
    }
    return ObjectName::Unknown;
}

const char* NameOf(const GGridObject& object) {
    switch (object.kind) {
        case GGridKind::Wall:
            return "WALL";
        case GGridKind::Bridge:
            return "BRIDGE";
        case GGridKind::Tube:
            return static_cast<const GTubeObject&>(object).axis == GTubeObject::kHorizontal
                       ? "TUBE1"
                       : "TUBE2";
        default:
            return "";
    }
}

// Tokens of a level text: numbers by their sign and leading digits, saturated to int32.
class LevelTokens {
public:
    explicit LevelTokens(const char* text) : tokenizer_(text, false, nullptr), at_(text) {}

    // The next token, valid until the next call; null at the end.
    const char* Next() { return tokenizer_.NextToken(at_); }

    bool NextNumber(int32_t* value) {
        const char* token = Next();
        if (token == nullptr) {
            return false;
        }
        const long long v = std::strtoll(token, nullptr, 10);
        *value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
        return true;
    }

private:
    GfStringTokenizer tokenizer_;
    const char* at_;
};

// The whole stream with a terminating zero (cut at the first zero byte when read as text);
// null when no buffer could be had. The caller deletes it.
char* ReadWhole(GfFile_r& stream) {
    const int32_t size = stream.GetSize();
    if (size < 0) {
        return nullptr;
    }
    char* text = new (std::nothrow) char[static_cast<size_t>(size) + 1];
    if (text == nullptr) {
        return nullptr;
    }
    int32_t got = 0;
    while (got < size) {
        const int32_t n = stream.Read(text + got, size - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    text[got] = '\0';
    return text;
}

}  // namespace

bool GBoard::LoadLevel(const char* path, int32_t bar) {
    DeletePairs();
    GfRef<GfFile_r> stream = GfAssets::OpenFile(path);
    if (!stream) {
        return false;
    }
    char* text = ReadWhole(*stream);
    stream.Reset();
    if (text == nullptr) {
        return false;
    }
    const bool read = ReadLevel(text, bar);
    delete[] text;
    return read;
}

bool GBoard::ReadLevel(const char* text, int32_t bar) {
    DeletePairs();
    LevelTokens tokens(text);
    auto fail = [this]() {
        DeletePairs();
        width = 0;
        height = 0;
        return false;
    };
    int32_t w = 0;
    int32_t h = 0;
    int32_t n = 0;
    if (!tokens.NextNumber(&w) || !tokens.NextNumber(&h) || !tokens.NextNumber(&n)) {
        return fail();
    }
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) {
        return fail();
    }
    // The pairs index cells by the board's width, so it is known before they are read.
    width = w;
    height = h;
    for (int32_t i = 0; i < n; ++i) {
        int32_t k = 0;
        if (!tokens.NextNumber(&k) || k < 1) {
            return fail();
        }
        GDotPair* pair = new GDotPair(i, GfVec2i(), GfVec2i(), width);
        // Points are appended as they come: k may promise far more than the file holds.
        for (int32_t j = 0; j < k; ++j) {
            GfVec2i cell;
            if (!tokens.NextNumber(&cell.x) || !tokens.NextNumber(&cell.y) || cell.x < 0 ||
                cell.x >= w || cell.y < 0 || cell.y >= h) {
                delete pair;
                return fail();
            }
            pair->solution.PushBack(cell);
        }
        if (pair->solution.count == 0) {
            delete pair;
            return fail();
        }
        pair->endpointA = pair->solution.items[0];
        pair->endpointB = pair->solution.items[pair->solution.count - 1];
        if (pairs.PushBack(pair) < 0) {
            delete pair;
        }
    }
    BuildGrid(bar);
    int32_t m = 0;
    if (!tokens.NextNumber(&m) || m < 1) {
        return true;
    }
    for (int32_t i = 0; i < m; ++i) {
        const char* token = tokens.Next();
        if (token == nullptr) {
            return false;
        }
        // Classified now: the next token overwrites this one.
        const ObjectName name = ObjectNameOf(token);
        int32_t x = 0;
        int32_t y = 0;
        if (!tokens.NextNumber(&x) || !tokens.NextNumber(&y)) {
            return false;
        }
        switch (name) {
            case ObjectName::Wall:
                AddWall(x, y);
                break;
            case ObjectName::Bridge:
                AddBridge(x, y);
                break;
            case ObjectName::Tube1:
                AddTube(x, y, GTubeObject::kHorizontal);
                break;
            case ObjectName::Tube2:
                AddTube(x, y, GTubeObject::kVertical);
                break;
            case ObjectName::Unknown:
                break;
        }
    }
    return true;
}

GfString_c GBoard::FormatLevel() const {
    GfString_c text;
    GfString_c piece;
    piece.Format("{(%d,%d),%d}%s", width, height, pairs.count, kLineEnd);
    text.Append(piece.c_str());
    for (const GDotPair* pair : pairs) {
        piece.Format("{%d,", pair->path.count);
        text.Append(piece.c_str());
        for (const GfVec2i& point : pair->path) {
            piece.Format("(%d,%d)", point.x, point.y);
            text.Append(piece.c_str());
        }
        text.Append("}");
        text.Append(kLineEnd);
    }
    piece.Format("{%d}%s", objects.count, kLineEnd);
    text.Append(piece.c_str());
    for (const GGridObject* object : objects) {
        piece.Format("{%s,(%d,%d)}%s", NameOf(*object), object->cellX, object->cellY, kLineEnd);
        text.Append(piece.c_str());
    }
    return text;
}

bool GBoard::SaveLevel(const char* path) const {
    // The platform's path rule (a relative path lands under "data/"), then a whole-file
    // replace, so a failed save never leaves half a level behind.
    const GfFileImpl target(path);
    if (target.GetPath()[0] == '\0') {
        return false;
    }
    const GfString_c text = FormatLevel();
    return GfxWriteFileAtomically(target.GetPath(), text.c_str(),
                                  static_cast<size_t>(text.CharCount()));
}
