// Our JSON push parser against RapidJSON on the same ~1 MiB text of string entries.
//
// Both sides hand every key and string to the same sink, which copies it, as a text table
// would; a further run feeds the real text table. Prints the ratios of the times (ours /
// theirs) after the runs.
#include "gfx/core/gf_json.h"
#include "gfx/core/gf_locale_strings.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

constexpr size_t kTextSize = 1 << 20;  // bytes, about; the text ends after the entry that passes it

// Copies what the parsers report: keys into a bounded key buffer, strings into a growing one.
struct Sink {
    char key[256];
    std::string text;
    size_t strings = 0;
    size_t bytes = 0;

    void Key(const char* data, size_t length) {
        size_t n = length < sizeof key - 1 ? length : sizeof key - 1;
        std::memcpy(key, data, n);
        key[n] = '\0';
    }
    void String(const char* data, size_t length) {
        text.assign(data, length);
        ++strings;
        bytes += length;
    }
};

// A text like a language file, made the same on every run: keys, then strings of words with
// raw UTF-8, escapes and the odd \u escape.
std::string MakeText() {
    static const char* const kWords[] = {"Level",          "complete", "tokens",  "caf\xC3\xA9",
                                         "\xE2\x82\xAC",   "skin",     "the",     "board",
                                         "\\\"quoted\\\"", "tip",      "\\n",     "\\u00e9",
                                         "time",           "score",    "\\u20AC", "pairs"};
    std::string text = "/* generated strings */\n{\n";
    uint32_t random = 12345;
    for (int entry = 0; text.size() < kTextSize; ++entry) {
        char key[32];
        std::snprintf(key, sizeof key, "KEY_%06d", entry);
        text += entry ? ",\n  \"" : "  \"";
        text += key;
        text += "\": \"";
        random = random * 1664525u + 1013904223u;
        int words = 2 + int(random >> 27);
        for (int w = 0; w < words; ++w) {
            random = random * 1664525u + 1013904223u;
            text += w ? " " : "";
            text += kWords[random >> 28];
        }
        text += "\"";
    }
    text += "\n}\n";
    return text;
}

// The benchmark's input file: written once, read back, removed.
const std::string& Text() {
    static const std::string text = [] {
        std::string made = MakeText();
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir && *dir ? dir : "/tmp") + "/gf_json_bench_XXXXXX";
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0 || write(fd, made.data(), made.size()) != ssize_t(made.size())) {
            std::fprintf(stderr, "json_bench: cannot write %s\n", name.data());
            std::exit(1);
        }
        close(fd);
        std::string read;
        if (FILE* file = std::fopen(name.data(), "rb")) {
            char chunk[65536];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
                read.append(chunk, n);
            }
            std::fclose(file);
        }
        unlink(name.data());
        return read;
    }();
    return text;
}

int OurCallback(void* user, GfJsonEvent type, const GfJsonValue* value) {
    Sink* sink = static_cast<Sink*>(user);
    if (type == GfJsonEvent::Key) {
        sink->Key(value->text.data, value->text.length);
    } else if (type == GfJsonEvent::String) {
        sink->String(value->text.data, value->text.length);
    }
    return 1;
}

bool ParseOurs(const std::string& text, Sink& sink) {
    GfJsonConfig config;
    GfJsonInitConfig(&config);
    config.callback = OurCallback;
    config.userData = &sink;
    config.depth = 4;
    config.allowComments = true;
    config.handleFloatsManually = true;
    GfJsonParser* parser = GfJsonCreateParser(&config);
    bool ok = parser && GfJsonFeed(parser, text.data(), text.size()) && GfJsonDone(parser);
    GfJsonDestroyParser(parser);
    return ok;
}

struct TheirHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TheirHandler> {
    Sink* sink;
    explicit TheirHandler(Sink* s) : sink(s) {}
    bool Key(const char* data, rapidjson::SizeType length, bool) {
        sink->Key(data, length);
        return true;
    }
    bool String(const char* data, rapidjson::SizeType length, bool) {
        sink->String(data, length);
        return true;
    }
};

// Their SAX reader, the same kind of parser as ours; comments on, like ours.
bool ParseTheirs(const std::string& text, Sink& sink) {
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    TheirHandler handler(&sink);
    return !reader.Parse<rapidjson::kParseCommentsFlag>(stream, handler).IsError();
}

void BM_GfJsonParser(benchmark::State& state) {
    const std::string& text = Text();
    Sink sink;
    for (auto _ : state) {
        if (!ParseOurs(text, sink)) {
            state.SkipWithError("our parser failed");
            break;
        }
        benchmark::DoNotOptimize(sink.text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_RapidJsonReader(benchmark::State& state) {
    const std::string& text = Text();
    Sink sink;
    for (auto _ : state) {
        if (!ParseTheirs(text, sink)) {
            state.SkipWithError("RapidJSON failed");
            break;
        }
        benchmark::DoNotOptimize(sink.text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Their document parser, which builds a tree: for scale only.
void BM_RapidJsonDocument(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseCommentsFlag>(text.c_str(), text.size());
        if (document.HasParseError()) {
            state.SkipWithError("RapidJSON failed");
            break;
        }
        benchmark::DoNotOptimize(document.MemberCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Our parser feeding the localised text table, which converts, hashes and stores each string.
void BM_GfLocaleStrings(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        GfLocaleStrings table;
        if (!table.LoadText(text.data(), int32_t(text.size()), true)) {
            state.SkipWithError("the text table failed");
            break;
        }
        benchmark::DoNotOptimize(table.Get("KEY_000000"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_GfJsonParser)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GfLocaleStrings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonReader)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    // Both parsers must see the same strings before their times mean anything.
    Sink ours;
    Sink theirs;
    if (!ParseOurs(Text(), ours) || !ParseTheirs(Text(), theirs) ||
        ours.strings != theirs.strings || ours.bytes != theirs.bytes) {
        std::fprintf(stderr, "json_bench: the parsers disagree (%zu/%zu strings, %zu/%zu bytes)\n",
                     ours.strings, theirs.strings, ours.bytes, theirs.bytes);
        return 1;
    }
    std::printf("input: %zu bytes, %zu strings of %zu bytes in all\n", Text().size(), ours.strings,
                ours.bytes);

    GfBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_GfJsonParser", "BM_RapidJsonReader");
    reporter.PrintRatio("BM_GfJsonParser", "BM_RapidJsonDocument");
    reporter.PrintRatio("BM_GfLocaleStrings", "BM_RapidJsonReader");
    benchmark::Shutdown();
    return 0;
}
