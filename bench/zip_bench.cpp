// Our ZIP reader against libzip, reading every member of the same two archives.
//
// The benchmark makes its archives with Debian's zip command in a temporary folder: one of
// 1,000 small deflated texts (the shape of the level and text archives) and one of a few
// deflated members of several MiB (the shape of large images). Each run opens the archive and
// reads every member to its end in 64 KiB pieces; both readers check every CRC-32. Ours is
// timed twice: through member streams (as the asset manager reads) and by Extract into a
// buffer of the member's size (as the image loader reads). Prints each ratio (ours / theirs).
// Opening alone is timed on archives of 6,000 and 65,535 empty stored members (the largest
// plain count), written directly: the directory scan must grow linearly with the count.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "gfx/core/gf_zip.h"

namespace {

constexpr int kSmallMembers = 1000;
constexpr int kLargeMembers = 4;
constexpr size_t kLargeMemberBytes = 6u << 20;
constexpr size_t kPieceBytes = 64u << 10;

constexpr int kManyMembers[2] = {6000, 65535};

std::filesystem::path g_folder;
std::string g_archives[2];      // small, large
std::string g_manyArchives[2];  // of kManyMembers members

// Compressible but not trivial: numbered words, with a byte of noise now and then.
std::string Text(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"board", "level", "path", "dot",   "bridge", "tube",
                                         "wall",  "pair",  "skin", "token", "score",  "cell"};
    std::string out;
    out.reserve(size + 64);
    uint32_t x = seed * 2654435761u + 1;
    while (out.size() < size) {
        x = x * 1664525u + 1013904223u;
        out += kWords[(x >> 8) % 12];
        out += ' ';
        out += std::to_string((x >> 16) % 1000);
        out += (x & 0x0f) == 0 ? static_cast<char>(x >> 24) : '\n';
    }
    out.resize(size);
    return out;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Empty stored members named by number, their central directory and its end record.
std::string ManyEmptyMembers(int count) {
    std::string out;
    std::string central;
    for (int i = 0; i < count; ++i) {
        const std::string name = "m" + std::to_string(i);
        const uint32_t offset = static_cast<uint32_t>(out.size());
        PutLe(out, 0x04034b50, 4);
        PutLe(out, 10, 2);     // version needed
        out.append(20, '\0');  // flags, method, time, date, CRC-32 and sizes of nothing
        PutLe(out, static_cast<uint32_t>(name.size()), 2);
        PutLe(out, 0, 2);
        out += name;
        PutLe(central, 0x02014b50, 4);
        PutLe(central, 10, 2);  // made by
        PutLe(central, 10, 2);  // needed
        central.append(24, '\0');
        PutLe(central, static_cast<uint32_t>(name.size()), 2);
        central.append(12, '\0');  // extra, comment, disk, attributes
        PutLe(central, offset, 4);
        central += name;
    }
    const uint32_t start = static_cast<uint32_t>(out.size());
    out += central;
    PutLe(out, 0x06054b50, 4);
    PutLe(out, 0, 4);  // disks
    PutLe(out, static_cast<uint32_t>(count), 2);
    PutLe(out, static_cast<uint32_t>(count), 2);
    PutLe(out, static_cast<uint32_t>(central.size()), 4);
    PutLe(out, start, 4);
    PutLe(out, 0, 2);
    return out;
}

bool MakeArchives() {
    char pattern[] = "/tmp/gf_zip_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    g_folder = pattern;
    for (int i = 0; i < kSmallMembers; ++i) {
        const size_t size = 1024 + (static_cast<size_t>(i) * 7919) % 4096;
        WriteFile(g_folder / "small" / ("level" + std::to_string(i) + ".txt"),
                  Text(size, static_cast<uint32_t>(i)));
    }
    for (int i = 0; i < kLargeMembers; ++i) {
        WriteFile(g_folder / "large" / ("image" + std::to_string(i) + ".bin"),
                  Text(kLargeMemberBytes, static_cast<uint32_t>(100 + i)));
    }
    for (int i = 0; i < 2; ++i) {
        g_manyArchives[i] =
            (g_folder / ("many" + std::to_string(kManyMembers[i]) + ".zip")).string();
        WriteFile(g_manyArchives[i], ManyEmptyMembers(kManyMembers[i]));
    }
    const char* names[2] = {"small", "large"};
    for (int i = 0; i < 2; ++i) {
        g_archives[i] = (g_folder / (std::string(names[i]) + ".zip")).string();
        const std::string command =
            "cd '" + (g_folder / names[i]).string() + "' && zip -q -r '" + g_archives[i] + "' .";
        if (std::system(command.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

struct Totals {
    int64_t members = 0;
    int64_t bytes = 0;
    uint64_t sum = 0;  // order-dependent checksum of everything read
};

void Account(Totals& totals, const uint8_t* data, size_t size) {
    totals.bytes += static_cast<int64_t>(size);
    for (size_t i = 0; i < size; i += 4096) {
        totals.sum = totals.sum * 31 + data[i];
    }
}

Totals ReadOurs(const std::string& path, std::vector<uint8_t>& piece) {
    Totals totals;
    GfZipArchive zip;
    if (!zip.Open(path.c_str())) {
        return totals;
    }
    for (int32_t i = 0; i < zip.GetEntryCount(); ++i) {
        GfRef<GfFile_r> member = zip.OpenEntry(i);
        if (!member) {
            continue;
        }
        ++totals.members;
        int32_t got;
        while ((got = member->Read(piece.data(), static_cast<int32_t>(piece.size()))) > 0) {
            Account(totals, piece.data(), static_cast<size_t>(got));
        }
    }
    return totals;
}

Totals ExtractOurs(const std::string& path, std::vector<uint8_t>& whole) {
    Totals totals;
    GfZipArchive zip;
    if (!zip.Open(path.c_str())) {
        return totals;
    }
    for (int32_t i = 0; i < zip.GetEntryCount(); ++i) {
        GfZipEntry entry;
        zip.GetEntry(i, &entry);
        if (whole.size() < entry.uncompressedSize) {
            whole.resize(entry.uncompressedSize);
        }
        if (zip.Extract(i, whole.data(), entry.uncompressedSize)) {
            ++totals.members;
            Account(totals, whole.data(), entry.uncompressedSize);
        }
    }
    return totals;
}

Totals ReadTheirs(const std::string& path, std::vector<uint8_t>& piece) {
    Totals totals;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        return totals;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_file_t* member = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (member == nullptr) {
            continue;
        }
        ++totals.members;
        zip_int64_t got;
        while ((got = zip_fread(member, piece.data(), piece.size())) > 0) {
            Account(totals, piece.data(), static_cast<size_t>(got));
        }
        zip_fclose(member);
    }
    zip_close(zip);
    return totals;
}

template <Totals (*Reader)(const std::string&, std::vector<uint8_t>&)>
void BM_Read(benchmark::State& state, int archive) {
    std::vector<uint8_t> buffer(kPieceBytes);
    int64_t bytes = 0;
    for (auto _ : state) {
        Totals totals = Reader(g_archives[archive], buffer);
        benchmark::DoNotOptimize(totals.sum);
        bytes += totals.bytes;
    }
    state.SetBytesProcessed(bytes);
}

void BM_GfZipStreams(benchmark::State& state, int archive) {
    BM_Read<ReadOurs>(state, archive);
}
void BM_GfZipExtract(benchmark::State& state, int archive) {
    BM_Read<ExtractOurs>(state, archive);
}
void BM_Libzip(benchmark::State& state, int archive) {
    BM_Read<ReadTheirs>(state, archive);
}

void BM_GfZipOpen(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GfZipArchive zip;
        if (!zip.Open(g_manyArchives[which].c_str()) ||
            zip.GetEntryCount() != kManyMembers[which]) {
            state.SkipWithError("the archive did not open whole");
            break;
        }
        benchmark::DoNotOptimize(zip.GetEntryCount());
    }
    state.SetLabel(std::to_string(kManyMembers[which]) + " members");
}

BENCHMARK(BM_GfZipOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GfZipStreams, small, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GfZipExtract, small, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libzip, small, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GfZipStreams, large, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GfZipExtract, large, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libzip, large, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!MakeArchives()) {
        std::fprintf(stderr, "zip_bench: could not make the archives (is zip installed?)\n");
        return 1;
    }

    // Both readers must see the same bytes before their times mean anything.
    int status = 0;
    for (int i = 0; i < 2 && status == 0; ++i) {
        std::vector<uint8_t> a(kPieceBytes), b, c(kPieceBytes);
        const Totals ours = ReadOurs(g_archives[i], a);
        const Totals extracted = ExtractOurs(g_archives[i], b);
        const Totals theirs = ReadTheirs(g_archives[i], c);
        std::printf("%s: %lld members, %lld bytes\n", g_archives[i].c_str(),
                    static_cast<long long>(theirs.members), static_cast<long long>(theirs.bytes));
        if (ours.members != theirs.members || ours.bytes != theirs.bytes ||
            ours.sum != theirs.sum || extracted.sum != theirs.sum || theirs.bytes == 0) {
            std::fprintf(stderr, "zip_bench: the readers disagree on %s\n", g_archives[i].c_str());
            status = 1;
        }
    }
    if (status == 0) {
        GfBenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const char* archive : {"small", "large"}) {
            const std::string theirs = std::string("BM_Libzip/") + archive;
            reporter.PrintRatio(std::string("BM_GfZipStreams/") + archive, theirs);
            reporter.PrintRatio(std::string("BM_GfZipExtract/") + archive, theirs);
        }
        // Linear growth: about as many times longer as there are times more members.
        reporter.PrintRatio("BM_GfZipOpen/1", "BM_GfZipOpen/0");
        std::printf("member ratio 65535 / 6000: %.2f\n", 65535.0 / 6000.0);
    }
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return status;
}
