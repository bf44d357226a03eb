// Steps the end-to-end tests share when they play: waiting for the menu, opening one of its
// screens, playing a level from the level choice to its completion box, and reading the save
// record the game wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/progress/save_record.h"
#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"

// Where a test's frames are kept: "<name>.png" in the e2e tests' build folder.
std::string Shot(const char* name);
void SleepSeconds(double s);

// The mean colour of a square of 2 * half window pixels around a virtual point.
DotweaveFrame::Rgb Around(const DotweaveDriver& game, const DotweaveFrame& frame,
                          DotweaveDriver::Point p, int half);

// The menu has come in once its Play button stands out from the gap above it.
bool MenuPlayShows(const DotweaveDriver& game, const DotweaveFrame& frame);

// Waits for the menu, then opens one of its screens and lets its level grid slide in.
bool OpenFromMenu(DotweaveDriver& game, menu_layout::Button button);

// Opens a level from the level choice, plays it by its stored solutions and waits for the
// completion box (the plain one or a reward's: their OK buttons share a place), whose frame
// ends in `box`. False, with the reason, when any of it fails.
::testing::AssertionResult PlayLevel(DotweaveDriver& game, DotweaveDriver::Point levelButton,
                                     const std::string& levelPath, DotweaveFrame* inPlay,
                                     DotweaveFrame* box, DotweaveFrame* halfway = nullptr);

// The record as the game last wrote it; false when the file is missing or of another size.
bool ReadRecord(const std::string& path, SaveRecord* record);
