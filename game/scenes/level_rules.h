// The rules of a level in play that need no screen: the countdown by board width, the score,
// the pan and zoom limits, and what a solve changes in the save record.
#pragma once

#include <cstdint>

#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_wstring.h"

struct SaveRecord;

// Seconds on the clock for a board that wide: 120 up to 10 columns, then 150, 210, 300, 420,
// 600 up to 20; a wider board gets 0.
int32_t LevelTimeLimit(int32_t boardWidth);

// The whole seconds left plus 10 per column, less 10 per tip used, never below 0.
int32_t LevelScore(float timeLeft, int32_t boardWidth, int32_t tipsUsed);

// "mm:ss" of the whole seconds.
void FormatLevelClock(float seconds, GfWString* out);

// The pan and zoom limits for a board of bw x bh world units: the view is never smaller than
// half the board nor larger than twice it (both sides at once), and its centre stays within a
// quarter board beyond every edge.
GfRect ClampBoardView(const GfRect& in, float bw, float bh);

// What a solved level changed and which box reports it.
struct LevelResult {
    enum class Box { kLevelCompleted, kGotToken, kEpisodeCompleted };

    int32_t score = 0;
    int32_t previous = 0;  // the best score held before
    int32_t newBest = 0;   // the score when it beat the previous best, else 0
    int32_t reward = 0;    // tokens given
    bool firstSolve = false;
    Box box = Box::kLevelCompleted;
};

// A solve of the level (from 0) of the episode (0 the tutorial of 30 levels, else 60 levels)
// entered into the record: the best score and the episode totals when beaten; on the first
// solve the solved count, the tokens of every tenth level (fifth in the tutorial: 2; the last
// level: 5) and the episode's percentage, which only rises. Episode and level are clamped to
// the record's slots. Nothing is saved here.
LevelResult ApplyLevelResult(SaveRecord& record, int32_t episode, int32_t level, bool tutorial,
                             int32_t boardWidth, float timeLeft, int32_t tipsUsed);
