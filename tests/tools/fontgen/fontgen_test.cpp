// Runs the font generator and checks what it wrote with readers of its own: both
// descriptor forms, the pages, glyph placement, coverage of the texts and determinism.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the font generator from outside by starting it as a separate program and reading back the
// files it leaves. RunFontgen starts the tool, Generate gives it an output folder under
// ScratchRoot, and the two Fixture functions keep one binary and one text run that many tests
// share. LoadBinary and LoadText turn a descriptor of either form into the same FntFile, so the
// forms can be compared field by field, while LoadPage decodes the images. CollectJsonCharacters
// works out separately which characters the texts need. The tests then go over these three names,
// each standing for a descriptor name.fnt and pages name_0.png, name_1.png and so on.
const char* const kFontNames[] = {"small", "normal", "large"};

// ---- running the tool ----------------------------------------------------------------

fs::path ScratchRoot() {
    // The folder is tied to the lifetime of the function's static object: it is made on the first
    // call and deleted when the test program ends normally.
    struct Scratch {
        fs::path path;
        Scratch() {
            path = fs::temp_directory_path() / ("fontgen_test_" + std::to_string(getpid()));
            // A process id can be used again, so a folder left by a program that was killed may
            // have this very name. Clearing it keeps old output from passing for new.
            fs::remove_all(path);
            fs::create_directories(path);
        }
        ~Scratch() {
            // The overload with an error code does not throw on a file system error, which matters
            // because an exception leaving a destructor ends the program.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static Scratch scratch;
    return scratch.path;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    // The file is opened in binary mode by ReadText, so the bytes come through unchanged, zero
    // bytes included.
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct RunResult {
    int status = -1;  // exit code
    std::string log;  // standard output and error
};

// Builds one shell command with every argument in single quotes, waits for it to end and hands
// back the exit code together with what was printed. A run that fails is reported through the
// result and not as a test failure, since the error tests expect it.
RunResult RunFontgen(const std::vector<std::string>& args) {
    static int runs = 0;
    // The counter gives each run its own log, so the output of an earlier run is not overwritten.
    const fs::path logPath = ScratchRoot() / ("run" + std::to_string(++runs) + ".log");
    std::string command = "'" FONTGEN_EXE "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    // The order of the redirections matters: standard output goes to the log first, then standard
    // error joins it there. The other way round, error messages would miss the log that the error
    // tests search.
    command += " >'" + logPath.string() + "' 2>&1";
    RunResult result;
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be unpacked. The -1 for an
    // abnormal end is not zero and therefore counts as a failure everywhere.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.log = ReadText(logPath);
    return result;
}

// Generates once per test program; a failed run fails the test that asked for it.
fs::path Generate(const std::string& folder, const fs::path& texts, bool textForm) {
    const fs::path out = ScratchRoot() / folder;
    std::vector<std::string> args = {"--texts", texts.string(), "--out", out.string()};
    if (textForm) {
        args.push_back("--text");
    }
    const RunResult run = RunFontgen(args);
    // EXPECT does not stop the function, so the path is returned even after a failed run. The
    // loaders then report the files they cannot read.
    EXPECT_EQ(run.status, 0) << run.log;
    return out;
}

const fs::path kFixtureTexts = fs::path(FONTGEN_FIXTURES) / "texts";

// The static local makes the tool run on the first call only; later callers get the same folder.
// Tests must treat its files as read-only, or the result of one test would depend on which ran
// before it.
const fs::path& FixtureBinary() {
    static const fs::path out = Generate("fixture_bin", kFixtureTexts, false);
    return out;
}

const fs::path& FixtureText() {
    static const fs::path out = Generate("fixture_txt", kFixtureTexts, true);
    return out;
}

// ---- an independent reader of both descriptor forms ------------------------------------

struct FntChar {
    int64_t id = 0;
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0, chnl = 0;
    // Compares every field, which is what lets a test compare whole character lists from the two
    // descriptor forms in one EXPECT_EQ.
    bool operator==(const FntChar& o) const {
        return id == o.id && x == o.x && y == o.y && width == o.width && height == o.height &&
               xoffset == o.xoffset && yoffset == o.yoffset && xadvance == o.xadvance &&
               page == o.page && chnl == o.chnl;
    }
};

struct FntKerning {
    int64_t first = 0, second = 0;
    int amount = 0;
    bool operator==(const FntKerning& o) const {
        return first == o.first && second == o.second && amount == o.amount;
    }
};

struct FntFile {
    std::string face;
    int size = 0;
    int padding[4] = {0, 0, 0, 0};
    int spacing[2] = {0, 0};
    // The value -1 marks a field as not read yet. An unsigned 16-bit field cannot give it, and
    // ReadTextFnt relies on it to notice a page line that comes before the common line.
    int lineHeight = -1, base = -1, scaleW = -1, scaleH = -1, pages = -1, packed = -1;
    int channels[4] = {-1, -1, -1, -1};  // alpha, red, green, blue
    std::vector<std::string> pageFiles;
    std::vector<FntChar> chars;
    std::vector<FntKerning> kernings;

    // Binary search, so chars must be in ascending order of id; HoldsTheFieldsTheGameReads checks
    // that order. Gives null for an id that is not there. The pointer leads into chars and is good
    // only while that vector stays unchanged.
    const FntChar* Find(int64_t id) const {
        auto it = std::lower_bound(chars.begin(), chars.end(), id,
                                   [](const FntChar& c, int64_t v) { return c.id < v; });
        return it != chars.end() && it->id == id ? &*it : nullptr;
    }
};

// Low byte first: the bytes 00 02 give 0 + 2 * 256 = 512.
int U16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
int S16(const uint8_t* p) {
    // Going through a 16-bit signed type brings back the sign: the bytes FE FF are 65534 unsigned
    // and become -2, as an offset or a kerning amount may be.
    return static_cast<int16_t>(U16(p));
}
uint32_t U32(const uint8_t* p) {
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more moved
    // up by 24 bits would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Binary form, version 3: blocks 1 to 4 once each in order, then at most one block 5,
// each exactly the size its records need.
bool ReadBinaryFnt(const std::vector<uint8_t>& bytes, FntFile* fnt, std::string* why) {
    if (bytes.size() < 4 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[2] != 'F' ||
        bytes[3] != 3) {
        *why = "no BMF version 3 header";
        return false;
    }
    size_t pos = 4;
    int expected = 1;
    while (pos < bytes.size()) {
        // A block header is one type byte and four size bytes. The loop condition keeps pos below
        // the size, so the subtraction cannot wrap round.
        if (bytes.size() - pos < 5) {
            *why = "cut block header";
            return false;
        }
        const int type = bytes[pos];
        const uint32_t size = U32(&bytes[pos + 1]);
        pos += 5;
        // Comparing against the bytes that remain, instead of adding size to pos, keeps a huge
        // size from overflowing the sum. Everything below may then read up to size bytes from b.
        if (bytes.size() - pos < size) {
            *why = "block " + std::to_string(type) + " runs past the end";
            return false;
        }
        // One counter enforces the order, the absence of repeats and the absence of gaps. Later
        // blocks depend on it: block 3 compares its names with the page count that block 2 has
        // stored.
        if (type != expected) {
            *why =
                "block " + std::to_string(type) + " where " + std::to_string(expected) + " belongs";
            return false;
        }
        const uint8_t* b = &bytes[pos];
        switch (type) {
            case 1: {
                // The name starts at byte 14 and needs at least its closing zero, hence the
                // minimum of 15. The first zero from there on must also be the last byte, so
                // nothing can hide behind the name and the assign below stops inside the block.
                if (size < 15 || b[size - 1] != 0 ||
                    std::find(b + 14, b + size, 0) != b + size - 1) {
                    *why = "info block size does not fit its name";
                    return false;
                }
                // Bytes 2 to 6 and byte 13 are passed over, so the comparison of the two forms
                // says nothing about them.
                fnt->size = S16(b);
                for (int i = 0; i < 4; ++i)
                    fnt->padding[i] = b[7 + i];
                fnt->spacing[0] = b[11];
                fnt->spacing[1] = b[12];
                fnt->face.assign(reinterpret_cast<const char*>(b + 14));
                break;
            }
            case 2:
                if (size != 15) {
                    *why = "common block of " + std::to_string(size) + " bytes";
                    return false;
                }
                fnt->lineHeight = U16(b);
                fnt->base = U16(b + 2);
                fnt->scaleW = U16(b + 4);
                fnt->scaleH = U16(b + 6);
                fnt->pages = U16(b + 8);
                fnt->packed = b[10] & 1;
                for (int i = 0; i < 4; ++i)
                    fnt->channels[i] = b[11 + i];
                break;
            case 3: {
                size_t start = 0;
                // Each zero byte closes one name. For the bytes of "a.png", zero, "b.png", zero,
                // the size is 12, and start goes from 0 to 6 to 12.
                for (size_t i = 0; i < size; ++i) {
                    if (b[i] == 0) {
                        fnt->pageFiles.emplace_back(reinterpret_cast<const char*>(b + start),
                                                    i - start);
                        start = i + 1;
                    }
                }
                // If start stops short of size, the last name has no closing zero. The count must
                // also match the common block, so that tests can index pageFiles with any page
                // number below pages.
                if (start != size || static_cast<int>(fnt->pageFiles.size()) != fnt->pages) {
                    *why = "pages block does not hold exactly the page names";
                    return false;
                }
                for (const std::string& name : fnt->pageFiles) {
                    if (name.size() != fnt->pageFiles[0].size()) {
                        *why = "page names of different lengths";
                        return false;
                    }
                }
                break;
            }
            case 4:
                if (size % 20 != 0) {
                    *why = "chars block not whole records";
                    return false;
                }
                for (const uint8_t* r = b; r < b + size; r += 20) {
                    FntChar c;
                    // Read as signed, so that an id of FF FF FF FF becomes -1 and not 4294967295.
                    // The test that demands ids from 0x20 up then rejects it.
                    c.id = static_cast<int32_t>(U32(r));
                    c.x = U16(r + 4);
                    c.y = U16(r + 6);
                    c.width = U16(r + 8);
                    c.height = U16(r + 10);
                    c.xoffset = S16(r + 12);
                    c.yoffset = S16(r + 14);
                    c.xadvance = S16(r + 16);
                    c.page = r[18];
                    c.chnl = r[19];
                    fnt->chars.push_back(c);
                }
                break;
            case 5:
                // Zero is a multiple of 10, so an empty block needs its own check. A font without
                // kerning has to leave the block out.
                if (size % 10 != 0 || size == 0) {
                    *why = "kerning block empty or not whole records";
                    return false;
                }
                for (const uint8_t* r = b; r < b + size; r += 10) {
                    fnt->kernings.push_back({U32(r), U32(r + 4), S16(r + 8)});
                }
                break;
            // A type that differs from the expected number was turned away above, so this is
            // reached only by a sixth block that calls itself 6.
            default:
                *why = "unknown block";
                return false;
        }
        pos += size;
        ++expected;
    }
    // The counter moves on once per block: it stands at 5 after the four required blocks and at 6
    // when kerning follows. Less than 5 means the file ended early, and a file with nothing but
    // its header ends up here as well.
    if (expected < 5) {
        *why = "blocks missing";
        return false;
    }
    return true;
}

// Splits "key=value key="quoted value"" after the keyword.
std::map<std::string, std::string> TextPairs(const std::string& line, std::string* keyword) {
    std::map<std::string, std::string> pairs;
    // For a line without a space, pos is npos: the whole line becomes the keyword and the loop
    // below is skipped.
    size_t pos = line.find(' ');
    *keyword = line.substr(0, pos);
    while (pos != std::string::npos && pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        const size_t eq = line.find('=', pos);
        if (eq == std::string::npos)
            break;
        const std::string key = line.substr(pos, eq - pos);
        size_t end;
        // A quoted value ends at its closing quote and not at a space, so a face name of two words
        // stays whole. The quotes remain part of the stored value, and the caller strips them,
        // which also lets it check that they were there.
        if (eq + 1 < line.size() && line[eq + 1] == '"') {
            end = line.find('"', eq + 2);
            end = end == std::string::npos ? line.size() : end + 1;
        } else {
            end = line.find(' ', eq + 1);
            end = end == std::string::npos ? line.size() : end;
        }
        pairs[key] = line.substr(eq + 1, end - eq - 1);
        pos = end;
    }
    return pairs;
}

bool ReadTextFnt(const std::string& text, FntFile* fnt, std::string* why) {
    std::istringstream lines(text);
    std::string line;
    // The value -1 means that no such line was seen. It can never equal the number of characters,
    // so a chars line is required, while a kernings line may be absent.
    long charsCount = -1, kerningsCount = -1;
    // A missing key gives -99999, which is outside the range of every 16-bit field, so it cannot
    // agree by chance with such a field read from the binary form.
    const auto num = [](const std::map<std::string, std::string>& p, const char* key) {
        auto it = p.find(key);
        return it == p.end() ? -99999 : std::stoi(it->second);
    };
    while (std::getline(lines, line)) {
        std::string keyword;
        const auto p = TextPairs(line, &keyword);
        if (keyword == "info") {
            const std::string face = p.count("face") ? p.at("face") : "";
            fnt->face = face.size() >= 2 ? face.substr(1, face.size() - 2) : face;
            fnt->size = num(p, "size");
            // With an empty string sscanf stores nothing, and the padding keeps its zeros.
            std::sscanf(p.count("padding") ? p.at("padding").c_str() : "", "%d,%d,%d,%d",
                        &fnt->padding[0], &fnt->padding[1], &fnt->padding[2], &fnt->padding[3]);
            std::sscanf(p.count("spacing") ? p.at("spacing").c_str() : "", "%d,%d",
                        &fnt->spacing[0], &fnt->spacing[1]);
        } else if (keyword == "common") {
            fnt->lineHeight = num(p, "lineHeight");
            fnt->base = num(p, "base");
            fnt->scaleW = num(p, "scaleW");
            fnt->scaleH = num(p, "scaleH");
            fnt->pages = num(p, "pages");
            fnt->packed = num(p, "packed");
            fnt->channels[0] = num(p, "alphaChnl");
            fnt->channels[1] = num(p, "redChnl");
            fnt->channels[2] = num(p, "greenChnl");
            fnt->channels[3] = num(p, "blueChnl");
        } else if (keyword == "page") {
            const std::string file = p.count("file") ? p.at("file") : "";
            // Page ids must count up from 0 without gaps, because a name is stored by its position
            // alone: the second page line has to say id=1 while one name is held. The common line
            // must come first, since pages is still -1 before it.
            if (fnt->pages < 0 || num(p, "id") != static_cast<int>(fnt->pageFiles.size()) ||
                file.size() < 2 || file.front() != '"' || file.back() != '"') {
                *why = "page line out of order or unquoted: " + line;
                return false;
            }
            fnt->pageFiles.push_back(file.substr(1, file.size() - 2));
        } else if (keyword == "chars") {
            charsCount = num(p, "count");
        } else if (keyword == "char") {
            FntChar c;
            c.id = num(p, "id");
            c.x = num(p, "x");
            c.y = num(p, "y");
            c.width = num(p, "width");
            c.height = num(p, "height");
            c.xoffset = num(p, "xoffset");
            c.yoffset = num(p, "yoffset");
            c.xadvance = num(p, "xadvance");
            c.page = num(p, "page");
            c.chnl = num(p, "chnl");
            fnt->chars.push_back(c);
        } else if (keyword == "kernings") {
            kerningsCount = num(p, "count");
        } else if (keyword == "kerning") {
            fnt->kernings.push_back({num(p, "first"), num(p, "second"), num(p, "amount")});
        } else {
            *why = "unexpected line: " + line;
            return false;
        }
    }
    if (charsCount != static_cast<long>(fnt->chars.size()) ||
        (kerningsCount >= 0 && kerningsCount != static_cast<long>(fnt->kernings.size())) ||
        static_cast<int>(fnt->pageFiles.size()) != fnt->pages) {
        *why = "counts do not match the lines";
        return false;
    }
    return true;
}

// A malformed descriptor is recorded as a failure together with the reader's reason. The test goes
// on with whatever fields were filled before the reader gave up.
FntFile LoadBinary(const fs::path& path) {
    FntFile fnt;
    std::string why;
    EXPECT_TRUE(ReadBinaryFnt(ReadBytes(path), &fnt, &why)) << path << ": " << why;
    return fnt;
}

FntFile LoadText(const fs::path& path) {
    FntFile fnt;
    std::string why;
    EXPECT_TRUE(ReadTextFnt(ReadText(path), &fnt, &why)) << path << ": " << why;
    return fnt;
}

// ---- pages -----------------------------------------------------------------------------

struct Page {
    int width = 0, height = 0;
    // Both are taken from the raw PNG header. The decoded pixels are turned into RGBA in any case
    // and no longer show how the file stored them.
    int bitDepth = 0, colourType = -1;
    std::vector<uint8_t> rgba;
    // Four bytes per pixel with alpha last: on a page 64 wide, pixel (2, 1) has its alpha at (64 +
    // 2) * 4 + 3 = 267. There is no range check, so the caller must keep x and y inside the page.
    int Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Reads the header bytes by hand for the stored format and leaves the pixels to libpng. On failure
// the test is marked as failed and the page comes back with width and height 0, which the size
// checks in the tests catch.
Page LoadPage(const fs::path& path) {
    Page page;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // The 33 bytes are the 8 of the signature and the 25 of a whole IHDR chunk: length 4, type 4,
    // data 13, checksum 4. The data starts at byte 16 with width and height, which puts the bit
    // depth at 24 and the colour type at 25.
    if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
        ADD_FAILURE() << path << ": not a PNG";
        return page;
    }
    page.bitDepth = bytes[24];
    page.colourType = bytes[25];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        ADD_FAILURE() << path << ": " << image.message;
        return page;
    }
    // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it,
    // and before the read is finished, because libpng converts the pixels to it.
    image.format = PNG_FORMAT_RGBA;
    page.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, page.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        page.rgba.clear();
        return page;
    }
    page.width = static_cast<int>(image.width);
    page.height = static_cast<int>(image.height);
    return page;
}

// ---- what the texts need ----------------------------------------------------------------

// Every character of every JSON string (comments skipped), by a reader separate from the
// tool's. Control characters are laid out, not drawn.
void CollectJsonCharacters(const std::string& s, const std::string& file,
                           std::map<uint32_t, std::string>* out) {
    const auto hex4 = [&](size_t at) { return std::stoul(s.substr(at, 4), nullptr, 16); };
    const auto add = [&](uint32_t code) {
        // Control codes are dropped here, in one place for raw characters and escapes alike.
        // emplace leaves an existing entry alone, so a character stays linked to the first file it
        // was found in.
        if (code >= 0x20 && !(code >= 0x7F && code <= 0x9F))
            out->emplace(code, file);
    };
    // Comments are looked for only between strings. The branch for a quote consumes its string
    // whole, so two slashes inside a text, as in a web address, do not start a comment.
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            // A comment on the last line may have no line break after it. find then gives npos,
            // and min turns that into the end of the text.
            i = std::min(s.find('\n', i), s.size());
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
        } else if (s[i] != '"') {
            ++i;
            continue;
        } else {
            for (++i; i < s.size() && s[i] != '"';) {
                const unsigned char c = s[i];
                if (c == '\\') {
                    if (s[i + 1] != 'u') {
                        i += 2;  // one-letter escapes are all control or ASCII characters
                        // After the step of two, s[i - 1] is the letter behind the backslash. Only
                        // a quote, a backslash and a slash stand for themselves; the rest are
                        // passed as 0, which add drops as a control code.
                        add(s[i - 1] == '"' || s[i - 1] == '\\' || s[i - 1] == '/' ? s[i - 1] : 0);
                        continue;
                    }
                    uint32_t code = hex4(i + 2);
                    i += 6;
                    // Characters above U+FFFF are written as two escapes. For D800 followed by
                    // DF00 the sum is 0x10000 + 0 + 0x300 = 0x10300. Since i already stands behind
                    // the first escape, i + 2 skips the second one's backslash and u.
                    if (code >= 0xD800 && code < 0xDC00) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (hex4(i + 2) - 0xDC00);
                        i += 6;
                    }
                    add(code);
                } else {
                    // The lead byte tells the length, and the mask removes its length bits. For E4
                    // B8 AD the length is 3 and the mask 0x0F, which leaves 4; adding six bits
                    // from each following byte gives 0x138 and then 0x4E2D. The text must be valid
                    // UTF-8, as nothing is checked here.
                    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                    uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
                    for (int k = 1; k < length; ++k)
                        code = (code << 6) | (s[i + k] & 0x3F);
                    i += length;
                    add(code);
                }
            }
            // Steps over the closing quote, which would otherwise be taken for the start of the
            // next string.
            ++i;
        }
    }
}

std::map<uint32_t, std::string> CharactersOfTexts(const fs::path& folder) {
    std::map<uint32_t, std::string> chars;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            CollectJsonCharacters(ReadText(entry.path()), entry.path().string(), &chars);
        }
    }
    return chars;
}

std::string Hex(int64_t code) {
    char text[16];
    // At least four digits, more when needed: 0x41 gives U+0041 and 0x1F980 gives U+1F980.
    std::snprintf(text, sizeof text, "U+%04llX", static_cast<long long>(code));
    return text;
}

bool IsPowerOfTwo(int v) {
    // A power of two has a single bit set, so taking one away shares no bit with it: 64 & 63 is 0,
    // but 96 & 95 is 64. Zero would pass the bit test and is ruled out first.
    return v > 0 && (v & (v - 1)) == 0;
}

// ---- the tests ----------------------------------------------------------------------

TEST(FontgenDescriptor, BinaryAndTextFormsAgree) {
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".fnt";
        const FntFile bin = LoadBinary(FixtureBinary() / file);
        const FntFile txt = LoadText(FixtureText() / file);
        EXPECT_EQ(bin.face, txt.face);
        EXPECT_EQ(bin.size, txt.size);
        EXPECT_TRUE(std::equal(bin.padding, bin.padding + 4, txt.padding));
        EXPECT_TRUE(std::equal(bin.spacing, bin.spacing + 2, txt.spacing));
        EXPECT_EQ(bin.lineHeight, txt.lineHeight);
        EXPECT_EQ(bin.base, txt.base);
        EXPECT_EQ(bin.scaleW, txt.scaleW);
        EXPECT_EQ(bin.scaleH, txt.scaleH);
        EXPECT_EQ(bin.pages, txt.pages);
        EXPECT_EQ(bin.packed, txt.packed);
        EXPECT_TRUE(std::equal(bin.channels, bin.channels + 4, txt.channels));
        EXPECT_EQ(bin.pageFiles, txt.pageFiles);
        EXPECT_EQ(bin.chars, txt.chars);
        EXPECT_EQ(bin.kernings, txt.kernings);
        // Two empty lists would also be equal, so the agreement above means something only with a
        // good number of characters.
        EXPECT_GT(bin.chars.size(), 500u);
        // The form of the descriptor does not change the pages.
        for (const std::string& page : bin.pageFiles) {
            EXPECT_EQ(ReadBytes(FixtureBinary() / page), ReadBytes(FixtureText() / page)) << page;
        }
    }
}

TEST(FontgenDescriptor, HoldsTheFieldsTheGameReads) {
    int previousLineHeight = 0;
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const FntFile fnt = LoadBinary(FixtureBinary() / (std::string(name) + ".fnt"));
        EXPECT_EQ(fnt.face, "DejaVu Sans");
        // Relies on kFontNames running from the smallest font to the largest. Starting at 0 also
        // makes the first height positive.
        EXPECT_GT(fnt.lineHeight, previousLineHeight);
        previousLineHeight = fnt.lineHeight;
        EXPECT_GT(fnt.base, 0);
        EXPECT_LT(fnt.base, fnt.lineHeight);
        EXPECT_TRUE(IsPowerOfTwo(fnt.scaleW) && fnt.scaleW <= 1024) << fnt.scaleW;
        EXPECT_TRUE(IsPowerOfTwo(fnt.scaleH) && fnt.scaleH <= 1024) << fnt.scaleH;
        EXPECT_EQ(fnt.packed, 0);
        EXPECT_EQ(fnt.channels[0], 0);  // alpha holds the glyph
        EXPECT_EQ(fnt.channels[1], 4);  // colour channels are one: white
        ASSERT_GE(fnt.pages, 1);
        for (int page = 0; page < fnt.pages; ++page) {
            EXPECT_EQ(fnt.pageFiles[page], std::string(name) + "_" + std::to_string(page) + ".png");
        }
        for (size_t i = 0; i < fnt.chars.size(); ++i) {
            const FntChar& c = fnt.chars[i];
            if (i > 0) {
                // Strictly ascending ids rule out duplicates and are what Find needs for its
                // binary search.
                EXPECT_LT(fnt.chars[i - 1].id, c.id) << "ids ascend without repeats";
            }
            EXPECT_GE(c.id, 0x20) << Hex(c.id);
            EXPECT_EQ(c.chnl, 15) << Hex(c.id);
            EXPECT_LT(c.page, fnt.pages) << Hex(c.id);
        }
        const FntChar* space = fnt.Find(' ');
        ASSERT_NE(space, nullptr);
        EXPECT_GT(space->xadvance, 0);
        // One side of 0 is enough to make the product 0: a space moves the pen but has no
        // rectangle to draw.
        EXPECT_EQ(space->width * space->height, 0);
        const FntChar* a = fnt.Find('A');
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->width, 0);
        EXPECT_GT(a->xadvance, 0);
        // Kerning: only first characters up to 255 take effect in the game; pairs sorted,
        // both characters defined, and DejaVu's A-V pair is there.
        bool hasAV = false;
        for (size_t i = 0; i < fnt.kernings.size(); ++i) {
            const FntKerning& k = fnt.kernings[i];
            EXPECT_LE(k.first, 255);
            EXPECT_NE(k.amount, 0);
            EXPECT_NE(fnt.Find(k.first), nullptr);
            EXPECT_NE(fnt.Find(k.second), nullptr);
            if (i > 0) {
                const FntKerning& p = fnt.kernings[i - 1];
                // Sorted by first character, then by second. The comparison is strict, so the same
                // pair cannot appear twice.
                EXPECT_TRUE(p.first < k.first || (p.first == k.first && p.second < k.second));
            }
            hasAV = hasAV || (k.first == 'A' && k.second == 'V' && k.amount < 0);
        }
        EXPECT_TRUE(hasAV);
    }
}

TEST(FontgenDescriptor, LineHeightsSuitTheVirtualScreen) {
    const FntFile small = LoadBinary(FixtureBinary() / "small.fnt");
    const FntFile large = LoadBinary(FixtureBinary() / "large.fnt");
    // Three lines in 60 units leave at most 20 for the line height.
    EXPECT_LE(small.lineHeight * 3, 60) << "three lines of the intro notice in its 60-unit label";
    EXPECT_LE(large.lineHeight, 80) << "one line in an 80-unit title";
}

TEST(FontgenPages, AreWhiteGreyAndAlphaOfTheDescribedSize) {
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const FntFile fnt = LoadBinary(FixtureBinary() / (std::string(name) + ".fnt"));
        for (const std::string& file : fnt.pageFiles) {
            const Page page = LoadPage(FixtureBinary() / file);
            EXPECT_EQ(page.colourType, 4) << file << ": grey and alpha";
            EXPECT_EQ(page.bitDepth, 8) << file;
            EXPECT_EQ(page.width, fnt.scaleW) << file;
            EXPECT_EQ(page.height, fnt.scaleH) << file;
            size_t notWhite = 0, inked = 0;
            for (size_t i = 0; i + 3 < page.rgba.size(); i += 4) {
                // Bad pixels are counted and judged once per page, so a wrong page gives one
                // message and not one for every pixel.
                notWhite +=
                    page.rgba[i] != 255 || page.rgba[i + 1] != 255 || page.rgba[i + 2] != 255;
                inked += page.rgba[i + 3] != 0;
            }
            EXPECT_EQ(notWhite, 0u) << file;
            // Also catches a page that failed to load, whose empty pixel list would pass the check
            // for white.
            EXPECT_GT(inked, 0u) << file;
        }
    }
}

TEST(FontgenPages, GlyphRectanglesLieInsideTheirPagesApartAndPadded) {
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const FntFile fnt = LoadBinary(FixtureBinary() / (std::string(name) + ".fnt"));
        std::vector<Page> pages;
        for (const std::string& file : fnt.pageFiles) {
            pages.push_back(LoadPage(FixtureBinary() / file));
            // From here on pages are indexed with the size from the descriptor. A page that is
            // smaller, or did not load, has to stop the test before Alpha reads outside its
            // pixels.
            ASSERT_EQ(pages.back().width, fnt.scaleW);
            ASSERT_EQ(pages.back().height, fnt.scaleH);
        }
        const int w = fnt.scaleW, h = fnt.scaleH;
        // near: each rectangle grown by one pixel, so two of them meeting means fewer than
        // two free pixels between them. inside: the rectangles themselves.
        std::vector<std::vector<int64_t>> near(pages.size(),
                                               std::vector<int64_t>(size_t(w) * h, -1));
        std::vector<std::vector<bool>> inside(pages.size(),
                                              std::vector<bool>(size_t(w) * h, false));
        for (const FntChar& c : fnt.chars) {
            if (c.width == 0 || c.height == 0) {
                continue;
            }
            ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= w && c.y + c.height <= h)
                << Hex(c.id) << " leaves its page";
            const Page& page = pages[c.page];
            // A glyph at x = 10 and 5 wide covers 10 to 14 and claims 9 to 15. A neighbour at 17
            // claims from 16 on and passes, with 15 and 16 free; one at 16 would meet the claim on
            // 15. The range is cut at the page edge, where no spacing is required.
            for (int y = std::max(0, c.y - 1); y < std::min(h, c.y + c.height + 1); ++y) {
                for (int x = std::max(0, c.x - 1); x < std::min(w, c.x + c.width + 1); ++x) {
                    int64_t& owner = near[c.page][size_t(y) * w + x];
                    ASSERT_EQ(owner, -1) << Hex(c.id) << " closer than 2 px to " << Hex(owner);
                    owner = c.id;
                }
            }
            bool inked = false;
            for (int y = c.y; y < c.y + c.height; ++y) {
                for (int x = c.x; x < c.x + c.width; ++x) {
                    inside[c.page][size_t(y) * w + x] = true;
                    // The outermost rows and columns of a rectangle must be fully transparent,
                    // which means at least one pixel of padding inside each side.
                    const bool border =
                        x == c.x || y == c.y || x == c.x + c.width - 1 || y == c.y + c.height - 1;
                    if (border) {
                        ASSERT_EQ(page.Alpha(x, y), 0) << Hex(c.id) << ": ink on its padding";
                    }
                    inked = inked || page.Alpha(x, y) != 0;
                }
            }
            EXPECT_TRUE(inked) << Hex(c.id) << " has a rectangle but no ink";
        }
        // Has to wait until every glyph has marked its rectangle, or the ink of glyphs still to
        // come would count as stray.
        for (size_t p = 0; p < pages.size(); ++p) {
            size_t stray = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    stray += pages[p].Alpha(x, y) != 0 && !inside[p][size_t(y) * w + x];
                }
            }
            EXPECT_EQ(stray, 0u) << "ink outside every glyph on page " << p;
        }
    }
}

// The last row of ink of a glyph, measured from the top of the line as the game draws it.
int InkBottom(const Page& page, const FntChar& c) {
    // Searches upwards, so the first inked row met is the lowest one. With y = 40, yoffset = 3 and
    // the last ink in row 58, the result is 3 + 18 = 21.
    for (int y = c.y + c.height - 1; y >= c.y; --y) {
        for (int x = c.x; x < c.x + c.width; ++x) {
            if (page.Alpha(x, y) != 0) {
                return c.yoffset + (y - c.y);
            }
        }
    }
    // A glyph without ink gets a value far above the line, which fails the lower bounds in the
    // test below.
    return -1000;
}

TEST(FontgenGlyphs, FallbackGlyphsShareTheBaseline) {
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const FntFile fnt = LoadBinary(FixtureBinary() / (std::string(name) + ".fnt"));
        std::vector<Page> pages;
        for (const std::string& file : fnt.pageFiles)
            pages.push_back(LoadPage(FixtureBinary() / file));
        const FntChar* latin = fnt.Find('H');
        ASSERT_NE(latin, nullptr);
        const int baselineRow = InkBottom(pages[latin->page], *latin);
        // Rows count from 0 at the top of the line, so the last row above a base of 20 is row 19.
        // One row either way is allowed.
        EXPECT_NEAR(baselineRow, fnt.base - 1, 1) << "H stands on the base";
        for (uint32_t code : {0x4E2Du, 0xD55Cu}) {  // 中, 한: from the fallback face
            const FntChar* c = fnt.Find(code);
            ASSERT_NE(c, nullptr) << Hex(code);
            const int bottom = InkBottom(pages[c->page], *c);
            // Ideographs and Hangul may reach below the baseline, so the range is wide: from two
            // rows above the bottom of H down to one row past the line height.
            EXPECT_GE(bottom, baselineRow - 2) << Hex(code);
            EXPECT_LE(bottom, fnt.lineHeight + 1) << Hex(code);
            EXPECT_GE(c->yoffset, -1) << Hex(code) << " reaches above the line";
        }
    }
}

TEST(FontgenCoverage, FixtureTextsAreCoveredCommentsAndControlsAreNot) {
    const FntFile fnt = LoadBinary(FixtureBinary() / "normal.fnt");
    const std::map<uint32_t, std::string> needed = CharactersOfTexts(kFixtureTexts);
    for (const auto& [code, file] : needed) {
        EXPECT_NE(fnt.Find(code), nullptr) << Hex(code) << " of " << file;
    }
    // Only as escapes: 漢, 字 and U+10300 (a surrogate pair).
    for (uint32_t code : {0x6F22u, 0x5B57u, 0x10300u}) {
        EXPECT_NE(fnt.Find(code), nullptr) << Hex(code);
    }
    // Only in comments, or control characters.
    for (uint32_t code : {0x1F980u, 0x0F00u, 0x09u, 0x0Au, 0x85u}) {
        EXPECT_EQ(fnt.Find(code), nullptr) << Hex(code);
    }
    // The built-in set: ASCII, Latin-1, Latin Extended-A, Cyrillic.
    const std::pair<uint32_t, uint32_t> builtIn[] = {
        {0x20, 0x7E}, {0xA0, 0xFF}, {0x100, 0x17F}, {0x400, 0x4FF}};
    for (const auto& [first, last] : builtIn) {
        for (uint32_t code = first; code <= last; ++code) {
            EXPECT_NE(fnt.Find(code), nullptr) << Hex(code);
        }
    }
}

TEST(FontgenCoverage, EveryShippedCharacterHasAGlyphInEveryFont) {
    const fs::path texts = FONTGEN_SHIPPED_TEXTS;
    ASSERT_TRUE(fs::is_directory(texts)) << texts;
    const std::map<uint32_t, std::string> needed = CharactersOfTexts(texts);
    // Without any characters the loops below would have nothing to check and the test would pass.
    ASSERT_FALSE(needed.empty());
    const fs::path out = Generate("shipped", texts, false);
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const FntFile fnt = LoadBinary(out / (std::string(name) + ".fnt"));
        size_t missing = 0;
        for (const auto& [code, file] : needed) {
            // The count goes up only for a character without a glyph, and only the first 20 are
            // printed. The total is still complete for the check after the loop.
            if (!fnt.Find(code) && ++missing <= 20) {
                ADD_FAILURE() << Hex(code) << " of " << file << " has no glyph";
            }
        }
        EXPECT_EQ(missing, 0u);
    }
}

std::map<std::string, std::vector<uint8_t>> FolderContents(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    // Looks at the folder itself and not below it, so file names are unique and can serve as keys.
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

TEST(FontgenDeterminism, TwoRunsWriteIdenticalFiles) {
    const auto first = FolderContents(FixtureBinary());
    // The second run needs a folder of its own. With the name of the first one, the files would be
    // compared with themselves.
    const auto second = FolderContents(Generate("fixture_bin_again", kFixtureTexts, false));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : first)
        names.push_back(name);
    // Equal counts, together with the loop below finding every first name in the second folder,
    // prove that both folders hold the same names.
    EXPECT_EQ(names.size(), second.size());
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(),
                      [](const std::string& n) { return n.find(".tmp") != std::string::npos; }),
        0);
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        // Compared inside EXPECT_TRUE, so a difference names the file without printing two long
        // lists of bytes.
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
}

TEST(FontgenDeterminism, RemovesPagesLeftByAnEarlierRun) {
    const fs::path out = ScratchRoot() / "stale";
    fs::create_directories(out);
    // Has the form of a page name, but with a number this run does not reach, so it disappears
    // only if the tool removes old pages itself.
    std::ofstream(out / "small_9.png") << "old";
    // Starts with the same letters as a font name but belongs to none of the fonts. It must
    // survive, which catches a clean-up that matches on the bare prefix.
    std::ofstream(out / "smaller_0.png") << "someone else's";
    Generate("stale", kFixtureTexts, false);
    EXPECT_FALSE(fs::exists(out / "small_9.png"));
    EXPECT_TRUE(fs::exists(out / "small_0.png"));
    EXPECT_TRUE(fs::exists(out / "smaller_0.png"));
}

struct BadTextCase {
    const char* label;
    std::string json;
    // A piece of text the tool must print, so that a case cannot pass by failing for some other
    // reason.
    const char* logMentions;
};

TEST(FontgenErrors, BadTextsFailWithoutWritingFonts) {
    // Each text breaks one rule. C3 announces a second byte, but 28 is not a continuation byte; C0
    // AF spells the slash, 0x2F, in two bytes where one is enough. The first case is well formed,
    // and its bytes F0 9F A6 80 are U+1F980, for which no face has a glyph.
    const BadTextCase cases[] = {
        {"character in no face", "{\"K\": \"crab \xF0\x9F\xA6\x80 \xE0\xBC\x80\"}", "U+1F980"},
        {"invalid UTF-8", "{\"K\": \"\xC3\x28\"}", "bad UTF-8"},
        {"overlong UTF-8", "{\"K\": \"\xC0\xAF\"}", "bad UTF-8"},
        {"lone low surrogate", "{\"K\": \"\\udc00\"}", "bad escape"},
        {"high surrogate without its pair", "{\"K\": \"\\ud800x\"}", "bad escape"},
        {"unknown escape", "{\"K\": \"\\q\"}", "bad escape"},
        {"unterminated string", "{\"K\": \"open", "unterminated string"},
    };
    int n = 0;
    for (const BadTextCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, so that neither the texts nor the output of one case can
        // affect the next.
        const fs::path root = ScratchRoot() / ("bad" + std::to_string(++n));
        fs::create_directories(root / "texts");
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the tool starts.
        std::ofstream(root / "texts" / "default.json", std::ios::binary) << c.json;
        const RunResult run =
            RunFontgen({"--texts", (root / "texts").string(), "--out", (root / "out").string()});
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.log.find(c.logMentions), std::string::npos) << run.log;
        // The message must also name the file at fault, as a texts folder can hold many.
        EXPECT_NE(run.log.find("default.json"), std::string::npos) << run.log;
        EXPECT_FALSE(fs::exists(root / "out" / "small.fnt"));
    }
}

TEST(FontgenErrors, RefusesAMissingTextsFolderAndBadArguments) {
    const fs::path out = ScratchRoot() / "args";
    // In turn: a texts folder that does not exist, no texts option, no output option, and a
    // complete command line with an option the tool must refuse.
    const std::vector<std::vector<std::string>> cases = {
        {"--texts", (ScratchRoot() / "no_such_folder").string(), "--out", out.string()},
        {"--out", out.string()},
        {"--texts", kFixtureTexts.string()},
        {"--texts", kFixtureTexts.string(), "--out", out.string(), "--binary"},
    };
    for (const auto& args : cases) {
        const RunResult run = RunFontgen(args);
        EXPECT_NE(run.status, 0) << args[0] << " " << args[1];
        // All cases share one output folder that the test itself never creates, so a descriptor
        // found here was written by a run that should have been refused.
        EXPECT_FALSE(fs::exists(out / "small.fnt"));
    }
}

}  // namespace
