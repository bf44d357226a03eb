// The level rules: time limits, scores, view limits and the record's bookkeeping of a solve.
#include "game/scenes/level_rules.h"

#include <algorithm>

#include "game/progress/player_settings.h"
#include "game/progress/save_record.h"
#include "gfx/core/gf_math.h"

namespace {

// Works out a level's clock, score and view box, and enters a solve into the save record.
// ApplyLevelResult is the one function that changes the record; it takes its score from LevelScore
// and compares it with the old best before storing. The rest depend on their arguments alone.
constexpr int32_t kPointsPerColumn = 10;
constexpr int32_t kPointsPerTip = 10;
constexpr int32_t kMilestoneReward = 2;
constexpr int32_t kLastLevelReward = 5;
constexpr int32_t kTutorialMilestone = 5;
constexpr int32_t kEpisodeMilestone = 10;

// The box keeps its centre.
GfRect Resized(const GfRect& in, float w, float h) {
    // Half the old size leads to the centre, half the new one back from it: x 10 and w 20 resized
    // to 40 give centre 20 and x 0.
    const float cx = in.x + in.w * 0.5f;
    const float cy = in.y + in.h * 0.5f;
    return GfRect(cx - w * 0.5f, cy - h * 0.5f, w, h);
}

}  // namespace

// The first row wide enough wins, so the rows must stay in rising order of width. A width of 11
// passes over 10 and gets 150.
int32_t LevelTimeLimit(int32_t boardWidth) {
    static constexpr struct {
        int32_t width;
        int32_t seconds;
    } kLimits[] = {{10, 120}, {12, 150}, {14, 210}, {16, 300}, {18, 420}, {20, 600}};
    for (const auto& limit : kLimits) {
        if (boardWidth <= limit.width) {
            return limit.seconds;
        }
    }
    return 0;
}

int32_t LevelScore(float timeLeft, int32_t boardWidth, int32_t tipsUsed) {
    // Summed in 64 bits so that large arguments cannot overflow before the clamp. With 95.7
    // seconds, 12 columns and 3 tips: 95 + 120 - 30 = 185.
    const int64_t score = static_cast<int64_t>(GfTruncToInt(timeLeft)) +
                          int64_t{kPointsPerColumn} * boardWidth -
                          int64_t{kPointsPerTip} * tipsUsed;
    return static_cast<int32_t>(std::clamp<int64_t>(score, 0, INT32_MAX));
}

void FormatLevelClock(float seconds, GfWString* out) {
    // A negative time shows as 00:00. Minutes do not roll over into hours: 3725 seconds read
    // 62:05.
    const int32_t s = std::max(0, GfTruncToInt(seconds));
    out->Format(u"%.2d:%.2d", s / 60, s % 60);
}

GfRect ClampBoardView(const GfRect& in, float bw, float bh) {
    GfRect out = in;
    // Both sides must be too small before the size changes. For a 10 x 10 board a 4 x 4 view grows
    // to 5 x 5, while 4 x 6 stays as it is.
    if (in.w < bw * 0.5f && in.h < bh * 0.5f) {
        out = Resized(in, bw * 0.5f, bh * 0.5f);
    } else if (in.w > bw * 2.0f && in.h > bh * 2.0f) {
        out = Resized(in, bw * 2.0f, bh * 2.0f);
    }
    // Limits the centre, not the edges: on a board 20 wide it stays within -5 to 25. It is taken
    // after the resize, so the origin below fits the final size.
    const float cx = GfClamp(out.x + out.w * 0.5f, -bw * 0.25f, bw + bw * 0.25f);
    const float cy = GfClamp(out.y + out.h * 0.5f, -bh * 0.25f, bh + bh * 0.25f);
    out.x = cx - out.w * 0.5f;
    out.y = cy - out.h * 0.5f;
    return out;
}

LevelResult ApplyLevelResult(SaveRecord& record, int32_t episode, int32_t level, bool tutorial,
                             int32_t boardWidth, float timeLeft, int32_t tipsUsed) {
    // The scene's parameters name the slots: a wrong one must not reach outside the record.
    episode = std::clamp(episode, 0, SaveRecord::kEpisodeSlots - 1);
    level = std::clamp(level, 0, SaveRecord::kLevelsPerEpisode - 1);

    LevelResult result;
    const int32_t n = tutorial ? SaveRecord::kTutorialLevels : SaveRecord::kLevelsPerEpisode;
    // Levels count from 0, so this is both the level's number from 1 and the solved count once it
    // is done.
    const int32_t next = level + 1;
    const bool last = next == n;
    const bool milestone = next % (tutorial ? kTutorialMilestone : kEpisodeMilestone) == 0;

    result.previous = record.BestScore(episode, level);
    result.score = LevelScore(timeLeft, boardWidth, tipsUsed);
    if (result.score > result.previous) {
        // The record holds 16 bits, so it stores at most 65535, while the result reports the full
        // score.
        record.SetBestScore(episode, level,
                            static_cast<uint16_t>(std::min<int32_t>(result.score, UINT16_MAX)));
        record.RecomputeTotals();
        result.newBest = result.score;
    }

    // The count marks how far the player has come: with 4 solved, level 4 is new and raises it to
    // 5, while level 2 is a replay and earns no tokens.
    if (level >= record.SolvedCount(episode)) {
        result.firstSolve = true;
        record.SetSolvedCount(episode, static_cast<uint8_t>(next));
        // The last level is a milestone too (30 divides by 5, 60 by 10), and its reward replaces
        // the usual one.
        result.reward = milestone ? (last ? kLastLevelReward : kMilestoneReward) : 0;
        record.tokens += static_cast<uint32_t>(result.reward);
        const int32_t slot = PlayerSettings2::EpisodePercentSlot(episode);
        // Whole percent, rounded down: 7 of 60 gives 11.
        const int32_t percent = last ? 100 : std::min(100, next * 100 / n);
        record.percent[slot] =
            static_cast<uint8_t>(std::max<int32_t>(record.percent[slot], percent));
    }

    // Completion is tested first, since the last level would also pass as a milestone. A replay
    // keeps the default box.
    if (result.firstSolve && last) {
        result.box = LevelResult::Box::kEpisodeCompleted;
    } else if (result.firstSolve && milestone) {
        result.box = LevelResult::Box::kGotToken;
    }
    return result;
}
