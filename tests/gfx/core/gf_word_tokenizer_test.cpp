// Tests of the word tokenizer: which bytes join and split tokens, long runs, peeking.
#include "gfx/core/gf_word_tokenizer.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Tokens = std::vector<std::string>;

Tokens ReadAll(const char* text, const char* set) {
    GfStringTokenizer tokenizer(text, false, set);
    Tokens tokens;
    for (const char* t = tokenizer.NextTokenAtCursor(); t != nullptr;
         t = tokenizer.NextTokenAtCursor()) {
        tokens.push_back(t);
    }
    return tokens;
}

struct SplitCase {
    const char* text;
    const char* set;
    Tokens expected;
};

TEST(GfStringTokenizer, SplitsOnEverythingButWordCharsDigitsAndTheSet) {
    const SplitCase cases[] = {
        {"  abc-1_x , 42", "", {"abc-1_x", "42"}},
        {"", "", {}},
        {" \t\r\n  ", "", {}},
        {"abc", "", {"abc"}},  // the text ends inside the token
        {"-1 7x x7", "", {"-1", "7x", "x7"}},
        {"a.b:c;d/e\\f\"g'h(i)j", "", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"{(3,2),1}", "", {"3", "2", "1"}},
        {"a=b", "=", {"a=b"}},
        {"a = b", "=", {"a", "=", "b"}},
        {"a = b", "", {"a", "b"}},
        {"locale = pt-br.x", "=", {"locale", "=", "pt-br", "x"}},
        {"{ image a.png }", "{}.", {"{", "image", "a.png", "}"}},
        {"{image a.png}", "{}.", {"{image", "a.png}"}},
        // UTF-8 "é" is two bytes of 0x80 and above: it splits the word.
        {"caf\xc3\xa9s", "", {"caf", "s"}},
        {"\xff\xfe", "", {}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(ReadAll(c.text, c.set), c.expected)
            << "text \"" << c.text << "\" set \"" << c.set << "\"";
    }
}

// Every byte value between two letters: joins only for the word classes and the set.
TEST(GfStringTokenizer, ClassifiesEveryByteByValue) {
    for (int b = 1; b < 256; ++b) {
        const char text[] = {'a', static_cast<char>(b), 'a', '\0'};
        const bool word = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                          (b >= '0' && b <= '9') || b == '-' || b == '_';
        EXPECT_EQ(ReadAll(text, "").size(), word ? 1u : 2u) << "byte " << b;
        // A set holding the byte (high bytes too) makes it a token character.
        const char set[] = {static_cast<char>(b), '\0'};
        EXPECT_EQ(ReadAll(text, set).size(), 1u) << "byte " << b << " in the set";
    }
}

// Puts LC_CTYPE in a Latin-1 locale while it lives, where the C library counts bytes such as
// 0xE9 as letters. An installed one is used when there is one; otherwise one is built with
// localedef into a temporary folder that LOCPATH points at.
class Latin1Letters {
public:
    Latin1Letters() : old_(std::setlocale(LC_CTYPE, nullptr)) {
        for (const char* name : {"de_DE.ISO-8859-1", "de_DE.iso88591", "en_US.ISO-8859-1"}) {
            if (Use(name)) {
                return;
            }
        }
        char pattern[] = "/tmp/gf_tokenizer_locale_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        folder_ = pattern;
        const std::string command =
            "localedef -i de_DE -f ISO-8859-1 '" + folder_ + "/de_DE.ISO-8859-1' >/dev/null 2>&1";
        // localedef may exit non-zero over mere warnings; whether setlocale takes it decides.
        static_cast<void>(std::system(command.c_str()));
        const char* oldPath = std::getenv("LOCPATH");
        oldPath_ = oldPath != nullptr ? oldPath : "";
        hadPath_ = oldPath != nullptr;
        setenv("LOCPATH", folder_.c_str(), 1);
        Use("de_DE.ISO-8859-1");
    }
    ~Latin1Letters() {
        std::setlocale(LC_CTYPE, old_.c_str());
        if (!folder_.empty()) {
            if (hadPath_) {
                setenv("LOCPATH", oldPath_.c_str(), 1);
            } else {
                unsetenv("LOCPATH");
            }
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    Latin1Letters(const Latin1Letters&) = delete;
    Latin1Letters& operator=(const Latin1Letters&) = delete;

    bool Active() const { return active_; }

private:
    bool Use(const char* name) {
        active_ = std::setlocale(LC_CTYPE, name) != nullptr && std::isalpha(0xE9) != 0;
        return active_;
    }

    std::string old_;
    std::string oldPath_;
    bool hadPath_ = false;
    std::string folder_;
    bool active_ = false;
};

// Level and settings files read the same whatever locale the player runs the game in.
TEST(GfStringTokenizer, ClassesIgnoreTheProcessLocale) {
    Latin1Letters latin1;
    if (!latin1.Active()) {
        GTEST_SKIP() << "no Latin-1 locale is installed and localedef could not build one";
    }
    EXPECT_EQ(ReadAll("caf\xE9s \xC0-1", ""), (Tokens{"caf", "s", "-1"}));
    for (int b = 0x80; b < 256; ++b) {
        const char text[] = {'a', static_cast<char>(b), 'a', '\0'};
        EXPECT_EQ(ReadAll(text, "").size(), 2u) << "byte " << b;
    }
}

TEST(GfStringTokenizer, ReturnsNullAtTheEndAndStaysOnTheTerminator) {
    const char text[] = "  one  ";
    GfStringTokenizer tokenizer(text, false, "");
    const char* at = text;
    ASSERT_STREQ(tokenizer.NextToken(at), "one");
    EXPECT_EQ(at, text + 5);  // just behind the token
    EXPECT_EQ(tokenizer.NextToken(at), nullptr);
    EXPECT_EQ(at, text + std::strlen(text));
    EXPECT_EQ(tokenizer.NextToken(at), nullptr);
    EXPECT_EQ(at, text + std::strlen(text));

    const char* none = nullptr;
    EXPECT_EQ(tokenizer.NextToken(none), nullptr);
    EXPECT_EQ(tokenizer.PeekToken(none), nullptr);
}

TEST(GfStringTokenizer, PeekGivesTheNextTokenWithoutMoving) {
    GfStringTokenizer tokenizer("first second", false, "");
    const char* at = "first second";
    const char* start = at;
    EXPECT_STREQ(tokenizer.PeekToken(at), "first");
    EXPECT_STREQ(tokenizer.PeekToken(at), "first");
    EXPECT_EQ(at, start);
    EXPECT_STREQ(tokenizer.NextToken(at), "first");
    EXPECT_STREQ(tokenizer.PeekToken(at), "second");
    EXPECT_STREQ(tokenizer.NextToken(at), "second");
    EXPECT_EQ(tokenizer.PeekToken(at), nullptr);
}

TEST(GfStringTokenizer, CutsLongRunsAndKeepsTheFollowingTokens) {
    const int32_t max = GfStringTokenizer::kMaxTokenLength;
    struct {
        int length;
        int kept;
    } const cases[] = {{max - 1, max - 1}, {max, max}, {max + 1, max}, {300, max}, {5000, max}};
    for (const auto& c : cases) {
        const std::string run(static_cast<size_t>(c.length), 'q');
        const std::string text = "a " + run + " b " + run;
        EXPECT_EQ(ReadAll(text.c_str(), ""),
                  (Tokens{"a", run.substr(0, static_cast<size_t>(c.kept)), "b",
                          run.substr(0, static_cast<size_t>(c.kept))}))
            << "run of " << c.length;
    }
    // A cut run of set characters ends the same way; the text may end inside it.
    const std::string braces(400, '{');
    EXPECT_EQ(ReadAll(braces.c_str(), "{}."), (Tokens{braces.substr(0, max)}));
}

TEST(GfStringTokenizer, CopiesTheTextOnlyWhenAsked) {
    char text[] = "alpha beta";
    GfStringTokenizer copied(text, true, "");
    GfStringTokenizer inPlace(text, false, "");
    std::memcpy(text, "gamma", 5);
    EXPECT_STREQ(copied.NextTokenAtCursor(), "alpha");
    EXPECT_STREQ(inPlace.NextTokenAtCursor(), "gamma");

    // A copy outlives the caller's text.
    std::string* heap = new std::string("kept words");
    GfStringTokenizer fromHeap(heap->c_str(), true, nullptr);
    delete heap;
    EXPECT_STREQ(fromHeap.NextTokenAtCursor(), "kept");
    EXPECT_STREQ(fromHeap.NextTokenAtCursor(), "words");

    GfStringTokenizer none(nullptr, true, "=");
    EXPECT_EQ(none.NextTokenAtCursor(), nullptr);
    GfStringTokenizer noneInPlace(nullptr, false, "=");
    EXPECT_EQ(noneInPlace.NextTokenAtCursor(), nullptr);
}

// Two readers at once (a level read while a description is parsed) do not overwrite each
// other's token.
TEST(GfStringTokenizer, KeepsEachTokenizersTokenApart) {
    GfStringTokenizer a("left", false, "");
    GfStringTokenizer b("right", false, "");
    const char* ta = a.NextTokenAtCursor();
    const char* tb = b.NextTokenAtCursor();
    EXPECT_STREQ(ta, "left");
    EXPECT_STREQ(tb, "right");
}

// The classes are virtual: a derived reader changes the rule everywhere NextToken looks.
TEST(GfStringTokenizer, AsksTheClassOperationsOfADerivedReader) {
    struct DotsJoin : GfStringTokenizer {
        DotsJoin(const char* text) : GfStringTokenizer(text, false, "") {}
        bool IsDelimiter(unsigned char c) const override { return c == '.'; }
        bool IsDigit(unsigned char) const override { return false; }
    };
    DotsJoin reader("a.b 12c.d");
    EXPECT_STREQ(reader.NextTokenAtCursor(), "a.b");
    EXPECT_STREQ(reader.NextTokenAtCursor(), "c.d");
    EXPECT_EQ(reader.NextTokenAtCursor(), nullptr);
}

// A level as the editor writes it (line feed, then carriage return) and the same numbers
// laid out by hand read as the same tokens.
TEST(GfStringTokenizer, ReadsALevelFileInEitherForm) {
    const char written[] =
        "{(3,2),1}\n\r"
        "{3,(0,0)(1,0)(2,0)}\n\r"
        "{4}\n\r"
        "{WALL,(0,1)}\n\r"
        "{wall,(1,1)}\n\r"
        "{TUBE2,(2,1)}\n\r"
        "{BRIDGE,(-1,7)}\n\r";
    const char byHand[] = "3 2 1\n3\t0 0; 1 0; 2 0\r\n4 WALL 0 1 wall 1 1 TUBE2 2 1 BRIDGE -1 7";
    const Tokens expected = {"3", "2",     "1", "3",    "0",      "0",  "1",    "0",
                             "2", "0",     "4", "WALL", "0",      "1",  "wall", "1",
                             "1", "TUBE2", "2", "1",    "BRIDGE", "-1", "7"};
    EXPECT_EQ(ReadAll(written, ""), expected);
    EXPECT_EQ(ReadAll(byHand, ""), expected);
}

TEST(GfStringTokenizer, ReadsSettingsPairsOnlyWithBlanksAroundTheSign) {
    const char settings[] =
        "appName = Dotweave\r\n"
        "windowWidth = 1024\r\n"
        "locale=en\n"
        "showConsole =yes\n";
    EXPECT_EQ(ReadAll(settings, "="), (Tokens{"appName", "=", "Dotweave", "windowWidth", "=",
                                              "1024", "locale=en", "showConsole", "=yes"}));
}

}  // namespace
