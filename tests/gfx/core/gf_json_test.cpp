// Tests of the JSON push parser: events, error codes, comments, numbers, depth and memory.
#include "gfx/core/gf_json.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// How Parse cuts the text into calls. The outcome must not depend on it.
enum class Feeding { Whole, ByteByByte, RandomChunks };

struct Options {
    bool comments = false;
    int32_t depth = 127;
    bool manualFloats = false;
    Feeding feeding = Feeding::Whole;
    unsigned seed = 1;  // for RandomChunks
};

// What one run of Parse gave. When fed is false, done was never asked for and stays false, and
// error is the one left by the feed.
struct Outcome {
    Events events;
    bool fed = false;  // every byte was accepted
    bool done = false;
    GfJsonError error = GfJsonError::None;
};

struct Recorder {
    Events events;
    bool manualFloats = false;
    // The count of recorded events is compared with this, so -1 never matches and nothing is
    // refused.
    int refuseAt = -1;  // index of the event the callback refuses
};

// Turns an event into a short string that tests can compare. The value is read only for numbers,
// strings and keys, so the other events may come without one. Text is taken by its length, which
// keeps zero bytes inside it.
std::string Describe(GfJsonEvent type, const GfJsonValue* value, bool manualFloats) {
    char number[64];
    switch (type) {
        case GfJsonEvent::ArrayBegin:
            return "[";
        case GfJsonEvent::ArrayEnd:
            return "]";
        case GfJsonEvent::ObjectBegin:
            return "{";
        case GfJsonEvent::ObjectEnd:
            return "}";
        case GfJsonEvent::Integer:
            std::snprintf(number, sizeof number, "i:%d", int(value->integer));
            return number;
        case GfJsonEvent::Float:
            if (manualFloats) {
                return "f:" + std::string(value->text.data, value->text.length);
            }
            // Seventeen significant digits tell any two different doubles apart, while simple
            // values still print short: 0.5e2 becomes f:50.
            std::snprintf(number, sizeof number, "f:%.17g", value->number);
            return number;
        case GfJsonEvent::Null:
            return "null";
        case GfJsonEvent::True:
            return "true";
        case GfJsonEvent::False:
            return "false";
        case GfJsonEvent::String:
            return "s:" + std::string(value->text.data, value->text.length);
        case GfJsonEvent::Key:
            return "k:" + std::string(value->text.data, value->text.length);
    }
    // Reached only by a type outside the enumerators above.
    return "?";
}

// Returning 0 refuses the event and 1 accepts it. The refusal comes before the push, so the
// refused event is not in the list: with refuseAt 2, events 0 and 1 are recorded.
int Record(void* user, GfJsonEvent type, const GfJsonValue* value) {
    Recorder* recorder = static_cast<Recorder*>(user);
    if (int(recorder->events.size()) == recorder->refuseAt) {
        return 0;
    }
    recorder->events.push_back(Describe(type, value, recorder->manualFloats));
    return 1;
}

// The defaults go in first because they also supply the allocator pair, which is not set here. The
// config keeps a pointer to the recorder, so the recorder must outlive the parser. The
// manual-float flag goes to both sides, since Describe has to know whether a float arrives as text
// or as a number.
GfJsonConfig MakeConfig(const Options& options, Recorder* recorder) {
    GfJsonConfig config;
    GfJsonInitConfig(&config);
    config.callback = Record;
    config.userData = recorder;
    config.depth = options.depth;
    config.allowComments = options.comments;
    config.handleFloatsManually = options.manualFloats;
    recorder->manualFloats = options.manualFloats;
    return config;
}

// Feeds the text the chosen way, stopping at the first failure, then asks whether it is done.
Outcome Parse(const std::string& text, const Options& options = {}) {
    Recorder recorder;
    GfJsonConfig config = MakeConfig(options, &recorder);
    GfJsonParser* parser = GfJsonCreateParser(&config);
    Outcome outcome;
    if (!parser) {
        ADD_FAILURE() << "no parser";
        return outcome;
    }
    outcome.fed = true;
    if (options.feeding == Feeding::Whole) {
        outcome.fed = GfJsonFeed(parser, text.data(), text.size()) == 1;
    } else if (options.feeding == Feeding::ByteByByte) {
        for (size_t i = 0; i < text.size() && outcome.fed; ++i) {
            // Where char is signed, a byte such as 0xC3 would become negative without this cast,
            // and the parser rejects values outside 0 to 255.
            outcome.fed = GfJsonFeedByte(parser, static_cast<unsigned char>(text[i])) == 1;
        }
    } else {
        std::mt19937 random(options.seed);
        size_t at = 0;
        while (at < text.size() && outcome.fed) {
            // Chunks are 0 to 8 bytes long. An empty one leaves the position where it was and must
            // still be accepted, or the run would end as a failure.
            size_t chunk = std::min(text.size() - at, size_t(random() % 9));
            outcome.fed = GfJsonFeed(parser, text.data() + at, chunk) == 1;
            at += chunk;
        }
    }
    // GfJsonDone can itself set an error: after a callback refusal it turns None into Unbalanced.
    // Asking only after a full feed keeps the error that the feed left.
    if (outcome.fed) {
        outcome.done = GfJsonDone(parser) == 1;
    }
    outcome.error = GfJsonGetError(parser);
    outcome.events = recorder.events;
    GfJsonDestroyParser(parser);
    return outcome;
}

// One line per event list makes a failed comparison easy to read. Events recorded here are never
// empty strings, so an empty result means that no event came.
std::string Joined(const Events& events) {
    std::string out;
    for (const std::string& event : events) {
        out += out.empty() ? "" : " | ";
        out += event;
    }
    return out;
}

// Nested(3, "[", "]") gives "[[[]]]". The closers follow the openers directly, so anything for the
// innermost level has to be inserted afterwards.
std::string Nested(int levels, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

TEST(GfJsonParser, DefaultConfiguration) {
    GfJsonConfig config;
    // Filling the struct with a non-zero pattern first shows up a field that GfJsonInitConfig
    // leaves untouched, which fresh memory might hide by being zero.
    std::memset(&config, 0xA5, sizeof config);
    GfJsonInitConfig(&config);
    EXPECT_EQ(config.callback, nullptr);
    EXPECT_EQ(config.userData, nullptr);
    EXPECT_EQ(config.depth, 127);
    EXPECT_FALSE(config.allowComments);
    EXPECT_FALSE(config.handleFloatsManually);
    EXPECT_NE(config.allocate, nullptr);
    EXPECT_NE(config.release, nullptr);
}

struct EventCase {
    const char* text;
    Events events;
};

TEST(GfJsonParser, ReportsEventsInTextOrder) {
    // Duplicate keys are both reported, in order. A number counts as a Float as soon as it has a
    // point or an exponent, so 1e+2 is f:100, while -0 is an Integer and loses its sign.
    const EventCase cases[] = {
        {R"({"a":"x","a":"y"})", {"{", "k:a", "s:x", "k:a", "s:y", "}"}},
        {"[1, 2.5, -0, true, null]", {"[", "i:1", "f:2.5", "i:0", "true", "null", "]"}},
        {R"({"a":[{},[],{"b":false}],"c":{"d":null}})",
         {"{", "k:a", "[", "{", "}", "[", "]", "{", "k:b", "false", "}", "]", "k:c", "{", "k:d",
          "null", "}", "}"}},
        {" \t\r\n[ \"x\" ,\n0.5e2\t,-1E-2 , 1e+2 ,\"\"] \r\n",
         {"[", "s:x", "f:50", "f:-0.01", "f:100", "s:", "]"}},
        {"{ \"k\" : [ true , false ] }", {"{", "k:k", "[", "true", "false", "]", "}"}},
        {"[]", {"[", "]"}},
        {"{}", {"{", "}"}},
        {"[\"\xC3\xA9\x7F\xFF\"]", {"[", "s:\xC3\xA9\x7F\xFF", "]"}},  // raw bytes pass as they are
    };
    for (const EventCase& c : cases) {
        Outcome outcome = Parse(c.text);
        // Both flags are needed: fed says that no byte was refused, done that the text was also
        // complete.
        EXPECT_TRUE(outcome.fed && outcome.done) << c.text;
        EXPECT_EQ(outcome.error, GfJsonError::None) << c.text;
        EXPECT_EQ(Joined(outcome.events), Joined(c.events)) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    Events events;  // reported before the failure
    GfJsonError error;
};

TEST(GfJsonParser, RaisesTheErrorOfTheFaultyByte) {
    using E = GfJsonError;
    // The same wrong byte gives different errors by position: right after '[' it is Unbalanced,
    // after a comma InvalidChar, and where a key must stand ExpectedKey. The event lists also fix
    // when values go out. A string is reported before the next byte can fail, but a number waits
    // for the byte that ends it, so "[1x]" shows only the bracket.
    const ErrorCase cases[] = {
        {R"("x")", {}, E::InvalidChar},  // the top level must be an object or an array
        {"12", {}, E::InvalidChar},
        {"true", {}, E::InvalidChar},
        {"\xEF\xBB\xBF{}", {}, E::InvalidChar},  // a byte-order mark
        {"[1,]", {"[", "i:1"}, E::InvalidChar},
        {R"({"a":1,})", {"{", "k:a", "i:1"}, E::ExpectedKey},
        {"]", {}, E::Unbalanced},
        {"  }", {}, E::Unbalanced},
        {"[1}", {"[", "i:1", "}"}, E::Unbalanced},  // the end event goes out first
        {R"({"a":1])", {"{", "k:a", "i:1", "]"}, E::Unbalanced},
        {"[[]}", {"[", "[", "]", "}"}, E::Unbalanced},
        {"[1]]", {"[", "i:1", "]"}, E::Unbalanced},
        {"[}", {"["}, E::Unbalanced},  // an unexpected byte right after '['
        {"[,1]", {"["}, E::Unbalanced},
        {"[x]", {"["}, E::Unbalanced},
        {"[.5]", {"["}, E::Unbalanced},
        {"[1,x]", {"[", "i:1"}, E::InvalidChar},
        {"[1 2]", {"["}, E::InvalidChar},  // the 1 was never ended by ',' or ']'
        {"[\"a\" \"b\"]", {"[", "s:a"}, E::InvalidChar},
        {"[] x", {"[", "]"}, E::InvalidChar},
        {"[],", {"[", "]"}, E::InvalidChar},
        {"[][]", {"[", "]"}, E::InvalidChar},
        {R"({"a":})", {"{", "k:a"}, E::InvalidChar},
        {"{1:2}", {"{"}, E::ExpectedKey},
        {"{]", {"{"}, E::ExpectedKey},
        {R"({"a" 1})", {"{", "k:a"}, E::ExpectedColon},
        {R"({"a":1 "b":2})", {"{", "k:a"}, E::InvalidChar},
        {"[\"a\tb\"]", {"["}, E::InvalidChar},  // raw controls inside strings
        {"[\"a\nb\"]", {"["}, E::InvalidChar},
        {"[tru]", {"["}, E::InvalidKeyword},
        {"[trUe]", {"["}, E::InvalidKeyword},
        {"[nul,", {"["}, E::InvalidKeyword},
        {"[falsy]", {"["}, E::InvalidKeyword},
        {"[truex]", {"["}, E::InvalidChar},
        {R"(["\x"])", {"["}, E::InvalidEscape},
        {"[\"\\\n\"]", {"["}, E::InvalidEscape},
        {R"(["\u12g4"])", {"["}, E::InvalidUnicode},
        {R"(["\ude00"])", {"["}, E::InvalidUnicode},  // a low surrogate alone
        {R"(["\ud83d"])", {"["}, E::InvalidUnicode},  // a high surrogate alone
        {R"(["\ud83dx"])", {"["}, E::InvalidUnicode},
        {R"(["\ud83d\n"])", {"["}, E::InvalidUnicode},  // not a \u escape
        {R"(["\ud83d\u0041"])", {"["}, E::InvalidUnicode},
        {R"(["\ud83d\ud83d"])", {"["}, E::InvalidUnicode},
        {"[0e1]", {"["}, E::InvalidNumber},  // a lone 0 carries no exponent
        {"[-0E1]", {"["}, E::InvalidNumber},
        {"[01]", {"["}, E::InvalidNumber},
        {"[-]", {"["}, E::InvalidNumber},
        {"[-a]", {"["}, E::InvalidNumber},
        {"[1e]", {"["}, E::InvalidNumber},
        {"[1e+]", {"["}, E::InvalidNumber},
        {"[1e+-2]", {"["}, E::InvalidNumber},
        {"[1.e5]", {"["}, E::InvalidNumber},
        {"[1..2]", {"["}, E::InvalidNumber},
        {"[1x]", {"["}, E::InvalidNumber},
        {"[1\"a\"]", {"["}, E::InvalidNumber},
        {"[2.5.1]", {"["}, E::InvalidNumber},
        {"[1e5.0]", {"["}, E::InvalidNumber},
        {R"({"a":1:})", {"{", "k:a"}, E::InvalidNumber},
        {"[+1]", {"["}, E::Unbalanced},
        {"/", {}, E::InvalidChar},  // comments are off
        {"[1/", {"["}, E::InvalidChar},
    };
    for (const ErrorCase& c : cases) {
        Outcome outcome = Parse(c.text);
        // The failure has to come from the feed itself. Parse does not call GfJsonDone after it,
        // so the error checked next was raised by a byte and not by the end of the text.
        EXPECT_FALSE(outcome.fed) << c.text;
        EXPECT_EQ(outcome.error, c.error) << c.text;
        EXPECT_EQ(Joined(outcome.events), Joined(c.events)) << c.text;
    }
}

TEST(GfJsonParser, DoneOnlyForACompleteText) {
    const char* complete[] = {"", " \t\r\n", "[]", "{} \n", "[[1],{\"a\":[]}]"};
    // A text without any value also counts as complete: the empty string and pure white space both
    // pass.
    for (const char* text : complete) {
        Outcome outcome = Parse(text);
        EXPECT_TRUE(outcome.fed && outcome.done) << text;
        EXPECT_EQ(outcome.error, GfJsonError::None) << text;
    }
    // Every byte is accepted but the text stops inside a value, a string or a comment.
    const char* incomplete[] = {
        "[",     "[1",       "[1,2",       "[1.", "[tru", "{\"a\"",  "{\"a\":", "{\"a\":\"b",
        "[\"\\", "[\"\\u12", "[\"\\ud83d", "/",   "/*",   "/* open", "[/* x*",  "[] /* trailing"};
    Options comments;
    comments.comments = true;
    for (const char* text : incomplete) {
        Outcome outcome = Parse(text, comments);
        EXPECT_TRUE(outcome.fed) << text;
        EXPECT_FALSE(outcome.done) << text;
        // Since each byte was accepted, this error comes from GfJsonDone.
        EXPECT_EQ(outcome.error, GfJsonError::Unbalanced) << text;
    }
}

TEST(GfJsonParser, FailedParserAcceptsNothingMore) {
    // A null config stands for the defaults: no callback, and comments off.
    GfJsonParser* parser = GfJsonCreateParser(nullptr);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(GfJsonFeed(parser, "[1,]", 4), 0);
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::InvalidChar);
    // This bracket would have closed the array had the parser gone on after the failure, so the 0
    // shows that it is stopped for good and does not resume.
    EXPECT_EQ(GfJsonFeed(parser, "]", 1), 0);
    EXPECT_EQ(GfJsonFeedByte(parser, ']'), 0);
    EXPECT_EQ(GfJsonDone(parser), 0);
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::InvalidChar);  // the first cause stays
    GfJsonDestroyParser(parser);
}

TEST(GfJsonParser, RejectsValuesOutsideTheByteRange) {
    // Cut to eight bits, -200 would be 56, the digit '8', which is valid after '['. Only a check
    // of the whole int rejects it. In the same way 256 would turn into 0 and -1 into 255.
    for (int byte : {-1, 256, -200}) {
        GfJsonParser* parser = GfJsonCreateParser(nullptr);
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(GfJsonFeedByte(parser, '['), 1);
        EXPECT_EQ(GfJsonFeedByte(parser, byte), 0) << byte;
        EXPECT_EQ(GfJsonGetError(parser), GfJsonError::InvalidChar) << byte;
        GfJsonDestroyParser(parser);
    }
}

TEST(GfJsonParser, CommentsMayStandWhereverATokenMayBegin) {
    Options comments;
    comments.comments = true;
    // The cases cover the ways a comment can end: an empty one, a run of stars before the slash,
    // and stars and slashes inside that do not close it. Inside a string the same characters are
    // plain text. A text of comments alone is complete and gives no events.
    const EventCase cases[] = {
        {"/*a*/[/*b*/1/*c*/,/**/ 2 /***/]/*d*/", {"[", "i:1", "i:2", "]"}},
        {"{/*x*/\"a\"/*y*/:/*z*/\"b\"/**/,\"c\":true/*w*/}",
         {"{", "k:a", "s:b", "k:c", "true", "}"}},
        {"[1.5/* reported before the comment */]", {"[", "f:1.5", "]"}},
        {"[null /* x */ , false/**/]", {"[", "null", "false", "]"}},
        {"[\"/* not a comment */\"]", {"[", "s:/* not a comment */", "]"}},
        {"/* stars ** and / slashes * / inside **/ []", {"[", "]"}},
        {"/* only */ \n /**/", {}},
    };
    for (const EventCase& c : cases) {
        Outcome outcome = Parse(c.text, comments);
        EXPECT_TRUE(outcome.fed && outcome.done) << c.text;
        EXPECT_EQ(Joined(outcome.events), Joined(c.events)) << c.text;
    }

    // Only block comments exist.
    Outcome lineComment = Parse("[1 // no\n]", comments);
    EXPECT_FALSE(lineComment.fed);
    EXPECT_EQ(lineComment.error, GfJsonError::InvalidChar);
    // The first slash could open a comment and therefore ends the number, which is reported. Only
    // the second slash is wrong.
    EXPECT_EQ(Joined(lineComment.events), "[ | i:1");

    // With comments off the same slash is an invalid character, and the number before it is
    // not reported.
    Outcome off = Parse("[1/*c*/]");
    EXPECT_FALSE(off.fed);
    EXPECT_EQ(off.error, GfJsonError::InvalidChar);
    EXPECT_EQ(Joined(off.events), "[");
}

// Texts that cross every state, valid and broken, for comparing ways of feeding.
std::vector<std::string> FeedingTexts() {
    // The broken texts matter as much as the valid ones: error and events must match however the
    // bytes arrive. The raw strings keep their backslashes, so the parser sees the escapes.
    // 123456789012 goes past 32 bits and 1e999 past the range of a double.
    std::vector<std::string> texts = {
        R"({"a":"x","a":"y","n":[1,-2.5e-3,0,-0,1.,true,false,null]})",
        R"(/* head */ {"k" /*1*/ : /*2*/ "v\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00" /*3*/, "e":[]} /**/)",
        R"([{"deep":[[[{"x":{}}]]]}, "tail", 123456789012, 1e999])",
        R"([1, 2, "unterminated)",
        R"([1, "bad \q escape"])",
        R"(["\ud83d\u0041"])",
        R"({"a" 1})",
        R"([1}])",
        R"(  [0e1] )",
        R"([/* open comment )",
    };
    std::string longString = "[\"";
    // The string is far longer than the chunks, and an escape pair follows each thousandth letter,
    // nine in all. Escapes therefore have to decode correctly at many depths of a growing token,
    // with chunk borders falling inside some of them.
    for (int i = 0; i < 9000; ++i) {
        longString += char('a' + i % 26);
        if (i % 1000 == 999) {
            longString += "\\u20ac\\n";
        }
    }
    longString += "\", 1]";
    texts.push_back(longString);
    return texts;
}

TEST(GfJsonParser, ChunkedFeedsGiveTheSameEventsAsOneFeed) {
    for (const std::string& text : FeedingTexts()) {
        Options whole;
        whole.comments = true;
        // The single feed is the reference. The test asks only that the other ways agree with it;
        // whether the events are right is left to the tests above.
        Outcome expected = Parse(text, whole);

        std::vector<Options> ways;
        Options bytes = whole;
        bytes.feeding = Feeding::ByteByByte;
        ways.push_back(bytes);
        // Fixed seeds make a failing split repeatable, since std::mt19937 gives the same sequence
        // on each platform.
        for (unsigned seed = 1; seed <= 8; ++seed) {
            Options chunks = whole;
            chunks.feeding = Feeding::RandomChunks;
            chunks.seed = seed;
            ways.push_back(chunks);
        }
        for (const Options& way : ways) {
            Outcome outcome = Parse(text, way);
            EXPECT_EQ(outcome.fed, expected.fed) << text;
            EXPECT_EQ(outcome.done, expected.done) << text;
            EXPECT_EQ(outcome.error, expected.error) << text;
            // The lists are compared directly and not through Joined, so an event whose text holds
            // the separator cannot pass for two.
            EXPECT_EQ(outcome.events, expected.events) << text;
        }
    }
}

TEST(GfJsonParser, EverySplitPointGivesTheSameEvents) {
    const std::string text =
        "/*c*/{\"k\\u00e9\":[\"a\\ud83d\\ude00b\",-12.5e+3,true,{\"n\":null}],\"z\":0}/**/";
    Options comments;
    comments.comments = true;
    Outcome expected = Parse(text, comments);
    ASSERT_TRUE(expected.done);
    // Both ends are included, so the first and last rounds each have one empty feed.
    for (size_t split = 0; split <= text.size(); ++split) {
        Recorder recorder;
        GfJsonConfig config = MakeConfig(comments, &recorder);
        GfJsonParser* parser = GfJsonCreateParser(&config);
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(GfJsonFeed(parser, text.data(), split), 1) << split;
        EXPECT_EQ(GfJsonFeed(parser, text.data() + split, text.size() - split), 1) << split;
        EXPECT_EQ(GfJsonDone(parser), 1) << split;
        EXPECT_EQ(recorder.events, expected.events) << split;
        GfJsonDestroyParser(parser);
    }
}

TEST(GfJsonParser, DecodesEscapesIntoUtf8) {
    // The code points sit on the borders of the UTF-8 lengths: 7F is one byte, 80 and 7FF two, 800
    // and FFFF three. A surrogate pair joins into one code point: D83D DE00 is 10000 + (3D << 10)
    // + 200 = 1F600 in hex, four bytes. The pairs D800 DC00 and DBFF DFFF are the lowest and
    // highest possible.
    const EventCase cases[] = {
        {R"(["\"\\\/\b\f\n\r\t"])", {"[", "s:\"\\/\b\f\n\r\t", "]"}},
        {R"(["\u0041\u00e9\u00E9\u20AC"])", {"[", "s:A\xC3\xA9\xC3\xA9\xE2\x82\xAC", "]"}},
        {R"(["\u007f\u0080\u07ff\u0800\uffff"])",
         {"[", "s:\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", "]"}},
        {R"(["\ud83d\ude00"])", {"[", "s:\xF0\x9F\x98\x80", "]"}},
        {R"(["\uD800\uDC00\udbff\udfff"])", {"[", "s:\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "]"}},
        {R"({"\u006b\u0065\u0079":"v"})", {"{", "k:key", "s:v", "}"}},
    };
    for (const EventCase& c : cases) {
        Outcome outcome = Parse(c.text);
        EXPECT_TRUE(outcome.fed && outcome.done) << c.text;
        EXPECT_EQ(Joined(outcome.events), Joined(c.events)) << c.text;
    }

    // A zero inside a string is counted in its length.
    Outcome zero = Parse(R"(["a\u0000b"])");
    ASSERT_EQ(zero.events.size(), 3u);
    // The length 5 counts s, the colon, a, the zero and b. Without it the expected string would
    // end at the zero.
    EXPECT_EQ(zero.events[1], std::string("s:a\0b", 5));
}

// Numbers as the parser delivered them, without a detour through text. Integers and floats are
// kept apart, so their order relative to each other is lost.
struct Capture {
    std::vector<int32_t> integers;
    std::vector<double> floats;
};

// Events other than numbers are accepted and dropped. Each event returns 1, so the feed can fail
// only through the parser.
int CaptureNumbers(void* user, GfJsonEvent type, const GfJsonValue* value) {
    Capture* capture = static_cast<Capture*>(user);
    if (type == GfJsonEvent::Integer) {
        capture->integers.push_back(value->integer);
    } else if (type == GfJsonEvent::Float) {
        capture->floats.push_back(value->number);
    }
    return 1;
}

// The text must be valid and complete; otherwise the checks here fail under the calling test. The
// capture is written through a pointer during the feed, so it is filled before it is returned.
Capture ParseNumbers(const std::string& text) {
    Capture capture;
    GfJsonConfig config;
    GfJsonInitConfig(&config);
    config.callback = CaptureNumbers;
    config.userData = &capture;
    GfJsonParser* parser = GfJsonCreateParser(&config);
    EXPECT_EQ(GfJsonFeed(parser, text.data(), text.size()), 1) << text;
    EXPECT_EQ(GfJsonDone(parser), 1) << text;
    GfJsonDestroyParser(parser);
    return capture;
}

TEST(GfJsonParser, ReadsFloatsExactly) {
    // Besides ordinary values, this holds the smallest normal and the largest finite double.
    // Beyond them 1e999 must become infinity and 1e-999 zero, without an error. The last exponent
    // does not fit 32 bits, yet a zero stays zero.
    Capture capture = ParseNumbers(
        "[1., 2.5, -0.0, 1e2, 1.5E-3, 0.1, 123456.789e-3, 2.2250738585072014e-308, "
        "1.7976931348623157e308, 1e999, -1e999, 1e-999, 0.0000e-99999999999]");
    const double expected[] = {1.0,
                               2.5,
                               -0.0,
                               100.0,
                               0.0015,
                               0.1,
                               123.456789,
                               2.2250738585072014e-308,
                               1.7976931348623157e308,
                               HUGE_VAL,
                               -HUGE_VAL,
                               0.0,
                               0.0};
    ASSERT_EQ(capture.floats.size(), std::size(expected));
    for (size_t i = 0; i < capture.floats.size(); ++i) {
        // Exact equality with no tolerance: a result off by one last bit fails.
        EXPECT_EQ(capture.floats[i], expected[i]) << i;
    }
    // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign.
    EXPECT_TRUE(std::signbit(capture.floats[2]));
    EXPECT_TRUE(capture.integers.empty());
}

TEST(GfJsonParser, ClampsIntegersToThirtyTwoBits) {
    // The values stand on both sides of each limit: 2147483647 fits and 2147483648 is clamped,
    // -2147483648 fits and -2147483649 is clamped. The last two do not fit 64 bits either, so a
    // wider integer alone would not be enough to read them.
    Capture capture = ParseNumbers(
        "[0, -0, 7, -42, 2147483647, 2147483648, -2147483648, -2147483649, "
        "99999999999999999999999, -99999999999999999999999]");
    const int32_t expected[] = {0,         0,         7,         -42,       INT32_MAX,
                                INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN};
    ASSERT_EQ(capture.integers.size(), std::size(expected));
    for (size_t i = 0; i < capture.integers.size(); ++i) {
        EXPECT_EQ(capture.integers[i], expected[i]) << i;
    }
}

TEST(GfJsonParser, HandsFloatsOverAsTextWhenAsked) {
    Options manual;
    manual.manualFloats = true;
    // The text arrives as written, with the trailing zero, the plus sign and the bare point kept.
    // Integers are not affected by the option, so 7 still comes as a number.
    Outcome outcome = Parse("[2.50e+1, 1., -0.0, 7]", manual);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(Joined(outcome.events), "[ | f:2.50e+1 | f:1. | f:-0.0 | i:7 | ]");
}

// Makes LC_NUMERIC a locale whose decimal point is a comma while it lives. An installed one
// is used when there is one; otherwise de_DE.UTF-8 is built with localedef into a temporary
// folder that LOCPATH points at. Why() says what failed when neither works.
class DecimalCommaLocale {
public:
    // Calling setlocale with nullptr only asks for the current name. It is copied into a string
    // because a later setlocale call may overwrite the returned buffer.
    DecimalCommaLocale() : old_(std::setlocale(LC_NUMERIC, nullptr)) {
        const char* oldPath = std::getenv("LOCPATH");
        hadPath_ = oldPath != nullptr;
        oldPath_ = hadPath_ ? oldPath : "";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            // A locale that exists but has another decimal mark stays set when Use returns false.
            // The next attempt replaces it, or the destructor does.
            if (Use(name)) {
                return;
            }
        }
        Build();
    }
    // Puts back the locale, then LOCPATH, and only then deletes the folder, so neither still
    // refers to it when it goes. This also runs when the test is skipped or an assertion leaves it
    // early.
    ~DecimalCommaLocale() {
        std::setlocale(LC_NUMERIC, old_.c_str());
        // A variable that was unset and one that was set but empty are different states, so a flag
        // records which it was and the saved text alone does not decide.
        if (hadPath_) {
            setenv("LOCPATH", oldPath_.c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
        if (!folder_.empty()) {
            // The overload with an error code does not throw on file system errors, which matters
            // inside a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    // A copy would restore the locale and remove the folder a second time, the first of them while
    // the other object still relies on both.
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool Active() const { return active_; }
    const std::string& Why() const { return why_; }

private:
    // Being able to set the locale is not enough, because its decimal mark may still be a point;
    // localeconv reports what is in force now. Each call overwrites active_, so it tells about the
    // last name tried.
    bool Use(const char* name) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr &&
                  std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        return active_;
    }

    void Build() {
        // The shell's "command -v" exits with 0 only when it finds the program, and its output is
        // thrown away.
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
            why_ = "no decimal-comma locale is installed and localedef is missing";
            return;
        }
        std::error_code noTemp;
        std::filesystem::path temp = std::filesystem::temp_directory_path(noTemp);
        if (noTemp) {
            temp = "/tmp";
        }
        std::string pattern = (temp / "gf_json_locale_XXXXXX").string();
        // mkdtemp needs the six X characters at the very end and replaces them in place, hence the
        // writable buffer. Afterwards pattern holds the real folder name.
        if (mkdtemp(&pattern[0]) == nullptr) {
            why_ = "no temporary folder for a locale: " + std::string(std::strerror(errno));
            return;
        }
        // Set only once the folder exists, so the destructor never removes a path that was not
        // created here.
        folder_ = pattern;
        // localedef may exit non-zero over mere warnings; whether setlocale takes the
        // result decides.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + folder_ + "/de_DE.UTF-8' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // This has to come before Use, because setlocale looks in LOCPATH when it loads the
        // locale.
        setenv("LOCPATH", folder_.c_str(), 1);
        if (!Use("de_DE.UTF-8")) {
            why_ = "localedef could not build de_DE.UTF-8 (status " + std::to_string(status) +
                   "; are the locale sources of the locales package installed?)";
        }
    }

    std::string old_;
    std::string oldPath_;
    bool hadPath_ = false;
    std::string folder_;
    bool active_ = false;
    std::string why_;
};

TEST(GfJsonParser, FloatsIgnoreTheProcessLocale) {
    // Declared outside the block so that the values outlive the locale, which is restored before
    // they are checked.
    Capture capture;
    {
        DecimalCommaLocale locale;
        if (!locale.Active()) {
            // The skip returns from the test, and the locale object is still destroyed on the way
            // out.
            GTEST_SKIP() << locale.Why();
        }
        // The locale is really in force: the C library now stops at the point.
        ASSERT_EQ(std::strtod("2.5", nullptr), 2.0);
        capture = ParseNumbers("[2.5, 1e-1, -0.125]");
    }
    ASSERT_EQ(capture.floats.size(), 3u);
    EXPECT_EQ(capture.floats[0], 2.5);
    EXPECT_EQ(capture.floats[1], 0.1);
    EXPECT_EQ(capture.floats[2], -0.125);
}

struct DepthCase {
    int32_t depth;
    int levels;
    bool accepted;
};

TEST(GfJsonParser, LimitsNestingDepth) {
    // The pairs lie on either side of a limit: depth 4 takes four levels and refuses the fifth.
    // Depth 0 still lets the outermost collection in and so behaves like 1, while -1 means no
    // limit.
    const DepthCase cases[] = {
        {4, 4, true},
        {4, 5, false},
        {0, 1, true},
        {0, 2, false},
        {1, 1, true},
        {127, 127, true},
        {127, 128, false},
        {200, 200, true},
        {200, 201, false},
        {-1, 5000, true},
        // The stack grows past its inline room while the limit is far away: depth + 1 must not
        // overflow.
        {INT32_MAX, 5000, true},
        {INT32_MAX - 1, 5000, true},
    };
    for (const DepthCase& c : cases) {
        for (const char* brackets : {"[]", "{}"}) {
            std::string text;
            if (brackets[0] == '[') {
                text = Nested(c.levels, "[", "]");
            } else {
                text = Nested(c.levels - 1, "{\"a\":", "}");
                // The opener {"a": is five characters long, so this position is the middle, where
                // the last value is still missing. For two levels {"a":} becomes {"a":{}}.
                text.insert(size_t(c.levels - 1) * 5, "{}");
            }
            Options options;
            options.depth = c.depth;
            Outcome outcome = Parse(text, options);
            EXPECT_EQ(outcome.fed && outcome.done, c.accepted)
                << "depth " << c.depth << ", " << c.levels << " " << brackets;
            if (!c.accepted) {
                // Checked only for refused cases, and it tells a depth failure from a text that
                // was built wrongly.
                EXPECT_EQ(outcome.error, GfJsonError::NestingDepth) << c.depth;
            }
        }
    }

    // The refused collection reports no begin event.
    Options four;
    four.depth = 4;
    Outcome outcome = Parse("[[[[[", four);
    EXPECT_EQ(outcome.events.size(), 4u);
}

TEST(GfJsonParser, CallbackRefusalStopsTheFeedWithoutAnError) {
    Recorder recorder;
    // Events 0 and 1, the brace and the key, are accepted and the string "x" is refused.
    recorder.refuseAt = 2;
    GfJsonConfig config = MakeConfig(Options(), &recorder);
    GfJsonParser* parser = GfJsonCreateParser(&config);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(GfJsonFeed(parser, "{\"a\":\"x\"}", 9), 0);
    // None together with a feed result of 0 is how a caller tells its own refusal from a fault in
    // the text.
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::None);
    EXPECT_EQ(Joined(recorder.events), "{ | k:a");
    // Even white space is refused now, so the parser does not carry on after the refused event.
    EXPECT_EQ(GfJsonFeedByte(parser, ' '), 0);
    EXPECT_EQ(GfJsonDone(parser), 0);
    // The object was never closed, so asking for the end sets the error that the refusal itself
    // did not.
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::Unbalanced);
    GfJsonDestroyParser(parser);
}

TEST(GfJsonParser, WithoutACallbackOnlyValidates) {
    GfJsonParser* parser = GfJsonCreateParser(nullptr);
    ASSERT_NE(parser, nullptr);
    const std::string good = "{\"a\":[1,2.5,\"x\",true]}";
    EXPECT_EQ(GfJsonFeed(parser, good.data(), good.size()), 1);
    EXPECT_EQ(GfJsonDone(parser), 1);

    // A reset parser reads a new text from its beginning.
    EXPECT_EQ(GfJsonResetParser(parser), 1);
    // Starting over after a complete text is one case; failing here sets up the other, a reset
    // after an error, which must also clear the error code.
    EXPECT_EQ(GfJsonFeed(parser, "[1}", 3), 0);
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::Unbalanced);
    EXPECT_EQ(GfJsonResetParser(parser), 1);
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::None);
    EXPECT_EQ(GfJsonFeed(parser, good.data(), good.size()), 1);
    EXPECT_EQ(GfJsonDone(parser), 1);
    GfJsonDestroyParser(parser);
}

// An allocator that counts, and fails once its budget of successful calls is spent.
struct Heap {
    int allocations = 0;
    int releases = 0;
    // Large enough to count as unlimited for these tests. Zero makes the very first allocation
    // fail.
    int budget = 1 << 30;
};
// The allocator functions receive no user pointer, so the counters have to be global.
Heap g_heap;

// A refused call changes no counter, so allocations counts only calls that got past the budget,
// and these can be matched against releases.
void* CountedAllocate(size_t size) {
    if (g_heap.budget == 0) {
        return nullptr;
    }
    --g_heap.budget;
    ++g_heap.allocations;
    return std::malloc(size);
}

void CountedRelease(void* block) {
    ++g_heap.releases;
    std::free(block);
}

// The counters start again at zero here, so a parser from an earlier call must be destroyed first
// or its releases would be counted against the new one. The allocator pair replaces the defaults
// from MakeConfig. The result is null when the budget does not cover the parser.
GfJsonParser* CreateCounted(Recorder* recorder, int32_t depth, int budget) {
    g_heap = Heap();
    g_heap.budget = budget;
    GfJsonConfig config = MakeConfig(Options(), recorder);
    config.depth = depth;
    config.allocate = CountedAllocate;
    config.release = CountedRelease;
    return GfJsonCreateParser(&config);
}

TEST(GfJsonParser, OrdinaryTextsAllocateOnlyTheParser) {
    Recorder recorder;
    GfJsonParser* parser = CreateCounted(&recorder, 127, 1 << 30);
    ASSERT_NE(parser, nullptr);
    std::string text = Nested(120, "[", "]");
    // Index 120 is just past the last opening bracket, so the long string sits at the deepest
    // level and the stack and the token buffer are under load together.
    text.insert(120, "\"" + std::string(3400, 'x') + "\"");
    EXPECT_EQ(GfJsonFeed(parser, text.data(), text.size()), 1);
    EXPECT_EQ(GfJsonDone(parser), 1);
    // The one allocation is the parser itself: 120 levels and a token of 3400 bytes fit into room
    // that it already contains.
    EXPECT_EQ(g_heap.allocations, 1);

    // A longer token grows the buffer and arrives whole.
    GfJsonResetParser(parser);
    // The reset concerns the parser only; the recorder still holds the first run's events, which
    // would upset the count below.
    recorder.events.clear();
    std::string big(20000, 'y');
    // One odd letter among equal ones shows up bytes that were lost or moved when the buffer grew.
    big[7777] = 'z';
    std::string text2 = "[\"" + big + "\"]";
    EXPECT_EQ(GfJsonFeed(parser, text2.data(), text2.size()), 1);
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[1], "s:" + big);
    EXPECT_GT(g_heap.allocations, 1);

    GfJsonDestroyParser(parser);
    // Equal counts mean that the grown buffer was given back along with the parser.
    EXPECT_EQ(g_heap.allocations, g_heap.releases);
}

TEST(GfJsonParser, UnlimitedDepthGrowsTheStack) {
    Recorder recorder;
    GfJsonParser* parser = CreateCounted(&recorder, -1, 1 << 30);
    ASSERT_NE(parser, nullptr);
    std::string text = Nested(3000, "[", "]");
    EXPECT_EQ(GfJsonFeed(parser, text.data(), text.size()), 1);
    EXPECT_EQ(GfJsonDone(parser), 1);
    // Each of the 3000 arrays reports one begin and one end.
    EXPECT_EQ(recorder.events.size(), 6000u);
    GfJsonDestroyParser(parser);
    EXPECT_EQ(g_heap.allocations, g_heap.releases);
}

TEST(GfJsonParser, MemoryFailuresAreReported) {
    Recorder recorder;
    // With no budget at all, creation must return null and not a parser that is only half set up.
    EXPECT_EQ(CreateCounted(&recorder, 127, 0), nullptr);

    // Only the parser itself can be had: the buffer and the stack cannot grow.
    GfJsonParser* parser = CreateCounted(&recorder, 127, 1);
    ASSERT_NE(parser, nullptr);
    // More than the 3400 bytes that an earlier test fits without growing, so the token needs a
    // second allocation, which the budget refuses.
    std::string text = "[\"" + std::string(4000, 'x') + "\"]";
    EXPECT_EQ(GfJsonFeed(parser, text.data(), text.size()), 0);
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::OutOfMemory);
    GfJsonDestroyParser(parser);

    // Without a depth limit, the 200 levels cannot end in NestingDepth. The stack has to grow and
    // finds no memory.
    parser = CreateCounted(&recorder, -1, 1);
    ASSERT_NE(parser, nullptr);
    text = Nested(200, "[", "]");
    EXPECT_EQ(GfJsonFeed(parser, text.data(), text.size()), 0);
    EXPECT_EQ(GfJsonGetError(parser), GfJsonError::OutOfMemory);
    GfJsonDestroyParser(parser);
    // The counters cover the last parser alone, since CreateCounted cleared them. They show that a
    // parser that ran out of memory still releases what it got.
    EXPECT_EQ(g_heap.allocations, g_heap.releases);
}

}  // namespace
