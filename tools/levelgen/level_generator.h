// Makes one uniquely solvable level from a seed and a profile of what it should hold.
#pragma once

#include <cstdint>

#include "tools/levelgen/levelkit/level.h"

namespace levelgen {

struct LevelProfile {
    int side = 8;
    int maxPairs = 16;
    int abandonPairs = 0;  // a few-long-paths cover above it is given up (0: 3/2 of maxPairs)
    int startPairs = 8;             // pairs of the first random cover; repairs add more
    int walls = 0;                  // walls cut from path ends before the uniqueness repair
    int wallBudget = 0;             // walls the repair may add where two solutions differ
    int bridges = 0;                // bridges the level must hold
    int tubes = 0;                  // tubes the level must hold
    int tubeBudget = 0;             // tubes the repair may add where two solutions differ
    int joinMends = 0;              // reshapes or tubes tried on a join the proof refuses
    int tubeMends = 0;              // tubes on straight runs where a proof runs out of budget
    int mergeTries = 0;             // solver calls spent joining pairs once the level is unique
    int mergeRepairs = 4;           // reshapes tried after one join before it is undone
    // Few long paths: joins checked by the local search bring the level down to targetPairs
    // before each proof (0 keeps the joins after the proof, mergeTries of them).
    int targetPairs = 0;
    bool windows = false;  // also search for second solutions window by window
    double mutateChance = 0.6;      // share of repairs that reshape paths instead of adding a pair
    int64_t conflictBudget = 8000;  // per solver call while generating
    int64_t proofBudget = 12000;    // the final proof's, so re-proving every level stays fast
};

struct LevelStats {
    int attempts = 0;
    int solverCalls = 0;
    int localRepairs = 0;  // second solutions the local search found and the repairs mended
    double score = 0;  // difficulty: grows with path length and winding
};

// Deterministic in (profile, seed). False when no level was found within the attempt limit.
bool GenerateLevel(const LevelProfile& profile, uint64_t seed, levelkit::Level* level,
                   LevelStats* stats);

// Difficulty of a finished level: mean path length, weighted up by how often paths turn.
double DifficultyScore(const levelkit::Level& level);

}  // namespace levelgen
