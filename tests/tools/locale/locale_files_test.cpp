// Checks the shipped text tables: encoding, JSON form, keys in every language, lengths,
// placeholders.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the text tables under the locale folder and fails with a message naming the file and the
// problem. A file's bytes pass through ParseTable, which checks encoding, strips comments, parses
// and limits nesting; FlatStrings then turns the document into a key-to-text map, and LoadTable
// joins these steps for the tests. The first group of tests tries the checker on small texts, so
// that a pass on the shipped files means something. The second group compares the shipped tables
// with the English one, the language codes and the limits below. The build has to define
// GF_LOCALE_DIR.
const fs::path kLocaleDir = GF_LOCALE_DIR;

constexpr int kMaxDepth = 4;               // the game's reader refuses deeper nesting
constexpr size_t kMaxUtf16Units = 2047;    // the game keeps at most this many units of a text
constexpr size_t kMaxKeyBytes = 255;       // the game keeps at most this many bytes of a key
constexpr char32_t kLastBmpCode = 0xFFFF;  // the fonts cover nothing above the BMP

// The options scene cycles through these, in this order.
const std::vector<std::string> kLanguageCodes = {"en", "ru", "de", "es", "fr",      "tr",
                                                 "it", "cz", "pl", "lt", "ua",      "be",
                                                 "bg", "sq", "id", "ko", "zh_hans", "zh_hant"};

// Every key a screen of the game looks up in a language's default.json.
const std::vector<std::string> kGameKeys = {
    // menu and shared buttons
    "PLAY", "TUTORIAL", "SKIN", "OPTIONS", "EXIT", "EXIT_WARNING", "WARNING", "BTN_YES", "BTN_NO",
    "BTN_OK", "BTN_APPLY", "BTN_UNLOCK", "LANGUAGE",
    // board play
    "PROGRESS_WARNING", "REPLAY", "REPLAY_WARNING", "PAUSED_TITLE", "PAUSED_MSG", "USE_TIP",
    "BUY_TIP", "1_CURRENCY", "TOKEN_REQURED", "HOW_TO_GET_TOKEN", "CONGRATULATIONS",
    "LEVEL_COMPLETED", "LEVEL_COMPLETED_BETTER", "GOT_TOKEN", "EPISODE_COMPLETED_T",
    "EPISODE_COMPLETED_8x8", "EPISODE_COMPLETED_9x9", "EPISODE_COMPLETED_10x10",
    "EPISODE_COMPLETED_12x12", "EPISODE_COMPLETED_14x14", "EPISODE_COMPLETED_16x16",
    "EPISODE_COMPLETED_18x18", "EPISODE_COMPLETED_20x20", "SCORE",
    // options
    "WINDOW_MODE_WINDOW", "WINDOW_MODE_FULLSCREEN", "MARKERS", "MARKERS_ENABLED",
    "MARKERS_DISABLED",
    // skins
    "CHOOSE_SKIN", "SKIN_DEFAULT", "SKIN_WATER", "SKIN_DOTS", "SKIN_NATURE", "SKIN_PAPER",
    "SKIN_FLUFFARIA", "SKIN_HALLOWEEN", "SKIN_WINTER", "UNLOCK_TEXT1", "UNLOCK_TEXT2",
    "UNLOCK_TEXT3",
    // reward wait, editor, credits
    "REWARD_TITLE", "REWARD_FAILED", "ERROR", "ERROR_CONNECT_ALL_DOTS", "SUCCESS", "CREDITS_TEXT"};

// Gives the key of a language's name in languages.json: zh_hans becomes LANG_ZH_HANS. The lambda
// takes unsigned char because toupper is undefined for negative char values.
std::string LanguageKey(const std::string& code) {
    std::string key = "LANG_" + code;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

// An empty list reads as "(none)", which keeps failure messages clear and lets two empty
// placeholder lists compare equal.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += out.empty() ? "" : ", ";
        out += item;
    }
    return out.empty() ? "(none)" : out;
}

bool ReadFile(const fs::path& path, std::string* bytes) {
    // Binary mode keeps line endings as they are on disk, so the byte offsets in later messages
    // fit the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool HasBom(const std::string& bytes) {
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test that does not search the rest of the text.
    return bytes.rfind("\xEF\xBB\xBF", 0) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8(const std::string& bytes, std::vector<char32_t>* codes, size_t* badOffset) {
    codes->clear();
    // i stays on the lead byte until its whole sequence is accepted, so badOffset names the start
    // of a bad sequence, not the byte inside it that failed. After a failure, codes holds what was
    // decoded before that point.
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t code = 0;
        // The smallest code that needs a sequence of this length; anything lower was written
        // overlong. For C0 AF the bits give 0x2F, which is below 0x80, so it is refused.
        char32_t least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            *badOffset = i;
            return false;
        }
        // The last byte of the sequence would be at i + extra. For the cut text {"A": "x"}
        // followed by E4 B8, i is 10 and extra is 2, but the size is 12, so index 12 is past the
        // end. This must come before the loop that reads those bytes.
        if (i + extra >= bytes.size() && extra > 0) {
            *badOffset = i;
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                *badOffset = i;
                return false;
            }
            // Each continuation byte adds six bits. E4 B8 AD starts as 0x4, becomes 0x138 and ends
            // as 0x4E2D.
            code = (code << 6) | (next & 0x3F);
        }
        // The range tests need the finished code. ED A0 80 is well formed bit by bit and only here
        // turns out to be the surrogate 0xD800.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            *badOffset = i;
            return false;
        }
        codes->push_back(code);
        i += extra + 1;
    }
    return true;
}

size_t Utf16Units(const std::vector<char32_t>& codes) {
    size_t units = 0;
    for (char32_t code : codes) {
        // A code above 0xFFFF takes a surrogate pair in UTF-16, hence two units.
        units += code > 0xFFFF ? 2 : 1;
    }
    return units;
}

// The printf conversions of a text in order ("%d", "%.2d", "%s"). "%%" is plain text; a '%'
// that starts no conversion is kept as "%" so that a stray one still shows in a comparison.
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::string kFlags = "-+ #0";
    static const std::string kConversions = "diouxXeEfFgGaAcspn";
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            // Steps over the second '%' so that it is not taken for the start of a conversion:
            // "100%% done" gives no placeholder.
            ++i;
            continue;
        }
        // j runs over flags, then width and precision, then length letters, and must end on a
        // conversion letter. In "%-5ld" it passes '-', '5' and 'l' and stops on 'd', so the whole
        // five characters are kept. A space is a flag, which is why "a % sign" yields "% s".
        size_t j = i + 1;
        while (j < text.size() && kFlags.find(text[j]) != std::string::npos) {
            ++j;
        }
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                   text[j] == '*' || text[j] == '.')) {
            ++j;
        }
        while (j < text.size() && std::string("hlLqjzt").find(text[j]) != std::string::npos) {
            ++j;
        }
        if (j < text.size() && kConversions.find(text[j]) != std::string::npos) {
            found.push_back(text.substr(i, j - i + 1));
            // Scanning resumes after the conversion letter. In the branch below i is left alone,
            // so the characters after a stray '%' are looked at again and a later conversion is
            // still found.
            i = j;
        } else {
            found.push_back("%");
        }
    }
    return found;
}

// The game's reader knows block comments only; they are blanked out here (outside strings)
// so that the JSON parser sees plain JSON. A line comment or an open block is an error.
bool StripComments(const std::string& text, std::string* out, std::string* error) {
    *out = text;
    bool inString = false;
    for (size_t i = 0; i < out->size(); ++i) {
        const char c = (*out)[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string early.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '/') {
            // Outside strings JSON has no use for '/', so one without a following '*' can only be
            // a mistake or a line comment.
            if (i + 1 >= out->size() || (*out)[i + 1] != '*') {
                *error = "a '/' that opens no block comment at byte " + std::to_string(i);
                return false;
            }
            const size_t end = out->find("*/", i + 2);
            if (end == std::string::npos) {
                *error = "an unclosed block comment at byte " + std::to_string(i);
                return false;
            }
            // Overwriting with spaces instead of erasing keeps the length, so an offset from the
            // JSON parser still points at the right byte of the original file.
            std::fill(out->begin() + i, out->begin() + end + 2, ' ');
            i = end + 1;
        }
    }
    return true;
}

// Counts nested containers: a plain value is 0, and an object or array is one more than its
// deepest child, so an empty one is 1. {"A": [[["x"]]]} comes to 4 and is accepted; five nested
// arrays come to 5 and are refused.
int Depth(const rapidjson::Value& value) {
    int inner = 0;
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            inner = std::max(inner, Depth(member.value));
        }
        return inner + 1;
    }
    if (value.IsArray()) {
        for (const auto& item : value.GetArray()) {
            inner = std::max(inner, Depth(item));
        }
        return inner + 1;
    }
    return 0;
}

// Everything the game's reader demands of a text file; on success doc holds the parsed text.
bool ParseTable(const std::string& bytes, rapidjson::Document* doc, std::string* error) {
    // The mark needs its own test because EF BB BF is valid UTF-8 and would pass the decoder.
    if (HasBom(bytes)) {
        *error = "starts with a byte-order mark";
        return false;
    }
    std::vector<char32_t> codes;
    size_t bad = 0;
    if (!DecodeUtf8(bytes, &codes, &bad)) {
        *error = "invalid UTF-8 at byte " + std::to_string(bad);
        return false;
    }
    std::string plain;
    if (!StripComments(bytes, &plain, error)) {
        return false;
    }
    // This form of Parse copies the strings into doc, so doc stays usable after the local plain is
    // gone.
    doc->Parse<rapidjson::kParseValidateEncodingFlag>(plain.c_str(), plain.size());
    if (doc->HasParseError()) {
        *error = std::string("JSON error at byte ") + std::to_string(doc->GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(doc->GetParseError());
        return false;
    }
    // RapidJSON accepts a bare string or number as a whole document, and its depth of 0 would pass
    // the nesting test, so it is turned away here.
    if (!doc->IsObject() && !doc->IsArray()) {
        *error = "the top level is neither an object nor an array";
        return false;
    }
    if (Depth(*doc) > kMaxDepth) {
        *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    return true;
}

// A flat table: one object of key to string. Problems are appended to errors.
std::map<std::string, std::string> FlatStrings(const rapidjson::Document& doc,
                                               std::vector<std::string>* errors) {
    std::map<std::string, std::string> table;
    if (!doc.IsObject()) {
        errors->push_back("the top level is not an object");
        return table;
    }
    for (const auto& member : doc.GetObject()) {
        // The explicit length keeps a key whole even if an escape put a zero character in it.
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        if (key.size() > kMaxKeyBytes) {
            // An overlong key is reported but still entered, so its value gets checked as well.
            errors->push_back("key longer than " + std::to_string(kMaxKeyBytes) + " bytes: " + key);
        }
        if (!member.value.IsString()) {
            errors->push_back("value of " + key + " is not a string");
            continue;
        }
        // RapidJSON keeps repeated members side by side, which is what lets them be noticed here.
        // emplace leaves the first text in place: with A as "x" and then "y", the table keeps "x"
        // and one error is added.
        if (!table
                 .emplace(key,
                          std::string(member.value.GetString(), member.value.GetStringLength()))
                 .second) {
            errors->push_back("duplicate key " + key);
        }
    }
    return table;
}

// One loaded table. LoadTable sets the name before it reads anything, so the name is valid even
// when loading fails.
struct Table {
    std::string name;  // path under the locale folder, for messages
    std::map<std::string, std::string> strings;
};

// Loads a flat table, failing the running test with the reason when it cannot.
bool LoadTable(const std::string& relative, Table* table) {
    table->name = relative;
    std::string bytes;
    if (!ReadFile(kLocaleDir / relative, &bytes)) {
        // ADD_FAILURE marks the test as failed without leaving it, so a caller can go on to the
        // next file and one run reports problems in several files.
        ADD_FAILURE() << relative << ": cannot be read";
        return false;
    }
    rapidjson::Document doc;
    std::string error;
    if (!ParseTable(bytes, &doc, &error)) {
        ADD_FAILURE() << relative << ": " << error;
        return false;
    }
    std::vector<std::string> errors;
    table->strings = FlatStrings(doc, &errors);
    for (const std::string& e : errors) {
        ADD_FAILURE() << relative << ": " << e;
    }
    // After false the map may be partly filled, so the tests skip such a table; its problems are
    // already reported.
    return errors.empty();
}

std::vector<std::string> AllTableNames() {
    // With eighteen codes this gives 37 names: languages.json plus two files for each language.
    std::vector<std::string> names = {"languages.json"};
    for (const std::string& code : kLanguageCodes) {
        names.push_back(code + "/default.json");
        names.push_back("gfx_" + code + ".json");
    }
    return names;
}

// ---- the checker itself, on small texts ----

TEST(LocaleFileCheck, RejectsWhatTheGameCannotRead) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF{\"A\": \"x\"}"},
        {"overlong UTF-8", "{\"A\": \"\xC0\xAF\"}"},
        {"UTF-8 surrogate", "{\"A\": \"\xED\xA0\x80\"}"},
        {"cut UTF-8 sequence", "{\"A\": \"x\"}\xE4\xB8"},
        {"line comment", "{\"A\": \"x\" // note\n}"},
        {"open block comment", "{\"A\": \"x\" /* note }"},
        {"five nested arrays", "[[[[[\"x\"]]]]]"},
        {"top-level string", "\"x\""},
        {"raw tab in a string", "{\"A\": \"a\tb\"}"},
        {"missing colon", "{\"A\" \"x\"}"},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        std::string error;
        // Only the refusal is checked, not which message it gives. Each text is meant to break one
        // rule, so a rule that stops working shows up under its own label.
        EXPECT_FALSE(ParseTable(c.text, &doc, &error)) << c.what;
    }
}

TEST(LocaleFileCheck, AcceptsBlockCommentsAndFourLevels) {
    const std::string texts[] = {
        "/* head */ {\"A\": /* in between */ \"x /* kept */ y\"}",
        "{\"A\": [[[\"x\"]]]}",
        "{\"A\": \"\xE4\xB8\xAD \xF0\x9F\x98\x80\"}",
    };
    for (const std::string& text : texts) {
        rapidjson::Document doc;
        std::string error;
        EXPECT_TRUE(ParseTable(text, &doc, &error)) << text << ": " << error;
    }
    rapidjson::Document doc;
    std::string error;
    ASSERT_TRUE(ParseTable(texts[0], &doc, &error));
    // The comments around the value are gone, while the one inside the string is still part of the
    // text.
    EXPECT_STREQ(doc["A"].GetString(), "x /* kept */ y");
}

TEST(LocaleFileCheck, FlatTableReportsDuplicatesAndNonStrings) {
    rapidjson::Document doc;
    std::string error;
    // Repeated keys and values of other types are legal JSON, so ParseTable must succeed here and
    // leave them for FlatStrings to report.
    ASSERT_TRUE(
        ParseTable("{\"A\": \"x\", \"B\": 1, \"A\": \"y\", \"C\": {\"D\": \"z\"}}", &doc, &error));
    std::vector<std::string> errors;
    const auto table = FlatStrings(doc, &errors);
    // Errors come in document order. C's nested object is reported as a whole, without looking at
    // D, so only the first A ends up in the table.
    EXPECT_EQ(Join(errors),
              "value of B is not a string, duplicate key A, value of C is not a string");
    EXPECT_EQ(table.size(), 1u);
}

TEST(LocaleFileCheck, FindsPlaceholdersInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Level %d of %s", {"%d", "%s"}},
        {"%.2d:%.2d", {"%.2d", "%.2d"}},
        {"100%% done", {}},
        {"%-5ld|%+.3f", {"%-5ld", "%+.3f"}},
        {"a % sign", {"% s"}},
        {"ends with %", {"%"}},
        {"no placeholder", {}},
    };
    for (const Case& c : cases) {
        // The list is compared in order and each conversion is kept as written, so "%.2d" and "%d"
        // count as different.
        EXPECT_EQ(Placeholders(c.text), c.expected) << c.text;
    }
}

TEST(LocaleFileCheck, CountsUtf16Units) {
    std::vector<char32_t> codes;
    size_t bad = 0;
    ASSERT_TRUE(DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", &codes, &bad));
    EXPECT_EQ(codes, (std::vector<char32_t>{U'a', 0xE9, 0x4E2D, 0x1F600}));
    // Three codes of one unit each and U+1F600 with two make 5.
    EXPECT_EQ(Utf16Units(codes), 5u);
}

// ---- the shipped files ----

TEST(LocaleFiles, EveryFileIsUtf8WithoutBomAndEveryJsonFileParses) {
    // Counted so that an empty folder fails at the end instead of passing with nothing checked.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kLocaleDir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        // generic_string writes forward slashes on every platform, so messages look the same
        // everywhere.
        const std::string name = fs::relative(entry.path(), kLocaleDir).generic_string();
        std::string bytes;
        ASSERT_TRUE(ReadFile(entry.path(), &bytes)) << name;
        EXPECT_FALSE(HasBom(bytes)) << name << ": starts with a byte-order mark";
        std::vector<char32_t> codes;
        size_t bad = 0;
        EXPECT_TRUE(DecodeUtf8(bytes, &codes, &bad)) << name << ": invalid UTF-8 at byte " << bad;
        // Files of other types get only the encoding checks above.
        if (entry.path().extension() == ".json") {
            rapidjson::Document doc;
            std::string error;
            EXPECT_TRUE(ParseTable(bytes, &doc, &error)) << name << ": " << error;
        }
    }
    EXPECT_GT(files, 0) << "nothing found under " << kLocaleDir;
}

TEST(LocaleFiles, TablesAreFlatWithUniqueKeysAndNonEmptyTexts) {
    for (const std::string& name : AllTableNames()) {
        Table table;
        // LoadTable has already recorded why it failed, including repeated keys and non-string
        // values, so only empty texts remain to be tested here.
        if (!LoadTable(name, &table)) {
            continue;
        }
        for (const auto& [key, text] : table.strings) {
            EXPECT_FALSE(text.empty()) << name << ": " << key << " is empty";
        }
    }
}

TEST(LocaleFiles, EnglishHoldsEveryKeyTheGameLooksUp) {
    Table english;
    ASSERT_TRUE(LoadTable("en/default.json", &english));
    std::vector<std::string> missing;
    for (const std::string& key : kGameKeys) {
        // Checks one direction only: English may hold keys that the list does not name. Together
        // with the next test, this carries the listed keys over to the other languages.
        if (english.strings.count(key) == 0) {
            missing.push_back(key);
        }
    }
    EXPECT_TRUE(missing.empty()) << "en/default.json lacks " << Join(missing);
}

TEST(LocaleFiles, EveryLanguageHasExactlyTheEnglishKeys) {
    Table english;
    ASSERT_TRUE(LoadTable("en/default.json", &english));
    for (const std::string& code : kLanguageCodes) {
        Table table;
        if (!LoadTable(code + "/default.json", &table)) {
            continue;
        }
        // Both directions are gathered before anything is reported, so a language gives one
        // message for all its absent keys and one for all its surplus keys.
        std::vector<std::string> missing;
        std::vector<std::string> extra;
        for (const auto& entry : english.strings) {
            if (table.strings.count(entry.first) == 0) {
                missing.push_back(entry.first);
            }
        }
        for (const auto& entry : table.strings) {
            if (english.strings.count(entry.first) == 0) {
                extra.push_back(entry.first);
            }
        }
        EXPECT_TRUE(missing.empty()) << table.name << " lacks " << Join(missing);
        EXPECT_TRUE(extra.empty()) << table.name << " has keys English lacks: " << Join(extra);
    }
}

TEST(LocaleFiles, TextsFitTheTableAndTheFonts) {
    for (const std::string& name : AllTableNames()) {
        Table table;
        if (!LoadTable(name, &table)) {
            continue;
        }
        for (const auto& [key, text] : table.strings) {
            std::vector<char32_t> codes;
            size_t bad = 0;
            // The text is decoded after JSON parsing, so escapes are already resolved. A tab
            // written as an escape gets past the parser, which refuses only a raw one, and is
            // caught below.
            ASSERT_TRUE(DecodeUtf8(text, &codes, &bad)) << name << ": " << key;
            EXPECT_LE(Utf16Units(codes), kMaxUtf16Units) << name << ": " << key << " is too long";
            for (char32_t code : codes) {
                // A line feed is the one control character below 0x20 that is let through. U+1F600
                // from the checker's tests would fail here, being above 0xFFFF.
                EXPECT_FALSE(code > kLastBmpCode || (code < 0x20 && code != '\n'))
                    << name << ": " << key << " holds U+" << std::hex << std::uppercase
                    << static_cast<unsigned long>(code) << ", which no game font shows";
            }
        }
    }
}

TEST(LocaleFiles, PlaceholdersMatchEnglishInEveryLanguage) {
    Table english;
    ASSERT_TRUE(LoadTable("en/default.json", &english));
    for (const std::string& code : kLanguageCodes) {
        Table table;
        if (!LoadTable(code + "/default.json", &table)) {
            continue;
        }
        for (const auto& [key, text] : table.strings) {
            const auto found = english.strings.find(key);
            if (found == english.strings.end()) {
                continue;  // reported by the key test
            }
            // Joining the lists makes number, order and exact form count: "%s %d" against "%d %s"
            // fails, and so does "%d" against "%.2d". Two texts without placeholders both read
            // "(none)".
            EXPECT_EQ(Join(Placeholders(text)), Join(Placeholders(found->second)))
                << table.name << ": placeholders of " << key;
        }
    }
}

// Two keys of one language with the same text mean that one of them names the wrong thing,
// such as a score that reads as the name of the "Dots" skin.
TEST(LocaleFiles, NoTwoKeysOfALanguageReadTheSame) {
    for (const std::string& code : kLanguageCodes) {
        Table table;
        if (!LoadTable(code + "/default.json", &table)) {
            continue;
        }
        // Maps each text to the first key that used it. When a text comes up again, emplace adds
        // nothing and returns the earlier entry, so the message can name both keys. Only exact
        // matches count; a difference in case or spacing passes.
        std::map<std::string, std::string> keyOfText;
        for (const auto& [key, text] : table.strings) {
            const auto [it, added] = keyOfText.emplace(text, key);
            EXPECT_TRUE(added) << table.name << ": " << it->second << " and " << key
                               << " both read \"" << text << "\"";
        }
    }
}

TEST(LocaleFiles, LanguageNamesCoverExactlyTheEighteenCodes) {
    Table names;
    ASSERT_TRUE(LoadTable("languages.json", &names));
    // The expected keys are built from the language codes, so a code added to that list also
    // demands a name in languages.json.
    std::set<std::string> expected;
    for (const std::string& code : kLanguageCodes) {
        expected.insert(LanguageKey(code));
    }
    std::vector<std::string> missing;
    std::vector<std::string> extra;
    for (const std::string& key : expected) {
        if (names.strings.count(key) == 0) {
            missing.push_back(key);
        }
    }
    for (const auto& entry : names.strings) {
        if (expected.count(entry.first) == 0) {
            extra.push_back(entry.first);
        }
    }
    EXPECT_TRUE(missing.empty()) << "languages.json lacks " << Join(missing);
    EXPECT_TRUE(extra.empty()) << "languages.json has unexpected keys " << Join(extra);
    // Pins the key form itself, since a slip in LanguageKey would otherwise look like wrong keys
    // in the file.
    EXPECT_EQ(LanguageKey("zh_hans"), "LANG_ZH_HANS");
}

TEST(LocaleFiles, EveryCaptionFileNamesTheWindow) {
    for (const std::string& code : kLanguageCodes) {
        Table caption;
        if (!LoadTable("gfx_" + code + ".json", &caption)) {
            continue;
        }
        const auto found = caption.strings.find("windowCaption");
        // The iterator is dereferenced next, so an absent key has to end the test here; the
        // languages after it are then not checked in that run.
        ASSERT_NE(found, caption.strings.end()) << caption.name << " lacks windowCaption";
        // The name only has to occur somewhere in the caption, so a translation may put other
        // words around it.
        EXPECT_NE(found->second.find("Dotweave"), std::string::npos) << caption.name;
    }
}

}  // namespace
