// Proves with a SAT solver that a level's stored solution is its only solution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/levelkit/level.h"

namespace levelkit {

enum class ProofStatus {
    Unique,           // the stored solution solves the level and nothing else does
    StoredNotASolve,  // the stored paths do not satisfy the rules
    Multiple,         // another solution exists; ProofResult::other holds it
    OutOfBudget,      // the conflict budget ran out before an answer
    Malformed,        // the level cannot be encoded (dot on an object, bad pair)
};

struct ProofResult {
    ProofStatus status = ProofStatus::Malformed;
    std::vector<std::vector<Cell>> other;  // the second solution's paths, pair by pair
    int solverCalls = 0;
};

// The solver's settings: Search finds second solutions fast, Proof refutes them fast, Nearby
// searches from the stored solution outward, which finds second solutions that differ in a
// few pairs fastest. All give exact answers; only the time differs.
enum class ProverTuning { Search, Proof, Nearby };

// A solution is what a player can leave on the board: one simple path per pair from dot to dot,
// every cell without a wall covered, paths sharing only bridge cells, tubes passed along their
// axis. conflictBudget < 0 searches without bound (each solver call gets the budget otherwise).
ProofResult ProveUnique(const Level& level, int64_t conflictBudget = -1,
                        ProverTuning tuning = ProverTuning::Proof);

// The same question with every cell outside the window (one entry per cell, row-major, nonzero
// inside) held as stored: Unique then only says no second solution differs inside it alone.
ProofResult ProveUniqueWithin(const Level& level, const std::vector<char>* window,
                              int64_t conflictBudget = -1,
                              ProverTuning tuning = ProverTuning::Nearby);

const char* ProofStatusName(ProofStatus status);

}  // namespace levelkit
