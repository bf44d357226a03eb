// levelgen: makes the game's levels, re-checks a level tree, or draws a level to PNG.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelgen/level_generator.h"
#include "tools/levelgen/level_render.h"
#include "tools/levelgen/levelkit/level.h"
#include "tools/levelgen/levelkit/level_audit.h"
#include "tools/levelgen/levelkit/level_check.h"
#include "tools/levelgen/levelkit/level_prover.h"
#include "tools/levelgen/levelkit/level_stats.h"

namespace {

namespace fs = std::filesystem;
using levelgen::LevelProfile;
using levelkit::Level;

// Plans levels as independent jobs, generates them on a thread pool, then sorts them and writes
// them as text files; other modes audit a tree of such files, print its figures, draw one level or
// prove one level unique. main reads all options first and then runs one mode, looking for them in
// the order prove, png, stats, check, out. When generating, each job's profile and seed are fixed
// before the threads start, a worker fills only its own job, and files are written only after
// every job has succeeded. The exit code is 0 for success, 1 for a failure or a bad level and 2
// for wrong usage.
constexpr uint64_t kSeed = 0x4C6576656C733031ull;  // fixed: the same levels on every run
constexpr int kEpisodeLevels = 60;
constexpr int kTutorialLevels = 30;
constexpr int kLongPathSide = 14;  // from this side on, levels are made with few, long paths

struct Episode {
    const char* folder;
    int side;
    int easyPairs;  // pairs of the first cover for the first level
    int hardPairs;  // and for the last
};

// An entry's position plus one goes into the seeds of its levels, so moving an entry or inserting
// one before it changes the levels of every folder that shifts. The loop in PlanJobs has the count
// 8 written out and must follow the size of this table.
constexpr Episode kEpisodes[] = {
    {"8x8", 8, 10, 5},     {"9x9", 9, 11, 6},     {"10x10", 10, 12, 7},  {"12x12", 12, 16, 9},
    {"14x14", 14, 18, 11}, {"16x16", 16, 20, 13}, {"18x18", 18, 22, 15}, {"20x20", 20, 24, 16},
};

// Plan and result of one level: PlanJobs fills in the fields down to seed, and the one worker that
// takes the job fills in the rest. The results are read without a lock, but only after RunParallel
// has joined its threads.
struct Job {
    std::string folder;
    int index = 0;  // candidate number within its folder
    int group = 0;  // candidates of one group are sorted by difficulty among themselves
    LevelProfile profile;
    uint64_t seed = 0;
    bool ok = false;
    Level level;
    levelgen::LevelStats stats;
    double seconds = 0;
    double cpuSeconds = 0;  // of its thread: unlike seconds, not stretched by a busy machine
    double endedAt = 0;     // seconds from the start of the run
};

// Folds b into a and scrambles the bits; unsigned overflow simply wraps. For a fixed a each step
// can be undone, so different b give different results, and no two levels of one folder share a
// seed.
uint64_t Mix(uint64_t a, uint64_t b) {
    uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives a at t = 0 and b at t = 1, and b may be the smaller one. It rounds to the nearest whole
// number, halves away from zero: from 10 to 5 at t = 0.5 is 7.5, which gives 8.
int Lerp(int a, int b, double t) {
    return static_cast<int>(std::lround(a + (b - a) * t));
}

// The tutorial brings in walls, then bridges, then tubes, on boards that grow.
LevelProfile TutorialProfile(int i, int* group) {
    LevelProfile p;
    // The side is looked up by candidate index here but by file number in Check. Generate
    // renumbers levels only within a group, so the two agree as long as a group keeps to one side.
    p.side = levelkit::ShippedSide("tutorial", i);
    // The groups are unbroken index ranges in rising order (0, 1, 2-4, 5-9, 10-14, 15-19, 20-29),
    // so sorting by group first leaves each range in its own place among the files.
    if (i == 0) {
        *group = 0;
        p.maxPairs = 3;
        p.startPairs = 2;
    } else if (i == 1) {
        *group = 1;
        p.maxPairs = 4;
        p.startPairs = 3;
    } else if (i < 5) {
        *group = 2;
        p.maxPairs = 6;
        p.startPairs = 4;
    } else if (i < 10) {
        *group = 3;
        p.maxPairs = 6;
        p.startPairs = 4;
        // Whole-number division makes steps: 1 wall for levels 5 and 6, 2 for 7 and 8, 3 for 9.
        p.walls = 1 + (i - 5) / 2;
    } else if (i < 15) {
        *group = 4;
        p.maxPairs = 8;
        p.startPairs = 5;
        p.bridges = 1;
        p.walls = (i - 10) / 2;
    } else if (i < 20) {
        *group = 5;
        p.maxPairs = 8;
        p.startPairs = 5;
        // One tube for levels 15 to 17 and two for 18 and 19; the walls below step at the same
        // point, from 0 to 1.
        p.tubes = 1 + (i - 15) / 3;
        p.tubeBudget = p.tubes;
        p.walls = (i - 15) / 3;
    } else {
        *group = 6;
        p.maxPairs = 12;
        p.startPairs = 7;
        // The objects take turns: level 20 asks for a tube, 21 for three walls, 22 for a bridge,
        // and so on. From 27 on the bridge stays and from 28 the tube too, so 27 has walls and a
        // bridge, and 28 and 29 have a bridge and a tube.
        p.walls = (i % 3 == 0) ? 3 : 0;
        p.bridges = (i % 3 == 1 || i >= 27) ? 1 : 0;
        p.tubes = (i % 3 == 2 || i >= 28) ? 1 : 0;
        p.tubeBudget = 1;
        p.mergeTries = (i - 20) * 2;
    }
    return p;
}

// Builds the profile of candidate i step by step, and later steps replace earlier ones: the block
// for long paths sets maxPairs and mergeTries anew, so it has to come after the general values.
LevelProfile EpisodeProfile(const Episode& e, int i) {
    LevelProfile p;
    // Runs from 0 at the first level to 1 at the last, hence the division by one less than the
    // count. Squaring it for the joins below 14x14 keeps early levels easy: t = 0.5 gives 104
    // tries, where a straight line from 5 to 400 would give 203.
    const double t = static_cast<double>(i) / (kEpisodeLevels - 1);
    p.side = e.side;
    p.maxPairs =
        e.side <= levelkit::kSmallBoardSide ? levelkit::kMaxPairsSmall : levelkit::kMaxPairs;
    p.startPairs = Lerp(e.easyPairs, e.hardPairs, t);
    // Big boards need the joins just to keep within the palette.
    p.mergeTries =
        e.side >= 16 ? Lerp(60, 240, t) : Lerp(e.side >= 14 ? 8 * e.side : 5, 400, t * t);
    p.mutateChance = e.side >= 14 ? 0.85 : 0.6;
    if (e.side >= kLongPathSide) {
        // Few pairs on big boards: a unique level first, then joins best first.
        p.targetPairs = Lerp(e.side + 2, e.side - 3, t);
        // A level that ends above it is made again from a new cover; on 20x20 the joins stop
        // short of the target most often, so the limit is tighter there (a cover is still
        // given up only above 33 pairs).
        p.maxPairs = e.side + 4;
        if (e.side >= 20) {
            p.maxPairs = e.side + 1;
            p.abandonPairs = (e.side + 2) * 3 / 2;
        }
        // This matters on side 20 only: the target starts at 22 while the limit is 21, so
        // candidates 0 to 5 are cut to 21. On sides 14 to 18 the limit of side + 4 lies above the
        // highest target, side + 2.
        p.targetPairs = std::min(p.targetPairs, p.maxPairs);  // the joins must reach the limit
        p.mergeTries = 40;  // joins proved one at a time once the level is unique
        p.windows = true;
        if (e.side >= 18) {
            // Proofs get slow with few pairs: walls and tubes where a proof runs out of budget,
            // a few mends of a join the proof refutes, and a larger budget.
            p.wallBudget = e.side - 6;
            p.tubeMends = 3;
            p.joinMends = 3;
            p.conflictBudget = 10000;
            p.proofBudget = 30000;
        }
    }
    // Objects now and then, not everywhere.
    if (i % 5 == 2) {
        // Candidates 2, 7 and 12 ask for 4, 3 and 2 walls, and the pattern repeats every 15
        // candidates.
        p.walls = 2 + i % 3;
    }
    // The periods 5, 6 and 7 share no factor, so objects seldom meet. Among 60 candidates, 27 and
    // 57 get walls and bridges, 12 and 47 walls and a tube, 33 bridges and a tube, and none gets
    // all three.
    if (i % 6 == 3) {
        p.bridges = e.side >= 14 ? 2 : 1;
    }
    if (i % 7 == 5) {
        p.tubes = 1;
        p.tubeBudget = 2;
    }
    return p;
}

// Lists the candidates of the folder named by only, or of all folders when it is empty; a name
// that matches no folder gives an empty list. The tutorial comes first and the boards follow in
// rising size, which Generate relies on when it takes the jobs from the back. limit thins out the
// episode folders but not the tutorial.
std::vector<Job> PlanJobs(const std::string& only, int limit) {
    std::vector<Job> jobs;
    if (only.empty() || only == "tutorial") {
        for (int i = 0; i < kTutorialLevels; ++i) {
            Job job;
            job.folder = "tutorial";
            job.index = i;
            job.profile = TutorialProfile(i, &job.group);
            // The tutorial mixes in 0 and the episodes 1 to 8. The seed depends on folder and
            // index alone, so a level gets the same seed when only a part of the folders is made.
            job.seed = Mix(Mix(kSeed, 0), static_cast<uint64_t>(i));
            jobs.push_back(job);
        }
    }
    for (int e = 0; e < 8; ++e) {
        if (!only.empty() && only != kEpisodes[e].folder) {
            continue;
        }
        for (int i = 0; i < kEpisodeLevels; ++i) {
            if (limit > 0 && i % (kEpisodeLevels / limit) != 0) {
                continue;  // a sample of the folder, for trying out profiles
            }
            Job job;
            job.folder = kEpisodes[e].folder;
            job.index = i;
            job.profile = EpisodeProfile(kEpisodes[e], i);
            job.seed = Mix(Mix(kSeed, static_cast<uint64_t>(e + 1)), static_cast<uint64_t>(i));
            jobs.push_back(job);
        }
    }
    return jobs;
}

// Runs fn(i) for every i on a pool of threads; results go to their own slots, so the outcome
// never depends on scheduling.
template <typename Fn>
void RunParallel(size_t count, unsigned threads, Fn fn) {
    // The post-increment of the atomic hands out each index exactly once, in rising order; a
    // worker stops at the first index past the end.
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        // Capturing by reference works because the joins below finish before next and fn go out of
        // scope. fn runs on several threads at once, so it must lock whatever it shares, and an
        // exception leaving it would end the program.
        pool.emplace_back([&]() {
            for (size_t i = next++; i < count; i = next++) {
                fn(i);
            }
        });
    }
    for (auto& th : pool) {
        th.join();
    }
}

// hardware_concurrency may return 0 when it cannot tell, and RunParallel with 0 threads would run
// nothing at all.
unsigned DefaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 4 : n;
}

// Reads the clock of the calling thread, so a difference of two readings means something only if
// both are taken on the same thread, as in Generate's worker.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Index 7 gives level07.txt. Check reads the index back from exactly two digits, and the padding
// makes the names sort by number.
std::string LevelFileName(int index) {
    char name[32];
    std::snprintf(name, sizeof(name), "level%02d.txt", index);
    return name;
}

// A folder added to kEpisodes must be added here too, or Stats and the search for missing levels
// in Check pass over it.
constexpr const char* kFolders[] = {"tutorial", "8x8",   "9x9",   "10x10", "12x12",
                                    "14x14",    "16x16", "18x18", "20x20"};

// The column widths are those of PrintFigures, so the two must change together; the percentage
// there is 8 wide plus its sign, which makes the 9 used here.
void PrintFiguresHeader() {
    std::printf("%-8s %6s %6s %5s %9s %9s %4s %4s %5s\n", "folder", "pairs", "range", "mean",
                "path len", "long path", "brdg", "tube", "walls");
}

void PrintFigures(const std::string& folder, const std::vector<Level>& levels) {
    const levelkit::LevelSetFigures f = levelkit::FiguresOf(levels);
    char pairs[32];
    char range[32];
    // The order of levels matters for this column: it shows the first and last level and may fall,
    // as in 10-5, while the range below runs from lowest to highest.
    std::snprintf(pairs, sizeof(pairs), "%d-%d", f.firstPairs, f.lastPairs);
    std::snprintf(range, sizeof(range), "%d-%d", f.minPairs, f.maxPairs);
    std::printf("%-8s %6s %6s %5.1f %9.1f %8.0f%% %4d %4d %5d\n", folder.c_str(), pairs, range,
                f.meanPairs, f.meanPathCells, 100.0 * f.longPathShare, f.bridges, f.tubes, f.walls);
}

// Makes all levels in memory before it touches the disk, so one failed job leaves the files
// already in outDir as they were. A failed write, by contrast, stops at once and leaves the files
// written before it in place.
int Generate(const std::string& outDir, const std::string& only, int limit, unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Job> jobs = PlanJobs(only, limit);
    std::mutex printLock;
    std::atomic<int> done{0};
    std::printf("levelgen: %zu levels on %u threads\n", jobs.size(), threads);
    std::fflush(stdout);
    RunParallel(jobs.size(), threads, [&](size_t order) {
        // The big boards take longest: start them first so no thread is left with a long tail.
        Job& job = jobs[jobs.size() - 1 - order];
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuSeconds();
        job.ok = levelgen::GenerateLevel(job.profile, job.seed, &job.level, &job.stats);
        job.seconds = Since(t0);
        job.cpuSeconds = ThreadCpuSeconds() - cpu0;
        job.endedAt = Since(start);
        // Taken only once the level is made, so threads wait for each other just to print. The
        // counter goes up under the lock as well, which keeps the printed numbers in order.
        std::lock_guard<std::mutex> lock(printLock);
        std::printf(
            "[%3d/%zu] %-8s #%02d %s %2zu pairs, %zu objects, score %5.2f, %d tries, "
            "%d solver calls, %.1f s\n",
            ++done, jobs.size(), job.folder.c_str(), job.index, job.ok ? "ok  " : "FAIL",
            job.level.pairs.size(), job.level.objects.size(), job.stats.score, job.stats.attempts,
            job.stats.solverCalls, job.seconds);
        std::fflush(stdout);
    });
    bool failed = false;
    for (const Job& job : jobs) {
        failed = failed || !job.ok;
    }
    if (failed) {
        std::printf("levelgen: some levels could not be made; nothing written\n");
        return 1;
    }
    // Within a folder (and a tutorial group) levels go from easy to hard.
    std::vector<std::string> folders;
    for (const Job& job : jobs) {
        // Keeps folders in the order of their jobs; sorting by name would put 10x10 before 8x8.
        if (std::find(folders.begin(), folders.end(), job.folder) == folders.end()) {
            folders.push_back(job.folder);
        }
    }
    // Collected while writing so the tables can be printed after the last folder. seconds adds up
    // the CPU time of the folder's jobs, and endedAt is when the last of them finished.
    struct Summary {
        std::string folder;
        std::vector<Level> levels;
        std::string counts;
        double seconds;
        double endedAt;
    };
    std::vector<Summary> summary;
    for (const std::string& folder : folders) {
        std::vector<const Job*> list;
        for (const Job& job : jobs) {
            if (job.folder == folder) {
                list.push_back(&job);
            }
        }
        // Comparing groups first keeps the tutorial's blocks apart; episode jobs all stay in group
        // 0, so there the score alone decides. The stable sort leaves equal scores in candidate
        // order, so ties do not change from run to run.
        std::stable_sort(list.begin(), list.end(), [](const Job* a, const Job* b) {
            if (a->group != b->group) {
                return a->group < b->group;
            }
            return a->stats.score < b->stats.score;
        });
        const fs::path dir = fs::path(outDir) / folder;
        std::error_code ec;
        // A folder that already exists is no error here, and one that cannot be made shows up as a
        // failed write below.
        fs::create_directories(dir, ec);
        std::vector<Level> levels;
        std::string counts;
        double seconds = 0;
        double endedAt = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            // The file number is the place after sorting, not the candidate's index: a sample of
            // 10 takes candidates 0, 6, 12 and so on, and writes level00 to level09.
            const Level& level = list[i]->level;
            if (!levelkit::WriteTextFile((dir / LevelFileName(static_cast<int>(i))).string(),
                                         levelkit::FormatLevel(level))) {
                std::printf("levelgen: cannot write %s\n",
                            (dir / LevelFileName(static_cast<int>(i))).c_str());
                return 1;
            }
            levels.push_back(level);
            counts += (i ? " " : "") + std::to_string(level.pairs.size());
            seconds += list[i]->cpuSeconds;
            endedAt = std::max(endedAt, list[i]->endedAt);
        }
        summary.push_back({folder, levels, counts, seconds, endedAt});
    }
    PrintFiguresHeader();
    for (const auto& s : summary) {
        PrintFigures(s.folder, s.levels);
    }
    // CPU time is what one free core would take, and the share of eight; the wall time the folder
    // was done after depends on the threads and on what else the machine runs.
    for (const auto& s : summary) {
        std::printf("%-8s %.1f s CPU (%.1f s on 8 cores), done after %.1f s; pairs: %s\n",
                    s.folder.c_str(), s.seconds, s.seconds / 8, s.endedAt, s.counts.c_str());
    }
    std::printf("levelgen: done in %.1f s\n", Since(start));
    return 0;
}

// The figures of every shipped folder under root: pairs of the first and last level, their
// range and mean, the mean path length and the share of path cells on paths a side long.
int Stats(const std::string& root) {
    PrintFiguresHeader();
    for (const char* folder : kFolders) {
        const int count = std::strcmp(folder, "tutorial") == 0 ? kTutorialLevels : kEpisodeLevels;
        std::vector<Level> levels;
        for (int i = 0; i < count; ++i) {
            std::string text;
            Level level;
            std::string error;
            const fs::path path = fs::path(root) / folder / LevelFileName(i);
            // The first file that cannot be read ends the folder, so levels after a gap are not
            // counted, and a folder that is absent gets no row. A file that is read but does not
            // parse ends the whole run instead.
            if (!levelkit::ReadTextFile(path.string(), &text)) {
                break;
            }
            if (!levelkit::ParseLevel(text, &level, &error)) {
                std::printf("levelgen: cannot read level %s %s\n", path.c_str(), error.c_str());
                return 1;
            }
            levels.push_back(level);
        }
        if (!levels.empty()) {
            PrintFigures(folder, levels);
        }
    }
    return 0;
}

// Audits every .txt file below root at any depth and looks for gaps in the shipped folders.
// Missing files and files with complaints count alike as bad, and a single one makes the result 1.
int Check(const std::string& root, unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<fs::path> files;
    std::vector<std::string> missing;
    std::error_code ec;
    // The forms that take ec report an error instead of throwing. An error ends the walk, and the
    // test after the loop then fails the whole check rather than passing a partial list.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".txt") {
            files.push_back(it->path());
        }
    }
    if (ec) {
        std::printf("levelgen: cannot read %s\n", root.c_str());
        return 1;
    }
    // The directory walk has no set order; sorting makes the report come out the same each time.
    std::sort(files.begin(), files.end());
    // A shipped folder must hold every level the game opens.
    for (const char* folder : kFolders) {
        const fs::path dir = fs::path(root) / folder;
        // An absent folder is not counted as missing, so a tree made with --only can be checked as
        // well.
        if (!fs::is_directory(dir)) {
            continue;
        }
        const int count = std::strcmp(folder, "tutorial") == 0 ? kTutorialLevels : kEpisodeLevels;
        for (int i = 0; i < count; ++i) {
            if (!fs::exists(dir / LevelFileName(i))) {
                missing.push_back((dir / LevelFileName(i)).string());
            }
        }
    }
    // Sized before the threads start, so each worker writes to its own element and needs no lock.
    // A list that stays empty means the level has no complaints.
    std::vector<std::vector<std::string>> verdicts(files.size());
    RunParallel(files.size(), threads, [&](size_t i) {
        const std::string folder = files[i].parent_path().filename().string();
        const std::string stem = files[i].stem().string();
        // Stays -1 unless the name is "level" and exactly two digits: level07 gives 7, while
        // level7 and level007 do not match. The digit tests also keep stoi from throwing, and the
        // casts are needed because isdigit is undefined for negative char values.
        int index = -1;
        if (stem.size() == 7 && stem.compare(0, 5, "level") == 0 &&
            std::isdigit(static_cast<unsigned char>(stem[5])) &&
            std::isdigit(static_cast<unsigned char>(stem[6]))) {
            index = std::stoi(stem.substr(5));
        }
        std::string text;
        if (!levelkit::ReadTextFile(files[i].string(), &text)) {
            verdicts[i] = {"cannot be read"};
            return;
        }
        verdicts[i] = levelkit::AuditLevelText(text, levelkit::ShippedSide(folder, index));
    });
    int bad = 0;
    for (const std::string& m : missing) {
        std::printf("BAD %s: missing\n", m.c_str());
        ++bad;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (verdicts[i].empty()) {
            continue;
        }
        ++bad;
        std::string line;
        for (const auto& v : verdicts[i]) {
            line += (line.empty() ? "" : "; ") + v;
        }
        std::printf("BAD %s: %s\n", files[i].c_str(), line.c_str());
    }
    std::printf("levelgen: checked %zu levels, %d bad, %.1f s\n", files.size(), bad, Since(start));
    return bad == 0 ? 0 : 1;
}

int Png(const std::string& levelPath, const std::string& outPath) {
    std::string text;
    Level level;
    std::string error;
    // Parsing is tried only if the file could be read, so error has text only when the parser was
    // reached.
    if (!levelkit::ReadTextFile(levelPath, &text) || !levelkit::ParseLevel(text, &level, &error)) {
        std::printf("levelgen: cannot read level %s %s\n", levelPath.c_str(), error.c_str());
        return 1;
    }
    // Aims at about 600 for the longer side but keeps a cell at 36 or more: 8x8 gets 75, while
    // 20x20 would get 30 and is raised to 36, which makes 720.
    const int cell = std::max(36, 600 / std::max(level.width, level.height));
    if (!levelgen::RenderLevelPng(level, outPath, cell)) {
        std::printf("levelgen: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

void Usage() {
    std::printf(
        "usage: levelgen --out <dir> [--only <folder>] [--threads N]\n"
        "       levelgen --check <dir> [--threads N]\n"
        "       levelgen --stats <dir>\n"
        "       levelgen --png <level file> <out.png>\n"
        "       levelgen --prove <level file>\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, check, only, pngIn, pngOut, prove, stats;
    unsigned threads = DefaultThreads();
    int limit = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value so that the loop does not take it for an option; the bound check
        // keeps it from reading beyond the last argument.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--out") {
            out = value();
        } else if (arg == "--check") {
            check = value();
        } else if (arg == "--stats") {
            stats = value();
        } else if (arg == "--only") {
            only = value();
        } else if (arg == "--sample") {
            limit = std::atoi(value().c_str());
        } else if (arg == "--threads") {
            // atoi gives 0 for text that is not a number, and 0 threads would do no work. The
            // maximum is taken before the cast, since a negative number would turn into a huge
            // unsigned one.
            threads = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
        } else if (arg == "--prove") {
            prove = value();
        } else if (arg == "--png") {
            pngIn = value();
            pngOut = value();
        } else {
            Usage();
            return 2;
        }
    }
    if (!prove.empty()) {
        std::string text;
        Level level;
        std::string error;
        if (!levelkit::ReadTextFile(prove, &text) || !levelkit::ParseLevel(text, &level, &error)) {
            std::printf("levelgen: cannot read level %s\n", prove.c_str());
            return 1;
        }
        const auto t0 = std::chrono::steady_clock::now();
        // No budget is passed, so the default of -1 lets the solver search without bound, however
        // long that takes.
        const auto result = levelkit::ProveUnique(level);
        std::string differ;
        for (size_t p = 0; p < result.other.size() && p < level.pairs.size(); ++p) {
            // Paths are compared cell by cell in order, so a path that covers the same cells in
            // another order is listed too.
            if (result.other[p] != level.pairs[p]) {
                differ += " " + std::to_string(p);
            }
        }
        std::printf("%s: %s, %d solver calls, %.2f s%s%s\n", prove.c_str(),
                    levelkit::ProofStatusName(result.status), result.solverCalls, Since(t0),
                    differ.empty() ? "" : "; pairs that differ:", differ.c_str());
        if (result.status == levelkit::ProofStatus::Multiple) {
            // Both solutions side by side, a letter per pair, so the difference shows.
            auto grid = [&](const std::vector<std::vector<levelkit::Cell>>& paths) {
                // Cells that no path covers, walls among them, keep the '#'. A bridge cell lies on
                // two paths and shows the letter of the later pair.
                std::vector<std::string> rows(level.height, std::string(level.width, '#'));
                for (size_t p = 0; p < paths.size(); ++p) {
                    for (const auto& c : paths[p]) {
                        // Pairs 0 to 25 give a to z, and pair 26 goes on with A.
                        rows[c.y][c.x] = static_cast<char>(p < 26 ? 'a' + p : 'A' + p - 26);
                    }
                    // The dots come from the level for both grids, as a second solution joins the
                    // same dots. They are raised to capitals after the path's letters are set,
                    // which would otherwise overwrite them.
                    for (const auto* c : {&level.pairs[p].front(), &level.pairs[p].back()}) {
                        rows[c->y][c->x] = static_cast<char>(std::toupper(rows[c->y][c->x]));
                    }
                }
                return rows;
            };
            const auto a = grid(level.pairs);
            const auto b = grid(result.other);
            for (int y = 0; y < level.height; ++y) {
                std::printf("  %s   %s\n", a[y].c_str(), b[y].c_str());
            }
        }
        return result.status == levelkit::ProofStatus::Unique ? 0 : 1;
    }
    if (!pngIn.empty() && !pngOut.empty()) {
        return Png(pngIn, pngOut);
    }
    if (!stats.empty()) {
        return Stats(stats);
    }
    if (!check.empty()) {
        return Check(check, threads);
    }
    // Only this mode uses --only and --sample; --threads also applies to --check.
    if (!out.empty()) {
        return Generate(out, only, limit, threads);
    }
    Usage();
    return 2;
}
