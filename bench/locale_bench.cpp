// Loading a ~1 MiB language file: our parser into GfLocaleStrings against RapidJSON into a map.
//
// Both sides keep the first string after each key as UTF-16 cut to 2047 units, the later
// string of a repeated key winning; ours stores by key hash in its own table, theirs in a
// std::unordered_map keyed by the key text. Prints the ratio of the times (ours / theirs).
#include <benchmark/benchmark.h>
#include <rapidjson/reader.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "bench/bench_support.h"
#include "gfx/core/gf_locale_strings.h"

namespace {

constexpr size_t kTextSize = 1 << 20;  // bytes, about
constexpr size_t kMaxUnits = 2047;     // UTF-16 units kept of a text

// A text like a language file, the same on every run: keys, then strings of words with raw
// UTF-8, escapes and \u escapes, a nested object now and then, and a few repeated keys.
std::string MakeText() {
    static const char* const kWords[] = {"Level",        "complete",
                                         "tokens",       "caf\xC3\xA9",
                                         "\xE2\x82\xAC", "skin",
                                         "the",          "board",
                                         "\\\"q\\\"",    "tip",
                                         "\\n",          "\\u00e9",
                                         "time",         "\xD0\xBC\xD0\xB8\xD1\x80",
                                         "score",        "pairs"};
    std::string text = "/* generated texts */\n{\n";
    uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return random;
    };
    for (int entry = 0; text.size() < kTextSize; ++entry) {
        char key[32];
        // One key in 64 repeats an earlier one.
        std::snprintf(key, sizeof key, "KEY_%06d", (next() >> 26) == 0 ? entry / 2 : entry);
        text += entry ? ",\n  \"" : "  \"";
        text += key;
        text += "\": ";
        const bool nested = (next() >> 27) == 0;
        text += nested ? "{\"INNER\": \"" : "\"";
        const int words = 2 + int(next() >> 27);
        for (int w = 0; w < words; ++w) {
            text += w ? " " : "";
            text += kWords[next() >> 28];
        }
        text += nested ? "\"}" : "\"";
    }
    text += "\n}\n";
    return text;
}

const std::string& Text() {
    static const std::string text = MakeText();
    return text;
}

// UTF-8 to UTF-16 as the table converts (1- to 3-byte forms; a broken sequence ends the text).
std::u16string Widen(const char* s, size_t n) {
    std::u16string out;
    out.reserve(n < kMaxUnits ? n : kMaxUnits);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while (i < n && b[i] != 0 && out.size() < kMaxUnits) {
        uint32_t unit = b[i];
        size_t extra = 0;
        if ((unit & 0xE0) == 0xC0) {
            unit &= 0x1F;
            extra = 1;
        } else if ((unit & 0xF0) == 0xE0) {
            unit &= 0x0F;
            extra = 2;
        }
        bool broken = false;
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80) {
                broken = true;
                break;
            }
            unit = (unit << 6) | (b[i + k] & 0x3F);
        }
        if (broken || unit == 0) {
            break;
        }
        out.push_back(static_cast<char16_t>(unit));
        i += extra + 1;
    }
    return out;
}

// Their side: the same rules over RapidJSON's SAX events.
struct TheirTable : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TheirTable> {
    std::unordered_map<std::string, std::u16string> texts;
    std::string key;
    bool taken = true;

    bool Key(const char* data, rapidjson::SizeType length, bool) {
        if (length > 255) {
            taken = true;
            return true;
        }
        key.assign(data, length);
        taken = false;
        return true;
    }
    bool String(const char* data, rapidjson::SizeType length, bool) {
        if (!taken) {
            taken = true;
            texts[key] = Widen(data, length);
        }
        return true;
    }
};

bool LoadTheirs(const std::string& text, TheirTable& table) {
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    return !reader.Parse<rapidjson::kParseCommentsFlag>(stream, table).IsError();
}

bool LoadOurs(const std::string& text, GfLocaleStrings& table) {
    return table.LoadText(text.data(), static_cast<int32_t>(text.size()), true);
}

void BM_GfLocaleStringsLoad(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        GfLocaleStrings table;
        if (!LoadOurs(text, table)) {
            state.SkipWithError("the text table failed");
            break;
        }
        benchmark::DoNotOptimize(table.Get("KEY_000001"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_RapidJsonIntoMap(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        TheirTable table;
        if (!LoadTheirs(text, table)) {
            state.SkipWithError("RapidJSON failed");
            break;
        }
        benchmark::DoNotOptimize(table.texts.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_GfLocaleStringsLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonIntoMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    // The two tables must hold the same texts before their times mean anything.
    GfLocaleStrings ours;
    TheirTable theirs;
    if (!LoadOurs(Text(), ours) || !LoadTheirs(Text(), theirs)) {
        std::fprintf(stderr, "locale_bench: a load failed\n");
        return 1;
    }
    size_t units = 0;
    for (const auto& entry : theirs.texts) {
        const char16_t* text = ours.Get(entry.first.c_str());
        if (text == nullptr || entry.second != text) {
            std::fprintf(stderr, "locale_bench: the tables disagree on %s\n", entry.first.c_str());
            return 1;
        }
        units += entry.second.size();
    }
    std::printf("input: %zu bytes, %zu texts of %zu units in all\n", Text().size(),
                theirs.texts.size(), units);

    GfBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_GfLocaleStringsLoad", "BM_RapidJsonIntoMap");
    benchmark::Shutdown();
    return 0;
}
