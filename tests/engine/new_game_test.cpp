#include <gtest/gtest.h>

#include "board_fixture.h"
#include "tour_solver.h"

using engine::Picture;
using testing_support::CountingVictory;
using testing_support::enabledSquares;
using testing_support::StartedBoard;

namespace {

// Everything a new game sets, compared square by square with a fresh start-up.
void expectSameBoard(const engine::Board& actual, const engine::Board& expected) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        EXPECT_EQ(actual.a(n).caption, expected.a(n).caption) << n;
        EXPECT_EQ(actual.a(n).enabled, expected.a(n).enabled) << n;
        EXPECT_EQ(actual.a(n).picture, expected.a(n).picture) << n;
        EXPECT_EQ(actual.a(n).backColour, expected.a(n).backColour) << n;
    }
    EXPECT_EQ(actual.moveCount.value(), expected.moveCount.value());
    EXPECT_EQ(actual.d3.caption, expected.d3.caption);
}

}  // namespace

class NewGame : public StartedBoard {
  protected:
    NewGame() { fresh.formLoad(); }
    CountingVictory otherVictory;
    engine::Board fresh{otherVictory};
};

TEST_F(NewGame, RightAfterStartUpChangesNothing) {
    board.clickReset();
    expectSameBoard(board, fresh);
}

TEST_F(NewGame, InTheMiddleOfATourStartsAgainFromTheKnight) {
    play({1, 22, 34, 13, 5, 17});
    board.clickReset();
    expectSameBoard(board, fresh);
    EXPECT_EQ(board.a(1).picture, Picture::Knight1);

    play({1, 13});  // the first move after a new game is move 2
    EXPECT_EQ(board.a(13).caption, "2");
    EXPECT_EQ(board.moveCount.value(), 2);
}

TEST_F(NewGame, KeepsTheBackColourAndTheHolders) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        board.a(n).backColour = 0x8000000D;
    }
    board.d2.picture = Picture::Knight2;
    board.d1.picture = Picture::None;
    play({1, 13});
    board.com3(board.d1);
    EXPECT_EQ(board.a(1).picture, Picture::Knight2);
    EXPECT_EQ(board.a(57).picture, Picture::None);
    EXPECT_EQ(board.a(57).backColour, 0x8000000Du);
    EXPECT_EQ(board.d1.picture, Picture::None);
    EXPECT_EQ(board.d2.picture, Picture::Knight2);
}

TEST_F(NewGame, AfterACompletedTourAllowsAnotherFullTour) {
    const auto tour = tour_solver::findKnightsTour();
    board.clickSquare(1);
    play(tour);  // tour[0] is the start square
    ASSERT_EQ(victory.shown, 1);

    board.clickReset();
    expectSameBoard(board, fresh);

    board.clickSquare(1);
    play(tour);
    EXPECT_EQ(victory.shown, 2);
    EXPECT_EQ(board.moveCount.value(), 100);
}
