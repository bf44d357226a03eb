// Every shipped level loads, fits its folder, keeps every rule and has exactly one solution.
#include "tools/levelgen/levelkit/level_audit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "tools/levelgen/levelkit/level.h"
#include "tools/levelgen/levelkit/level_check.h"

namespace levelkit {
namespace {

// Audits the level files under GF_LEVELS_DIR and pins the bytes of the smaller folders. One
// generated list of paths feeds both jobs: the audit shares it among a pool of threads and reports
// after joining them, while the digest walks it in order, so the pinned values depend on the
// list's order too. Two small levels written in the tests then show that the audit does refuse bad
// input.
struct Shipped {
    std::string path;
    std::string folder;
    int index;
};

// Paths are built by rule, not by listing folders, so a file that is gone still has an entry and
// gets reported. 30 tutorial levels and 8 folders of 60 make 510 entries, numbered from 0.
std::vector<Shipped> ShippedLevels() {
    std::vector<Shipped> out;
    const char* folders[] = {"tutorial", "8x8",   "9x9",   "10x10", "12x12",
                             "14x14",    "16x16", "18x18", "20x20"};
    for (const char* folder : folders) {
        const int count = std::string(folder) == "tutorial" ? 30 : 60;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "/level%02d.txt", i);
            out.push_back({std::string(GF_LEVELS_DIR) + "/" + folder + name, folder, i});
        }
    }
    return out;
}

TEST(LevelkitAudit, EveryShippedLevelIsSoundAndUnique) {
    const auto levels = ShippedLevels();
    // Sized before the threads start: each thread writes only the slots whose index it drew, so no
    // lock is needed.
    std::vector<std::vector<std::string>> verdicts(levels.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0; without the floor of 1 no thread would run, every verdict
    // would stay empty and the test would pass unaudited.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&]() {
            for (size_t i = next++; i < levels.size(); i = next++) {
                std::string text;
                if (!ReadTextFile(levels[i].path, &text)) {
                    verdicts[i] = {"missing"};
                    continue;
                }
                verdicts[i] = AuditLevelText(text, ShippedSide(levels[i].folder, levels[i].index));
            }
        });
    }
    // The threads use this function's locals by reference, and the verdicts are complete only once
    // all have ended.
    for (auto& th : pool) {
        th.join();
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        for (const auto& line : verdicts[i]) {
            ADD_FAILURE() << levels[i].path << ": " << line;
        }
    }
}

// FNV-1a over a folder's level files in order of play.
uint64_t FolderDigest(const std::vector<Shipped>& levels, const std::string& folder) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const Shipped& level : levels) {
        if (level.folder != folder) {
            continue;
        }
        std::string text;
        EXPECT_TRUE(ReadTextFile(level.path, &text)) << level.path;
        // Unsigned, because a negative char would be sign-extended and flip the upper bits of the
        // hash as well.
        for (unsigned char c : text) {
            hash = (hash ^ c) * 0x100000001b3ull;
        }
    }
    return hash;
}

// Saved progress is indexed by level number: once shipped, these folders must not change when
// the generator is tuned for the big boards.
TEST(LevelkitAudit, KeepsTheTutorialAndSmallBoardsAsShipped) {
    const struct {
        const char* folder;
        uint64_t digest;
    } pinned[] = {
        {"tutorial", 0x86e7c0a0889ff2f1ull}, {"8x8", 0xb06238418f075f70ull},
        {"9x9", 0x415b9df51b3044baull},      {"10x10", 0xa7f1324ac8ed4388ull},
        {"12x12", 0xb08177f53dea20c6ull},
    };
    const auto levels = ShippedLevels();
    for (const auto& p : pinned) {
        EXPECT_EQ(FolderDigest(levels, p.folder), p.digest)
            << p.folder << " changed: 0x" << std::hex << FolderDigest(levels, p.folder);
    }
}

TEST(LevelkitAudit, RefusesOtherLineEnds) {
    const std::string lfcr =
        "{(3,3),3}\n\r{3,(0,0)(1,0)(2,0)}\n\r{3,(0,1)(1,1)(2,1)}\n\r"
        "{3,(0,2)(1,2)(2,2)}\n\r{0}\n\r";
    EXPECT_TRUE(AuditLevelText(lfcr, 3).empty());
    std::string crlf = lfcr;
    // Swaps each pair in place, leaving all else alone, so the line ends are the only reason left
    // for a refusal.
    for (size_t i = 0; i + 1 < crlf.size(); ++i) {
        if (crlf[i] == '\n' && crlf[i + 1] == '\r') {
            crlf[i] = '\r';
            crlf[i + 1] = '\n';
        }
    }
    EXPECT_FALSE(AuditLevelText(crlf, 3).empty());
}

TEST(LevelkitAudit, RefusesALevelWithTwoSolutions) {
    const std::string snake =
        "{(3,3),1}\n\r{9,(0,0)(1,0)(2,0)(2,1)(1,1)(0,1)(0,2)(1,2)(2,2)}\n\r{0}\n\r";
    // The column snake, down x=0, up x=1 and down x=2, joins the same two dots and fills the board
    // too. No other rule is broken, hence exactly one line.
    const auto verdict = AuditLevelText(snake, 3);
    ASSERT_EQ(verdict.size(), 1u);
    EXPECT_NE(verdict[0].find("second solution"), std::string::npos) << verdict[0];
}

}  // namespace
}  // namespace levelkit
