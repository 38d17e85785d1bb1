#include <gtest/gtest.h>

#include "board_fixture.h"

using engine::Picture;
using testing_support::enabledSquares;
using testing_support::StartedBoard;

using MoveRegistration = StartedBoard;

TEST_F(MoveRegistration, FirstMoveIsNumberTwoAndLocksTheBoard) {
    board.Com(board.a(13));
    EXPECT_EQ(board.moveCount.value(), 2);
    EXPECT_EQ(board.a(13).caption, "2");
    EXPECT_EQ(board.d3.caption, "2");
    EXPECT_EQ(board.a(13).picture, Picture::Knight1);
    // a1 keeps its own flag: the lock only covers a2...a100.
    EXPECT_EQ(enabledSquares(board), (std::vector<int>{1, 13}));
}

TEST_F(MoveRegistration, RepeatedClickOnTheKnightRegistersNothing) {
    play({1, 13, 34});
    const auto enabledBefore = enabledSquares(board);
    board.a(34).picture = Picture::None;  // Com puts the knight back on it

    board.clickSquare(34);

    EXPECT_EQ(board.moveCount.value(), 3);
    EXPECT_EQ(board.a(34).caption, "3");
    EXPECT_EQ(board.a(13).caption, "2");
    EXPECT_EQ(board.d3.caption, "3");
    EXPECT_EQ(board.a(34).picture, Picture::Knight1);
    EXPECT_EQ(enabledSquares(board), enabledBefore);
}

TEST_F(MoveRegistration, LockKeepsTheStartSquaresFlag) {
    board.rt(board.a(1));
    EXPECT_EQ(enabledSquares(board), std::vector<int>{1});

    board.a(1).enabled = false;
    board.a(50).enabled = true;
    board.rt(board.a(77));
    EXPECT_EQ(enabledSquares(board), std::vector<int>{77});
}
