// The shared playing steps of the end-to-end tests.
#include "tests/game/e2e/play_steps.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/game/e2e/board_on_screen.h"
#include "tests/game/e2e/play_layout.h"

using Point = DotweaveDriver::Point;

std::string Shot(const char* name) {
    return std::string(GF_SCREENSHOT_DIR) + "/" + name + ".png";
}

void SleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

DotweaveFrame::Rgb Around(const DotweaveDriver& game, const DotweaveFrame& frame, Point p,
                          int half) {
    return frame.MeanOf(game.ToWindowX(p.x) - half, game.ToWindowY(p.y) - half, 2 * half, 2 * half);
}

bool MenuPlayShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    const float y = menu_layout::CentreY(menu_layout::kPlay);
    const Point face{menu_layout::kColumnCentreX - 80.0f, y + 20.0f};
    const Point gap{menu_layout::kColumnCentreX - 80.0f,
                    y - menu_layout::kButtonHeight / 2.0f - 6.0f};
    return Around(game, frame, face, 3).DistanceTo(Around(game, frame, gap, 2)) >= 40;
}

bool OpenFromMenu(DotweaveDriver& game, menu_layout::Button button) {
    DotweaveFrame frame;
    if (!game.WaitFor([&](const DotweaveFrame& f) { return MenuPlayShows(game, f); }, 30.0,
                      &frame)) {
        return false;
    }
    SleepSeconds(2.5);  // the column's slide ends
    if (!game.Click(menu_layout::kColumnCentreX, menu_layout::CentreY(button))) {
        return false;
    }
    SleepSeconds(4.5);
    return true;
}

::testing::AssertionResult PlayLevel(DotweaveDriver& game, Point levelButton,
                                     const std::string& levelPath, DotweaveFrame* inPlay,
                                     DotweaveFrame* box, DotweaveFrame* halfway) {
    BoardOnScreen board;
    if (!LoadBoardOnScreen(game.Folder(), levelPath, &board)) {
        return ::testing::AssertionFailure() << levelPath << " does not load";
    }
    if (!game.Click(levelButton.x, levelButton.y)) {
        return ::testing::AssertionFailure() << "no click";
    }
    // The fades and the board's camera intro.
    SleepSeconds(2.0);
    if (!game.Grab(inPlay)) {
        return ::testing::AssertionFailure() << "no frame";
    }
    // The frame the box is told from is taken before the last pair is drawn: the level is not
    // solved then, so no box can be up yet however slowly the drags go.
    const size_t count = board.solutions.size();
    const size_t half = count / 2;
    const size_t last = count > 0 ? count - 1 : 0;
    DotweaveFrame unsolved;
    if (!PlaySolutions(game, board, 0, half) || (halfway != nullptr && !game.Grab(halfway)) ||
        !PlaySolutions(game, board, half, last) || !game.Grab(&unsolved) ||
        !PlaySolutions(game, board, last)) {
        return ::testing::AssertionFailure() << "the drags failed";
    }
    // Solved: two seconds later the box comes. Its backdrop dims the whole screen (the menu
    // button too, which nothing else covers) and its OK button shows where the panel puts it.
    const DotweaveFrame::Rgb menu = Around(game, unsolved, play_layout::kMenuButton, 10);
    const DotweaveFrame::Rgb ok = Around(game, unsolved, play_layout::kBoxOk, 10);
    auto brightness = [](const DotweaveFrame::Rgb& c) { return c.r + c.g + c.b; };
    if (!game.WaitFor(
            [&](const DotweaveFrame& f) {
                return 2 * brightness(Around(game, f, play_layout::kMenuButton, 10)) <
                           brightness(menu) &&
                       Around(game, f, play_layout::kBoxOk, 10).DistanceTo(ok) >= 30;
            },
            8.0, box)) {
        inPlay->SavePng(Shot("play_e2e_failed_start"));
        unsolved.SavePng(Shot("play_e2e_failed_before_last"));
        box->SavePng(Shot("play_e2e_failed_end"));
        return ::testing::AssertionFailure()
               << "no completion box for " << levelPath << " (board at " << board.originX << ", "
               << board.originY << ", cell " << board.cellSize << ")\n"
               << game.Output();
    }
    SleepSeconds(0.5);  // the panel's clip has come in
    game.Grab(box);
    return ::testing::AssertionSuccess();
}

bool ReadRecord(const std::string& path, SaveRecord* record) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<size_t>(SaveRecord::kBytes)) {
        return false;
    }
    record->Read(bytes.data());
    return true;
}
