#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/board.h"

namespace testing_support {

// Counts the requests for the victory dialog instead of showing one.
struct CountingVictory : engine::VictoryDialog {
    int shown = 0;
    int moveCountWhenShown = 0;
    const engine::Board* board = nullptr;
    void show() override {
        ++shown;
        if (board != nullptr) {
            moveCountWhenShown = board->moveCount.value();
        }
    }
};

inline std::vector<int> enabledSquares(const engine::Board& board) {
    std::vector<int> squares;
    for (int n = 1; n <= engine::squareCount; ++n) {
        if (board.a(n).enabled) {
            squares.push_back(n);
        }
    }
    return squares;
}

inline std::vector<int> squaresShowing(const engine::Board& board, engine::Picture picture) {
    std::vector<int> squares;
    for (int n = 1; n <= engine::squareCount; ++n) {
        if (board.a(n).picture == picture) {
            squares.push_back(n);
        }
    }
    return squares;
}

// A board right after start-up.
class StartedBoard : public ::testing::Test {
  protected:
    StartedBoard() {
        victory.board = &board;
        board.formLoad();
    }

    // Plays the given squares as clicks, starting with the click on the knight.
    void play(const std::vector<int>& squares) {
        for (int n : squares) {
            board.clickSquare(n);
        }
    }

    CountingVictory victory;
    engine::Board board{victory};
};

}  // namespace testing_support
