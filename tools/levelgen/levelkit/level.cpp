// Reader and writer of the level text form.
#include "tools/levelgen/levelkit/level.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace levelkit {
namespace {

// The cut shortens only the stored token and never fails a parse: a run of 300 characters is
// consumed whole and yields its first 255.
constexpr size_t kMaxTokenLength = 255;  // longer runs are cut, the rest of the run skipped

// Plain ASCII ranges, so the locale has no influence. The minus sign belongs to the set because
// NumberOf reads it as a sign.
bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Splits the text into runs of token characters and treats whatever lies between as separators, so
// "{(5,5),3}" gives 5, 5 and 3. It keeps a reference to the text, which must outlive it.
class Tokenizer {
public:
    explicit Tokenizer(const std::string& text) : text_(text) {}

    // A zero byte ends the text even when more follows. The position stays on it, so later calls
    // return false too.
    bool Next(std::string* token) {
        token->clear();
        while (pos_ < text_.size() && text_[pos_] != '\0' && !IsTokenChar(text_[pos_])) {
            ++pos_;
        }
        if (pos_ >= text_.size() || text_[pos_] == '\0') {
            return false;
        }
        while (pos_ < text_.size() && IsTokenChar(text_[pos_])) {
            if (token->size() < kMaxTokenLength) {
                token->push_back(text_[pos_]);
            }
            ++pos_;
        }
        return true;
    }

    // Fails only when no token is left. A token without leading digits still counts as a number:
    // "abc" and "-" give 0, "7x" gives 7.
    bool NextNumber(int32_t* value) {
        std::string token;
        if (!Next(&token)) {
            return false;
        }
        *value = NumberOf(token);
        return true;
    }

private:
    // Optional sign, then the leading digits; saturates at the int32 range.
    static int32_t NumberOf(const std::string& token) {
        size_t i = 0;
        bool negative = false;
        if (i < token.size() && token[i] == '-') {
            negative = true;
            ++i;
        }
        int64_t v = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
            v = v * 10 + (token[i] - '0');
            // Pinned to one past INT32_MAX at each step, so the next multiplication by ten stays
            // far inside int64. The extra one lets a negated value reach INT32_MIN exactly:
            // "-9999999999" gives -2147483648, while the positive form is lowered to 2147483647
            // below.
            if (v > INT32_MAX) {
                v = int64_t(INT32_MAX) + 1;
            }
        }
        if (negative) {
            v = -v;
        }
        if (v > INT32_MAX) {
            v = INT32_MAX;
        }
        return static_cast<int32_t>(v);
    }

    const std::string& text_;
    size_t pos_ = 0;
};

// Folds ASCII letters only. The loop runs over b, so a longer a is caught by the final length
// test: "wall1" against "WALL" stops at 4 of 5 characters and is unequal.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; b[i] != '\0'; ++i) {
        if (i >= a.size()) {
            return false;
        }
        char ca = a[i];
        char cb = b[i];
        if (ca >= 'a' && ca <= 'z') {
            ca = static_cast<char>(ca - 'a' + 'A');
        }
        if (cb >= 'a' && cb <= 'z') {
            cb = static_cast<char>(cb - 'a' + 'A');
        }
        if (ca != cb) {
            return false;
        }
    }
    return i == a.size();
}

// Returns false so a caller can report and leave in one statement; a null error drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

}  // namespace

const char* ObjectName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Wall:
            return "WALL";
        case ObjectKind::Bridge:
            return "BRIDGE";
        case ObjectKind::TubeH:
            return "TUBE1";
        case ObjectKind::TubeV:
            return "TUBE2";
        // Unknown leaves the switch for the shared return. Without a default label, compilers that
        // check enum switches can point out a newly added kind.
        case ObjectKind::Unknown:
            break;
    }
    return "UNKNOWN";
}

// Reads width, height and pair count, then for each pair a point count and its points, then an
// optional object list. Braces, commas and line ends are mere separators, so "5 5 1 3 0 0 1 0 2 0"
// loads like its braced form. Tokens after the last object are ignored.
bool ParseLevel(const std::string& text, Level* level, std::string* error) {
    *level = Level();
    Tokenizer tokens(text);
    int32_t w = 0;
    int32_t h = 0;
    int32_t n = 0;
    if (!tokens.NextNumber(&w) || !tokens.NextNumber(&h) || !tokens.NextNumber(&n)) {
        return Fail(error, "header is incomplete");
    }
    // Wider than the 3..20 that CheckLevel accepts, so a 30x30 level loads and is then reported
    // there as a broken rule.
    if (w < 1 || h < 1 || w > 64 || h > 64) {
        return Fail(error, "board size out of range");
    }
    level->width = w;
    level->height = h;
    // The pair count needs no check of its own: zero or less gives no pairs, which CheckLevel
    // reports, and one too large stops at the first missing token.
    for (int32_t i = 0; i < n; ++i) {
        int32_t k = 0;
        if (!tokens.NextNumber(&k)) {
            *level = Level();
            return Fail(error, "pair " + std::to_string(i) + ": point count missing");
        }
        // Refusing empty paths means front() and back() exist for each pair of a loaded level.
        if (k < 1) {
            *level = Level();
            return Fail(error, "pair " + std::to_string(i) + ": no points");
        }
        std::vector<Cell> path;
        for (int32_t j = 0; j < k; ++j) {
            Cell c;
            if (!tokens.NextNumber(&c.x) || !tokens.NextNumber(&c.y)) {
                *level = Level();
                return Fail(error, "pair " + std::to_string(i) + ": point missing");
            }
            if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) {
                *level = Level();
                return Fail(error, "pair " + std::to_string(i) + ": point outside the board");
            }
            path.push_back(c);
        }
        level->pairs.push_back(path);
    }
    int32_t m = 0;
    // A missing list and a count below 1 both mean no objects. FormatLevel still writes "{0}"
    // then, so a text without that line loads but differs from the written form.
    if (!tokens.NextNumber(&m) || m < 1) {
        return true;
    }
    for (int32_t i = 0; i < m; ++i) {
        std::string name;
        LevelObject object;
        // Object positions are not compared with the board here; CheckLevel reports those outside
        // it.
        if (!tokens.Next(&name) || !tokens.NextNumber(&object.x) || !tokens.NextNumber(&object.y)) {
            return Fail(error, "object " + std::to_string(i) + " is incomplete");
        }
        if (EqualsIgnoreCase(name, "WALL")) {
            object.kind = ObjectKind::Wall;
        } else if (EqualsIgnoreCase(name, "BRIDGE")) {
            object.kind = ObjectKind::Bridge;
        } else if (EqualsIgnoreCase(name, "TUBE1")) {
            object.kind = ObjectKind::TubeH;
        } else if (EqualsIgnoreCase(name, "TUBE2")) {
            object.kind = ObjectKind::TubeV;
        } else {
            object.kind = ObjectKind::Unknown;
        }
        level->objects.push_back(object);
    }
    return true;
}

// AuditLevelText compares this output with the file byte for byte, so a change in spacing, order
// or line ends makes existing files fail. A wall at x 2, y 3 becomes "{WALL,(2,3)}".
std::string FormatLevel(const Level& level) {
    std::ostringstream out;
    const char* eol = "\n\r";
    out << "{(" << level.width << "," << level.height << ")," << level.pairs.size() << "}" << eol;
    for (const auto& path : level.pairs) {
        out << "{" << path.size() << ",";
        for (const Cell& c : path) {
            out << "(" << c.x << "," << c.y << ")";
        }
        out << "}" << eol;
    }
    out << "{" << level.objects.size() << "}" << eol;
    for (const LevelObject& o : level.objects) {
        out << "{" << ObjectName(o.kind) << ",(" << o.x << "," << o.y << ")}" << eol;
    }
    return out.str();
}

bool ReadTextFile(const std::string& path, std::string* text) {
    // Binary mode keeps the line feed and carriage return pairs as stored, which the comparison in
    // AuditLevelText depends on.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts nothing and sets the fail bit on buffer only, so the result is still
    // true with an empty text.
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushed before the test, so an error that shows up only when buffered bytes reach the
        // file is caught while the old target is untouched. The enclosing block then closes the
        // stream before the rename.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace levelkit
