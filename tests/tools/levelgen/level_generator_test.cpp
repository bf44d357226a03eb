// The generator's few-long-paths method: sound, unique, within its pair target, repeatable.
#include "tools/levelgen/level_generator.h"

#include <gtest/gtest.h>

#include "tools/levelgen/levelkit/level_check.h"
#include "tools/levelgen/levelkit/level_prover.h"

namespace levelgen {
namespace {

// Runs GenerateLevel on three 10x10 profiles and judges each result with the separate checker and
// prover. LongPaths supplies the common base, which the cases alter by adding objects or shrinking
// budgets. For side 10 it gives 14 start pairs, a target of 8 and a maximum of 12; only the
// maximum is asserted.
LevelProfile LongPaths(int side) {
    LevelProfile p;
    p.side = side;
    p.maxPairs = side + 2;
    p.startPairs = side + 4;
    p.targetPairs = side - 2;
    p.mergeTries = 4;
    p.windows = true;
    p.mutateChance = 0.85;
    return p;
}

TEST(LevelgenGenerator, MakesUniqueLevelsOfFewLongPaths) {
    const struct {
        const char* name;
        LevelProfile profile;
    } cases[] = {
        {"plain", LongPaths(10)},
        {"objects",
         [] {
             // Called on the spot, so the case differs from the plain one only in the fields set
             // here.
             LevelProfile p = LongPaths(10);
             p.walls = 2;
             p.bridges = 1;
             p.tubes = 1;
             p.tubeBudget = 2;
             return p;
         }()},
        // Budgets this small run out: tubes and reshapes mend the proofs and the joins.
        {"mends",
         [] {
             LevelProfile p = LongPaths(10);
             p.wallBudget = 3;
             p.tubeMends = 3;
             p.joinMends = 3;
             p.conflictBudget = 40;
             p.proofBudget = 150;
             return p;
         }()},
    };
    for (const auto& c : cases) {
        levelkit::Level level;
        LevelStats stats;
        // Ends the whole test on failure, so the later cases do not run and no check reads a level
        // that was not made.
        ASSERT_TRUE(GenerateLevel(c.profile, 7, &level, &stats)) << c.name;
        EXPECT_TRUE(levelkit::CheckLevel(level, c.profile.side).empty()) << c.name;
        // Needed besides CheckLevel, which looks at the stored paths alone and accepts a level
        // that has a second solution.
        EXPECT_EQ(levelkit::ProveUnique(level).status, levelkit::ProofStatus::Unique) << c.name;
        EXPECT_LE(static_cast<int>(level.pairs.size()), c.profile.maxPairs) << c.name;
        int bridges = 0;
        int tubes = 0;
        for (const auto& o : level.objects) {
            bridges += o.kind == levelkit::ObjectKind::Bridge ? 1 : 0;
            tubes += o.kind == levelkit::ObjectKind::TubeH || o.kind == levelkit::ObjectKind::TubeV
                         ? 1
                         : 0;
        }
        EXPECT_GE(bridges, c.profile.bridges) << c.name;
        EXPECT_GE(tubes, c.profile.tubes) << c.name;
        // Tubes get an upper bound as well, because the two budgets let the generator add some
        // beyond the number asked for.
        EXPECT_LE(tubes, c.profile.tubes + c.profile.tubeBudget + c.profile.tubeMends) << c.name;
        // The same seed gives the same level, whatever else ran before.
        levelkit::Level again;
        LevelStats againStats;
        ASSERT_TRUE(GenerateLevel(c.profile, 7, &again, &againStats)) << c.name;
        // Compares the formatted text of both levels; the stats of the two runs are not compared.
        EXPECT_EQ(levelkit::FormatLevel(again), levelkit::FormatLevel(level)) << c.name;
    }
}

}  // namespace
}  // namespace levelgen
