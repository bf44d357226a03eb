// Tests of the localised text table over real files: key rules, overrides, reloads and bounds.
#include "gfx/core/gf_locale_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_file.h"
#include "tests/gfx/core/gf_assets_fixture.h"

namespace {

// A file that claims more bytes than it delivers, as a file cut while it is read would.
class ShortFile : public GfFile {
public:
    // The claimed size is independent of the bytes held, so GetSize can promise more than Read
    // will ever hand over.
    ShortFile(std::string bytes, int32_t claimed) : bytes_(std::move(bytes)), claimed_(claimed) {}
    bool Open(const char*) override { return true; }
    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    int32_t GetSize() override { return claimed_; }
    int32_t Tell() override { return position_; }
    bool Seek(int32_t offset, int32_t origin) override {
        // Origins follow the C convention: 0 is the start, 2 the end, anything else the current
        // position. The end is the claimed one, so measuring by seeking there and calling Tell
        // also gives the claimed size.
        position_ = origin == 0 ? offset : origin == 2 ? claimed_ + offset : position_ + offset;
        return true;
    }
    int32_t Read(void* buffer, int32_t elementSize, int32_t count) override {
        const int32_t size = static_cast<int32_t>(bytes_.size());
        // Only single-byte elements are served, which makes count a number of bytes. At the end of
        // the held bytes the answer is 0, as at a real end of file.
        if (elementSize != 1 || position_ >= size) {
            return 0;
        }
        // With 10 bytes held and 4096 asked for, the first read gives 10 and the next gives 0.
        const int32_t n = std::min(count, size - position_);
        std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }
    int32_t Write(const void*, int32_t, int32_t) override { return 0; }
    int32_t Printf(const char*, ...) override { return 0; }

private:
    std::string bytes_;
    int32_t claimed_;
    int32_t position_ = 0;
};

// The stored text as UTF-8-free comparable form; "<null>" when there is none.
std::u16string Text(const GfLocaleStrings& table, const char* key) {
    // Get answers null for a key without text, which must stay distinct from a stored empty
    // string.
    const char16_t* text = table.Get(key);
    return text != nullptr ? std::u16string(text) : u"<null>";
}

// The size is passed along with the data, so the parser does not depend on a terminating zero.
bool Load(GfLocaleStrings& table, const std::string& json, bool wide = true) {
    return table.LoadText(json.data(), static_cast<int32_t>(json.size()), wide);
}

using GfLocaleStringsFiles = GfAssetsFolderTest;

TEST_F(GfLocaleStringsFiles, StoresTheFilesStringsAsUtf16) {
    Write("data/locale/en/default.json",
          "/* buttons */ {\"BTN_OK\": \"OK\", \"CAFE\": \"caf\xC3\xA9 \\u20ac\"}");
    // The alias turns "locale:default.json" into "locale/en/default.json", which is found under
    // the data folder where Write put it.
    ASSERT_TRUE(assets->AddAlias("locale", "locale/en"));
    GfLocaleStrings table;
    EXPECT_TRUE(table.AddFile("locale:default.json", true, false));
    EXPECT_EQ(Text(table, "BTN_OK"), u"OK");
    // The raw bytes C3 A9 and the escaped 20ac each become a single UTF-16 unit.
    EXPECT_EQ(Text(table, "CAFE"), u"caf\u00e9 \u20ac");
    EXPECT_EQ(table.Get("btn_ok"), nullptr);  // keys are exact
    EXPECT_EQ(table.Get("MISSING"), nullptr);
}

TEST_F(GfLocaleStringsFiles, GivesNothingForANarrowFile) {
    Write("data/narrow.json", "{\"A\": \"a\"}");
    GfLocaleStrings table;
    // A narrow load still succeeds; it just leaves no text for Get to return.
    EXPECT_TRUE(table.AddFile("narrow.json", false, false));
    EXPECT_EQ(table.Get("A"), nullptr);
}

TEST(GfLocaleStrings, KeepsTheFirstStringAfterEachKey) {
    struct Case {
        const char* json;
        // An expected "<null>" means that Get must find no text for that key.
        std::vector<std::pair<const char*, std::u16string>> expected;
    };
    // A string goes to the latest key still waiting for one. In ["first", "second"] A takes the
    // first and the second has no taker. In [{"B": "b"}, "later"] the inner key B replaces the
    // waiting A, so "later" belongs to nobody.
    const Case cases[] = {
        {"{\"A\": 5, \"B\": \"b\"}", {{"A", u"<null>"}, {"B", u"b"}}},
        {"{\"A\": true, \"B\": null, \"C\": 2.5}", {{"A", u"<null>"}, {"C", u"<null>"}}},
        {"{\"A\": [\"first\", \"second\"], \"B\": \"b\"}", {{"A", u"first"}, {"B", u"b"}}},
        {"[\"loose\", {\"A\": \"a\"}]", {{"A", u"a"}}},
        {"{\"A\": {\"B\": \"b\", \"C\": \"c\"}}", {{"A", u"<null>"}, {"B", u"b"}, {"C", u"c"}}},
        {"{\"A\": [{\"B\": \"b\"}, \"later\"]}", {{"A", u"<null>"}, {"B", u"b"}}},
        {"{\"A\": \"one\", \"A\": \"two\"}", {{"A", u"two"}}},
        {"{\"\": \"empty key\"}", {{"", u"empty key"}}},
    };
    for (const Case& c : cases) {
        GfLocaleStrings table;
        EXPECT_TRUE(Load(table, c.json)) << c.json;
        for (const auto& entry : c.expected) {
            EXPECT_EQ(Text(table, entry.first), entry.second) << c.json << " key " << entry.first;
        }
    }
    GfLocaleStrings table;
    EXPECT_TRUE(Load(table, "[\"loose\"]"));
    EXPECT_EQ(table.Get(""), nullptr);  // a string before any key belongs to none
}

TEST_F(GfLocaleStringsFiles, LetsALaterFileOverrideAnEarlierOne) {
    Write("data/locale/languages.json", "{\"LANG_EN\": \"English\", \"BTN_OK\": \"OK\"}");
    Write("data/locale/de/default.json", "{\"BTN_OK\": \"Gut\"}");
    ASSERT_TRUE(assets->AddAlias("locale", "locale/de"));
    GfLocaleStrings table;
    // This file is added first and supplies both keys; the German file added next replaces BTN_OK
    // only.
    EXPECT_TRUE(table.AddFile("locale/languages.json", true, false));
    EXPECT_TRUE(table.AddFile("locale:default.json", true, false));
    EXPECT_EQ(Text(table, "BTN_OK"), u"Gut");
    EXPECT_EQ(Text(table, "LANG_EN"), u"English");

    // Reload keeps the registration order, so the language file still wins.
    table.Reload();
    EXPECT_EQ(Text(table, "BTN_OK"), u"Gut");
    EXPECT_EQ(Text(table, "LANG_EN"), u"English");
}

TEST_F(GfLocaleStringsFiles, ReadsARegisteredPathAgainOnlyWhenAsked) {
    Write("data/texts.json", "{\"A\": \"old\"}");
    GfLocaleStrings table;
    EXPECT_TRUE(table.AddFile("texts.json", true, false));
    // The file changes after it was registered, so the text returned below shows whether it was
    // read again.
    Write("data/texts.json", "{\"A\": \"new\", \"B\": \"b\"}");

    EXPECT_TRUE(table.AddFile("TEXTS.JSON", true, false));  // same path in another case
    EXPECT_EQ(Text(table, "A"), u"old");
    EXPECT_EQ(table.Get("B"), nullptr);

    EXPECT_TRUE(table.AddFile("Texts.json", true, true));
    EXPECT_EQ(Text(table, "A"), u"new");
    EXPECT_EQ(Text(table, "B"), u"b");

    // A reload with another flag uses it for that load only; Reload goes back to the
    // registered one.
    EXPECT_TRUE(table.AddFile("texts.json", false, true));
    EXPECT_EQ(table.Get("A"), nullptr);
    // The registered flag is the wide one from the first AddFile, so the text comes back.
    table.Reload();
    EXPECT_EQ(Text(table, "A"), u"new");
}

TEST_F(GfLocaleStringsFiles, ReloadForgetsTextsRemovedFromTheirFile) {
    Write("data/texts.json", "{\"A\": \"a\", \"B\": \"b\"}");
    GfLocaleStrings table;
    ASSERT_TRUE(table.AddFile("texts.json", true, false));
    Write("data/texts.json", "{\"A\": \"a2\"}");
    // Old entries have to go before the files are read again; loading over them would leave B in
    // place.
    table.Reload();
    EXPECT_EQ(Text(table, "A"), u"a2");
    EXPECT_EQ(table.Get("B"), nullptr);
}

TEST_F(GfLocaleStringsFiles, ClearDropsEntriesAndRegistrations) {
    Write("data/texts.json", "{\"A\": \"a\"}");
    GfLocaleStrings table;
    ASSERT_TRUE(table.AddFile("texts.json", true, false));
    // Registrations must go too, or the AddFile below would take the path as known and read
    // nothing.
    table.Clear();
    EXPECT_EQ(table.Get("A"), nullptr);
    Write("data/texts.json", "{\"A\": \"again\"}");
    EXPECT_TRUE(table.AddFile("texts.json", true, false));  // registered anew, so read
    EXPECT_EQ(Text(table, "A"), u"again");
}

TEST_F(GfLocaleStringsFiles, FailsOnMissingOrMalformedFilesKeepingWhatCameFirst) {
    GfLocaleStrings table;
    EXPECT_FALSE(table.AddFile("missing.json", true, false));
    // The failed file stays registered: asking again reads nothing and says yes.
    EXPECT_TRUE(table.AddFile("missing.json", true, false));

    struct Case {
        const char* name;
        std::string json;
        // Entries stored before the error are not rolled back, so a false result can still leave
        // usable texts.
        const char* kept;  // key stored before the failure, or null
    };
    // The first file nests an object and four arrays, five levels in all. The first three fail
    // after A was stored, while the last three fail before any text is stored.
    const Case cases[] = {
        {"depth.json", "{\"A\": \"a\", \"B\": [[[[\"x\"]]]]}", "A"},
        {"broken.json", "{\"A\": \"a\", \"B\" \"b\"}", "A"},
        {"unfinished.json", "{\"A\": \"a\"", "A"},
        {"bom.json", "\xEF\xBB\xBF{\"A\": \"a\"}", nullptr},
        {"line_comment.json", "// no\n{\"A\": \"a\"}", nullptr},
        {"top_string.json", "\"A\"", nullptr},
    };
    for (const Case& c : cases) {
        Write(std::string("data/") + c.name, c.json);
        // Each case gets its own table, so a kept text cannot come from an earlier case.
        GfLocaleStrings fresh;
        EXPECT_FALSE(fresh.AddFile(c.name, true, false)) << c.name;
        if (c.kept != nullptr) {
            EXPECT_EQ(Text(fresh, c.kept), u"a") << c.name;
        } else {
            EXPECT_EQ(fresh.Get("A"), nullptr) << c.name;
        }
    }

    // Four levels are allowed.
    Write("data/depth4.json", "{\"A\": [[[\"x\"]]]}");
    EXPECT_TRUE(table.AddFile("depth4.json", true, false));
    EXPECT_EQ(Text(table, "A"), u"x");
}

TEST(GfLocaleStrings, CutsLongTextsTo2047Units) {
    struct Case {
        std::string text;
        std::u16string expected;
    };
    // The limit counts UTF-16 units, not bytes. The last case holds 6000 bytes that make 3000
    // units, and the 2047 units kept come from the first 4094 bytes.
    const Case cases[] = {
        {std::string(3000, 'x'), std::u16string(2047, u'x')},
        {std::string(2047, 'y'), std::u16string(2047, u'y')},
        {std::string(2046, 'z'), std::u16string(2046, u'z')},
        {[] {
             std::string s;
             for (int i = 0; i < 3000; ++i) {
                 s += "\xC3\xA9";  // two bytes, one unit
             }
             return s;
         }(),
         std::u16string(2047, u'\u00e9')},
    };
    for (const Case& c : cases) {
        GfLocaleStrings table;
        // Cutting a text is not an error, so the load must still report success.
        ASSERT_TRUE(Load(table, "{\"LONG\": \"" + c.text + "\"}"));
        EXPECT_EQ(Text(table, "LONG"), c.expected) << c.text.size() << " bytes";
    }
}

TEST(GfLocaleStrings, EndsATextAtAnInvalidUtf8Sequence) {
    GfLocaleStrings table;
    // C3 opens a two-byte sequence, but the bracket after it is no continuation byte. The text
    // ends before the bad byte as "ab", while parsing goes on and still stores B.
    ASSERT_TRUE(Load(table, "{\"A\": \"ab\xC3(cd\", \"B\": \"after\"}"));
    EXPECT_EQ(Text(table, "A"), u"ab");
    EXPECT_EQ(Text(table, "B"), u"after");
}

TEST(GfLocaleStrings, IgnoresKeysLongerThan255Bytes) {
    const std::string key255(255, 'k');
    // Both keys share their first 255 bytes, so a cut copy of this one would equal the shorter key
    // and overwrite its text.
    const std::string key256(256, 'k');
    GfLocaleStrings table;
    ASSERT_TRUE(Load(table, "{\"" + key255 + "\": \"fits\", \"" + key256 + "\": \"too long\"}"));
    EXPECT_EQ(Text(table, key255.c_str()), u"fits");  // not replaced by the cut long key
    EXPECT_EQ(table.Get(key256.c_str()), nullptr);

    // Nor does its string fall to the key before it.
    GfLocaleStrings nested;
    // OUTER is still waiting for a string when the long key arrives. The ignored key must end that
    // wait, or "v" would be stored under OUTER.
    ASSERT_TRUE(Load(nested, "{\"OUTER\": {\"" + key256 + "\": \"v\"}, \"NEXT\": \"n\"}"));
    EXPECT_EQ(nested.Get("OUTER"), nullptr);
    EXPECT_EQ(Text(nested, "NEXT"), u"n");
}

TEST(GfLocaleStrings, IgnoresKeysHoldingAZeroByte) {
    // Cut at its zero byte, the key would replace the text of the key before it.
    GfLocaleStrings table;
    ASSERT_TRUE(Load(table, R"({"BTN_OK": "OK", "BTN_OK\u0000evil": "evil", "\u0000": "x"})"));
    EXPECT_EQ(Text(table, "BTN_OK"), u"OK");
    // The last key is a lone zero byte, which would become the empty key if it were cut there.
    EXPECT_EQ(table.Get(""), nullptr);

    GfLocaleStrings nested;
    ASSERT_TRUE(Load(nested, R"({"OUTER": {"A\u0000B": "v"}, "NEXT": "n"})"));
    // As with an overlong key, the ignored inner key takes the wait away from OUTER.
    EXPECT_EQ(nested.Get("OUTER"), nullptr);
    EXPECT_EQ(Text(nested, "NEXT"), u"n");
}

TEST(GfLocaleStrings, ParsesNoFurtherThanTheGivenSize) {
    const std::string json = "{\"A\": \"a\"}, \"B\": \"b\"";
    GfLocaleStrings table;
    // The first 10 bytes are exactly {"A": "a"}. The rest would be stray text after a finished
    // object, so reading on would show.
    EXPECT_TRUE(table.LoadText(json.data(), 10, true));  // just the object
    EXPECT_EQ(Text(table, "A"), u"a");
    EXPECT_EQ(table.Get("B"), nullptr);
    EXPECT_TRUE(table.LoadText(nullptr, 0, true));  // nothing at all is a complete text
}

TEST_F(GfLocaleStringsFiles, ParsesAShortStreamOnlyAsFarAsItWent) {
    // GfSetFileOpener returns the opener it replaces, which is kept so that it can be put back at
    // the end.
    const GfFileOpener old = GfSetFileOpener([](const char* path, const char*) -> GfFile* {
        // Complete JSON, cut JSON, and nothing, each claiming 4096 bytes (the opener gets
        // the path before the "data/" rule).
        const std::string name = path;
        if (name == "complete.json") {
            return new ShortFile("{\"A\": \"a\"}", 4096);
        }
        if (name == "cut.json") {
            return new ShortFile("{\"A\": \"a\", \"B\": \"b", 4096);
        }
        return name == "nothing.json" ? new ShortFile("", 4096) : nullptr;
    });
    GfLocaleStrings table;
    EXPECT_FALSE(table.AddFile("complete.json", true, false));  // the file was not read whole
    // Ten bytes of the claimed 4096 arrived and were parsed, so A is stored although AddFile
    // reports failure.
    EXPECT_EQ(Text(table, "A"), u"a");
    EXPECT_FALSE(table.AddFile("cut.json", true, false));
    // The string for B has no closing quote, so it never becomes a complete value to store.
    EXPECT_EQ(table.Get("B"), nullptr);
    EXPECT_FALSE(table.AddFile("nothing.json", true, false));
    // The checks above are EXPECTs, which do not leave the test when they fail, so this line is
    // still reached and later tests get the previous opener back.
    GfSetFileOpener(old);
}

TEST_F(GfLocaleStringsFiles, ReadsAnArchiveMemberBeforeThePlainFile) {
    Write("data/locale/en/default.json", "{\"BTN_OK\": \"plain\"}");
    // The member has the same path as the plain file but a different text, so the text shows which
    // of the two was read.
    Zip("locale.data", {{"locale/en/default.json", "{\"BTN_OK\": \"member\"}"}});
    // The archive has to be mounted before AddFile, because the file is read during that call.
    ASSERT_TRUE(assets->MountArchive("locale.data"));
    ASSERT_TRUE(assets->AddAlias("locale", "locale/en"));
    GfLocaleStrings table;
    EXPECT_TRUE(table.AddFile("locale:default.json", true, false));
    EXPECT_EQ(Text(table, "BTN_OK"), u"member");
}

}  // namespace
