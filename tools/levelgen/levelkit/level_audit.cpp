// Format, rule and uniqueness checks of one level file, shared by the tool and the tests.
#include "tools/levelgen/levelkit/level_audit.h"

#include "tools/levelgen/levelkit/level.h"
#include "tools/levelgen/levelkit/level_check.h"
#include "tools/levelgen/levelkit/level_prover.h"

namespace levelkit {

std::vector<std::string> AuditLevelText(const std::string& text, int side) {
    Level level;
    std::string error;
    if (!ParseLevel(text, &level, &error)) {
        return {"does not load: " + error};
    }
    std::vector<std::string> bad = CheckLevel(level, side);
    if (FormatLevel(level) != text) {
        bad.push_back(
            "not in the written form (braced lines ending in line feed, carriage return)");
    }
    if (!bad.empty()) {
        return bad;
    }
    const ProofResult proof = ProveUnique(level);
    if (proof.status != ProofStatus::Unique) {
        bad.push_back(std::string("solution: ") + ProofStatusName(proof.status));
    }
    return bad;
}

}  // namespace levelkit
