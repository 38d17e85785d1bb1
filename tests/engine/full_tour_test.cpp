#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board_fixture.h"
#include "tour_solver.h"

using engine::Picture;
using testing_support::enabledSquares;
using testing_support::StartedBoard;

class FullTour : public StartedBoard {
  protected:
    // Plays the whole tour through the click handling, checking that every
    // next square is offered before it is clicked.
    void playTour() {
        board.clickSquare(1);
        for (std::size_t move = 1; move < tour.size(); ++move) {
            const int next = tour[move];
            ASSERT_TRUE(board.a(next).enabled) << "move " << move + 1 << " to a" << next;
            ASSERT_EQ(victory.shown, 0) << "victory before the tour ended";
            board.clickSquare(next);
        }
    }

    bool isTargetOfFinal(int n) const {
        const auto t = engine::knightTargets(tour.back());
        return std::find(t.begin(), t.end(), n) != t.end();
    }

    std::vector<int> tour = tour_solver::findKnightsTour();
};

TEST_F(FullTour, SolverFindsATour) {
    ASSERT_EQ(tour.size(), 100u);
    EXPECT_EQ(std::set<int>(tour.begin(), tour.end()).size(), 100u);
}

TEST_F(FullTour, HundredMovesShowTheVictoryOnceAndLeaveTheRepaintedBoard) {
    playTour();
    EXPECT_EQ(victory.shown, 1);
    EXPECT_EQ(victory.moveCountWhenShown, 100);
    EXPECT_EQ(board.moveCount.value(), 100);
    const int final = tour.back();
    EXPECT_EQ(board.a(final).caption, "100");
    EXPECT_EQ(enabledSquares(board), std::vector<int>{final});

    // Each square's caption is the move that reached it.
    for (std::size_t i = 0; i < tour.size(); ++i) {
        EXPECT_EQ(board.a(tour[i]).caption, std::to_string(i + 1));
    }
    // The repainted board: the final square's targets visited (empty picture in
    // format 1), the knight on a1 unless a1 is such a target, wood elsewhere.
    for (int n = 1; n <= engine::squareCount; ++n) {
        Picture expected = Picture::WoodBoard;
        if (isTargetOfFinal(n)) {
            expected = Picture::None;
        } else if (n == 1) {
            expected = Picture::Knight1;
        }
        EXPECT_EQ(board.a(n).picture, expected) << "a" << n;
    }
}

TEST_F(FullTour, ClickingTheFinalSquareAgainShowsTheVictoryAgain) {
    playTour();
    board.clickSquare(tour.back());
    EXPECT_EQ(victory.shown, 2);
    EXPECT_EQ(board.moveCount.value(), 100);
    EXPECT_EQ(board.a(tour.back()).caption, "100");
    EXPECT_EQ(enabledSquares(board), std::vector<int>{tour.back()});
}
